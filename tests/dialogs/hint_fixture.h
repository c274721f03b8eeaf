// Tests of the hint-behaviour engine and its dialogs: the hidden-object layer with the hint
// splash, a conversation and a tutorial card, a current player with the tutorial on, a game
// being played, and hint scripts served from memory.
#pragma once

#include <string>

#include "data/records/game_desc.h"
#include "game/test_game.h"
#include "purchase_fixture.h"

class CHintDialog;
class CProfile;

class HintTest : public PurchaseTest {
public:
    // A step opened by the event `trigger` (parameters A and B) and closed by `close`.
    static std::string Step(const std::string& trigger, const std::string& a, const std::string& close,
                            const std::string& closeA = "", const std::string& extra = "");

protected:
    void SetUp() override;
    void TearDown() override;

    // A hidden dialog of the class, 64 by 32 at the origin, whose children are those controls.
    static std::string DialogCtrl(const char* className, const char* name, const std::string& children);
    // A script of one block with these steps ("<step>" elements), loaded into the engine.
    bool LoadSteps(const std::string& steps);
    // One engine frame of kDt.
    static void Tick(int frames = 1);
    [[nodiscard]] static int CurrentStep(size_t block = 0);
    [[nodiscard]] static bool StepShown(size_t step, size_t block = 0);
    [[nodiscard]] static CHintDialog* Splash();
    static void ClickSplashButton(const char* name);

    CProfile* player = nullptr;
    // The played game and the record it was made from, as the controller makes every game.
    TGame record;
    TestGame game;
};
