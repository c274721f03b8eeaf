// The choice game (game type 52): variants ("mutex" 3) are chosen one per group
// ("second_mutex"); previews ("mutex" 4) of the group show the chosen variant (state 1 when
// their "third_mutex" equals the chosen variant's). Solved once every variant whose id
// ("third_mutex") the order of the press game lists is chosen. No save state.
#pragma once

#include "minigames/press_games/press_buttons_game.h"

class CTatooGame : public CPressButtonsGame {
public:
    static constexpr int kVariant = 3;
    static constexpr int kPreview = 4;
    static constexpr int kChosen = 1;

    [[nodiscard]] bool IsSolved() override;
    // A variant not yet chosen becomes the group's choice; anything else does nothing.
    void OnCellAction(int index) override;
    [[nodiscard]] bool IsCellActive(TSpriteStates* cell) override { return cell->mutex == kVariant; }
    [[nodiscard]] bool ActOnPress() override { return true; }
};

// The notebook (game type 29): pages ("mutex" 0, in list order) turned by the previous (1)
// and next (2) buttons, a button locked at its end of the book. It never completes, keeps no
// state and opens at the first page; the buttons take clicks from the first frame and after a
// reset.
class CNotePadGame : public CPressButtonsGame {
public:
    static constexpr int kPage = 0;
    static constexpr int kPreviousButton = 1;
    static constexpr int kNextButton = 2;

    bool Init() override;
    // The cells only: no demonstration ever runs.
    void Update(float dt) override { CTemplateMiniGame::Update(dt); }
    // The reset keeps the book open for clicks.
    void Restart() override;
    void RenderBackground() override;
    void OnCellAction(int index) override;
    [[nodiscard]] bool IsCellVisible(int index) override;
    [[nodiscard]] bool IsSolved() override { return false; }
    [[nodiscard]] bool IsCompleted() override { return false; }
    [[nodiscard]] bool IsJustCompleted() override { return false; }
    // The description is read with the scene.
    bool Activate(TLocationState* /*record*/, bool /*flag*/) override { return false; }

    int m_page = 0;
    std::vector<TSpriteStates*> m_pages;
    TSpriteStates* m_previousButton = nullptr;
    TSpriteStates* m_nextButton = nullptr;

private:
    void UpdateButtons();
};
