// The real program played headless through two of the boathouse's mini-games, each left half
// solved and finished after it was opened again: the safe (game 40) and the circle puzzle
// (game 43). The copy of the location's file makes the boathouse the player's start game;
// every place clicked is read from the sample's own files. A game finishes only when the
// state it was left in came back, so the finish lines tell the restore worked.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game_run.h"

namespace fs = std::filesystem;

namespace {

// Frames of 1/60 s: the location loads after Play, the global map's OK enters the
// sub-location and the boathouse fades in. The mini window fades in and out within two
// seconds; a finished game waits wait_time_for_game_end before its window closes.
constexpr int kGameShown = 680;
constexpr int kWindowFade = 120;
constexpr int kFinishedWindowCloses = 240;
// A solved game logs its finish within a second.
constexpr int kFinishLogged = 90;
constexpr int kBetweenClicks = 12;

const std::string kHarbour = "Data/Maps/Harbour/";

struct Point {
    int x = 0;
    int y = 0;
};

std::string At(Point p) {
    return std::to_string(p.x) + " " + std::to_string(p.y);
}

// The text between the first `open` after `from` and the next `close`.
std::string Between(const std::string& text, const std::string& open, const std::string& close, size_t from = 0) {
    const size_t begin = text.find(open, from);
    const size_t end = begin == std::string::npos ? begin : text.find(close, begin + open.size());
    return end == std::string::npos ? std::string() : text.substr(begin + open.size(), end - begin - open.size());
}

Point ReadPoint(const std::string& position) {
    return {std::stoi(Between(position, "<x>", "</x>")), std::stoi(Between(position, "<y>", "</y>"))};
}

class BoathouseMiniGamesE2eTest : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        AddLooseFiles();
        const fs::path file = root_ / "game" / kHarbour / "main.xml";
        std::string text = ReadText(file);
        const std::string start = "<start_game>1</start_game>";
        ASSERT_NE(text.find(start), std::string::npos);
        text.replace(text.find(start), start.size(), "<start_game>2</start_game>");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

    [[nodiscard]] std::string Read(const std::string& file) const { return ReadText(root_ / "game" / kHarbour / file); }

    // The middle of an opener in the boathouse: its place in the scene, its 48 by 48 picture.
    [[nodiscard]] Point Opener(const std::string& name) const {
        const std::string scene = Read("Subs/sub0/game2.xml");
        const Point place = ReadPoint(Between(scene, "<name>" + name + "</name>", "</position>"));
        return {place.x + 24, place.y + 24};
    }

    // The screen place of the nth cell (from 0) of a mini-game's description, plus offset.
    [[nodiscard]] Point Cell(const std::string& description, int nth, Point offset) const {
        const std::string text = Read(description);
        const Point field = ReadPoint(Between(text, "<field_data>", "</field_data>"));
        size_t at = text.find("<Sprites_Desc_States>");
        for (int i = 0; i <= nth; ++i) {
            at = text.find("<Sprite>", at + 1);
        }
        const Point cell = ReadPoint(Between(text, "<position>", "</position>", at));
        return {field.x + cell.x + offset.x, field.y + cell.y + offset.y};
    }

    // The frame of a script's last line: a number sets the frame, "+n" counts on from it.
    static int LastFrame(const std::string& script) {
        int frame = 0;
        for (size_t at = 0; at < script.size();) {
            const int number = std::stoi(script.substr(at + (script[at] == '+' ? 1 : 0)));
            frame = script[at] == '+' ? frame + number : number;
            const size_t end = script.find('\n', at);
            at = end == std::string::npos ? script.size() : end + 1;
        }
        return frame;
    }

    static std::string Click(int after, Point p) { return "+" + std::to_string(after) + " click " + At(p) + "\n"; }
    static std::string Move(int after, Point p) { return "+" + std::to_string(after) + " move " + At(p) + "\n"; }
};

// Away from the boathouse's objects and the mini windows: a click there closes a window.
constexpr Point kOutside{700, 100};

TEST_F(BoathouseMiniGamesE2eTest, TheSafeAndTheCirclePuzzleResumeHalfSolvedAndAreSolved) {
    const std::string safe = "Subs/sub40/safe.xml";
    const std::string circle = "Subs/sub43/circle.xml";
    // The dials are 64-pixel squares; the circle's pictures have their hot spots at their middles.
    const Point leftDial = Cell(safe, 0, {32, 32});
    const Point middleDial = Cell(safe, 1, {32, 32});
    const Point rightDial = Cell(safe, 2, {32, 32});
    const Point turnRight = Cell(circle, 0, {0, 0});
    const Point piece = Cell(circle, 4, {0, 0});

    std::string script = std::string(kToPlay) + std::to_string(kGameShown) + " move " + At(kOutside) + "\n";
    // The safe: the left dial turned twice, the window left and opened again, the middle dial
    // turned once and the right one three times.
    script += Move(20, Opener("opener_safe")) + Click(10, Opener("opener_safe"));
    script += Click(kWindowFade, leftDial) + Click(kBetweenClicks, leftDial);
    script += Move(kBetweenClicks, kOutside) + Click(10, kOutside);
    script += Move(kWindowFade, Opener("opener_safe")) + Click(10, Opener("opener_safe"));
    script += Click(kWindowFade, middleDial);
    for (int i = 0; i < 3; ++i) {
        script += Click(kBetweenClicks, rightDial);
    }
    // The circle: the pearl slid in, the window left and opened again, the wheel turned.
    script += Move(kFinishedWindowCloses, Opener("opener_circle")) + Click(10, Opener("opener_circle"));
    script += Move(kWindowFade, piece) + Click(10, piece);
    script += Move(30, kOutside) + Click(10, kOutside);
    script += Move(kWindowFade, Opener("opener_circle")) + Click(10, Opener("opener_circle"));
    script += Move(kWindowFade, turnRight) + Click(30, turnRight) + Move(10, kOutside);

    const RunResult run = Run(LastFrame(script) + kFinishLogged, {}, script);
    ExpectExit(run, {"Sub-game window: game 40 opens over game 2", "Sub-game window: game 40 opens over game 2",
                     "Sub-game window: game 40 is finished", "Sub-game window: game 43 opens over game 2",
                     "Sub-game window: game 43 opens over game 2", "Sub-game window: game 43 is finished"});
}

}  // namespace
