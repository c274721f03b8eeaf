// The small template puzzles whose pieces are clicked: gate boards lowered three at a time
// (`CBarnGate`, type 40), a code entered on keys (`CKeys`, 45), 24 switches set to a fixed
// pattern (`CLocker`, 33) and two stages of elements picked in order with the palette in
// hand (`CFlower`, 46). Only positions are saved.
#pragma once

#include <vector>

#include "core/engine/vector.h"
#include "minigames/template_puzzles/template_puzzle_game.h"

class hgeSprite;

class CBarnGate : public CTemplatePuzzleGame {
public:
    enum BoardState { kUp = 0, kDown = 1, kRising = 2, kLowering = 3 };
    struct Board {
        TSpriteStates* cell = nullptr;
        int state = kUp;
    };

    void Update(float dt) override;
    bool Activate(TLocationState* record, bool flag) override;
    [[nodiscard]] bool LoadDescription(const char* path) override;
    // Every board where "points" wants it: at home when its entry is 0, away otherwise.
    [[nodiscard]] bool PatternRight();

    hgeVector m_mouse;
    std::vector<Board> m_boards;
    float m_step = 2.0f;
    float m_drop = 50.0f;
    Board m_lastLowered;

private:
    [[nodiscard]] int CountIn(int state) const;
    void Lower();
    void Judge();
    void Raise();
};

class CKeys : public CTemplatePuzzleGame {
public:
    static constexpr int kDisplayBase = 100;

    void Update(float dt) override;
    [[nodiscard]] bool LoadDescription(const char* path) override;

    int m_codeLength = 0;
    int m_entry = 1;
    std::vector<int> m_entered;

private:
    void JudgeCode();
    void Enter(const TSpriteStates& key);
};

class CLocker : public CTemplatePuzzleGame {
public:
    static constexpr int kMostOff = 8;
    struct Switch {
        hgeVector position;
        hgeSprite* picture = nullptr;
        hgeSprite* hit = nullptr;
        bool on = true;
    };

    void Update(float dt) override;
    void RenderBackground() override;
    [[nodiscard]] bool LoadDescription(const char* path) override;
    // The 24 switches in the one pattern that opens the locker.
    [[nodiscard]] bool PatternRight() const;

    std::vector<Switch> m_switches;
    Switch m_resetButton;

private:
    [[nodiscard]] bool Hit(const Switch& item, hgeSprite* picture, const hgeVector& point) const;
    void Toggle(Switch* item);
};

class CFlower : public CTemplatePuzzleGame {
public:
    enum Picture { kShown = 0, kNormal = 1, kHovered = 2, kPicked = 3, kDone = 4, kPictures = 5 };
    static constexpr int kStages = 2;
    static constexpr int kPicksPerStage = 4;

    void Update(float dt) override;
    void RenderBackground() override;

    int m_pickCount = 0;
    bool m_paletteFlag = false;
    int m_stage = 0;

private:
    void PlayWithPalette(const hgeVector& paletteAt);
    void Pick(TSpriteStates* element);
    void BrowseWithoutPalette();
};
