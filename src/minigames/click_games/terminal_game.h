// The terminal keypad game (game type 58): keys ("mutex" below 100, the value each stands
// for) type a code into a four-place display (cells 1441 to 1444, in that order); the enter
// key (10) compares the entry with the code ("words", as in the press-sequence game) and the
// clear key (11) empties it. Only the enter key solves. No save.
#pragma once

#include <array>

#include "minigames/press_games/press_buttons_game.h"

class CTerminalGame : public CPressButtonsGame {
public:
    CTerminalGame() = default;
    ~CTerminalGame() override = default;

    // False unless all four display places exist.
    bool Init() override;
    void Update(float dt) override;
    // Solving happens on the enter key only.
    [[nodiscard]] bool IsSolved() override { return m_fieldSolved; }
    void OnCellAction(int index) override;

    static constexpr int kEnterKey = 10;
    static constexpr int kClearKey = 11;
    static constexpr int kFirstDisplay = 1441;

    std::array<TSpriteStates*, 4> m_display{};

private:
    void Enter();
    void ShowEntry();
};
