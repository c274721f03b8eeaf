// The painting game (game type 44): a picture painted in stages with the palette of the
// hidden-object screen ("main_palette"). The parts of the current stage (cells whose "mutex"
// is the stage number) react only while the palette holds the brush and paint they ask for
// ("brush", "paint"), and are to be painted in list order; a part painted early stays
// painted and the stage's others start again. Parts of earlier stages show painted, of later
// ones their press picture. Solved at the first stage number no cell carries. Saved: the
// stage and its painted parts.
#pragma once

#include <string>

#include "minigames/press_games/press_buttons_game.h"

class CPaletteFlower : public CPressButtonsGame {
public:
    bool Init() override;
    // The reset shows the current stage as it begins again. The reset button idles every part
    // first; without the rebuild the finished stages would show unpainted and the later ones
    // would lose their press picture, though the stage count goes on.
    void Restart() override;
    void OnCellAction(int index) override;
    [[nodiscard]] bool IsSolved() override;
    [[nodiscard]] std::string Serialize() override;
    bool Deserialize(const std::string& text) override;
    [[nodiscard]] bool CanHoverCell(TSpriteStates* cell) override;

    // The stage's parts, in list order, become the target; excluded (an index, -1 for none)
    // keeps its look and stays out of the target.
    void BuildStage(int excluded);

    int m_stage = 0;
    bool m_restored = false;

private:
    void SetLook(TSpriteStates* cell, int pressState);
    // The part's look after it was painted: painted on its stage, its press picture later.
    void ShowPainted(TSpriteStates* cell);
    void RestartEffect(int handle);
    [[nodiscard]] int FinalStage() const;
};
