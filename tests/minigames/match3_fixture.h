// A match-3 game on the mini-game screen: the tiles "red", "green", "blue" and "yellow"
// (each a "base_default" animation, a one-shot "accepted" one and a "fall" one), the
// block "stone" (three "base_block" looks and a "blocked_free" run), the paired shell
// "pair", the artefact "relic", the bonus items "bomb", "big_bomb" (radius 1), "rocket",
// "tri", "color_destroy" and "destroyer" (radius 2), the reward "pearl" (with an icon), and a
// description file per test. A board can be laid out from a picture of letters.
#pragma once

#include <string>
#include <vector>

#include "minigame_fixture.h"
#include "minigames/match3/match3.h"

class Match3Test : public MiniGameTest {
protected:
    static constexpr char kBoardPath[] = "data/Maps/Test/match3.xml";
    // A hidden-object HUD with the classic and group mode buttons.
    static constexpr char kModeButtonsHud[] =
        R"(<gui name="hud"><Resources>t/gui.res</Resources><pos x="0" y="0"/><ctrls>
    <ctrl><type>Button</type><name>classic_btn</name><pos x="10" y="700"/><width>16</width><height>16</height>
      <sprites><spt>blue</spt></sprites></ctrl>
    <ctrl><type>Button</type><name>group_btn</name><pos x="40" y="700"/><width>16</width><height>16</height>
      <sprites><spt>blue</spt></sprites></ctrl>
  </ctrls></gui>)";
    static constexpr int kSegment = 32;
    static constexpr float kOrigin = 100.0f;

    void SetUp() override;
    void TearDown() override;

    // The description: the board of words (one digit per cell, separated by spaces), its
    // fill and hits texts (empty: none), the colours red, green, blue and yellow.
    static void WriteBoard(int width, int height, const std::string& words, const std::string& fill,
                           const std::string& iterations = {});
    // A text of count digits separated by spaces.
    [[nodiscard]] static std::string Digits(int count, char digit);
    // The game made on the description with the parameters and Init, the first settle done;
    // resumed from the state when one is given.
    void StartBoard(std::vector<std::string> params = {}, TLocationState* resume = nullptr);
    // A tile's looks: its rest, its removal and its fall, with the extra animations given.
    [[nodiscard]] static std::string TileBody(const std::string& extra);
    // The paired shell (P) and the relic (A) join the colours after red to stone.
    void AddSpecialColours();
    // Tiles by a picture: one row per text, R G B Y a colour, '.' no tile; all at rest.
    void Lay(const std::vector<std::string>& rows);
    // The board as a picture of the same letters.
    [[nodiscard]] std::vector<std::string> Picture() const;
    // Runs frames until the board is at rest (at most limit).
    void Settle(int limit = 600);
    // Plays frames, counted in framesPlayed_.
    void Run(int frames);
    // Plays up to that frame of the input script.
    void PlayTo(int frame) { Run(frame - framesPlayed_); }
    [[nodiscard]] std::string CellPointOf(int x, int y) const;
    static void SetDifficulty(int level);

    CMatch3* match3_ = nullptr;
    int framesPlayed_ = 0;
};
