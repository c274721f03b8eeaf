// The real program played headless through four of the boathouse's mini-games in one run:
// stones on lines (game 82), the turning maze (83), the image jigsaw (84) and word
// unscrambling (85) are solved by the pointer, and solving the words' rows must not end the
// boathouse's own level. Every place clicked is read from the sample's own files.
#include <string>

#include "boathouse_run.h"

namespace {

// The third stone lies this many pixels short of the meeting point on its right.
constexpr int kStoneTravel = 60;

class BoathousePuzzlesE2eTest : public BoathouseRunTest {
protected:
    // A game opened from its opener.
    static std::string Open(int after, const Point& opener) { return Move(after, opener) + Click(10, opener); }
};

std::string Button(int after, const char* action, const char* button) {
    return "+" + std::to_string(after) + " " + action + " " + button + "\n";
}

Point Offset(Point p, int dx, int dy) {
    return {p.x + dx, p.y + dy};
}

TEST_F(BoathousePuzzlesE2eTest, TheStonesTheMazeTheJigsawAndTheWordsAreSolvedAndTheLevelStaysOpen) {
    const std::string stones = "Subs/sub82/stones.xml";
    const std::string maze = "Subs/sub83/maze.xml";
    const std::string jigsaw = Read("Subs/sub84/jigsaw.xml");
    const std::string words = Read("Subs/sub85/words.xml");
    // The third stone (after the nine line marks) lies 60 pixels short of the meeting point on
    // its right; its picture's hot spot is its middle.
    const Point stone = Cell(stones, 11, {0, 0});
    const Point turnButton = Cell(maze, 2, {0, 0});
    const Point dealt = ReadPoint("<x>" + Between(jigsaw, "<left>", "</left>") + "</x><y>" +
                                  Between(jigsaw, "<top>", "</top>") + "</y>");
    const Point frame = ReadPoint(Between(jigsaw, "<position>", "</position>"));
    const Point snap{frame.x + std::stoi(Between(jigsaw, "<width>", "</width>")) / 2,
                     frame.y + std::stoi(Between(jigsaw, "<height>", "</height>")) / 2};
    // Two-letter rows of 40-pixel letters centred in the area: the first row's two letters.
    const Point area = ReadPoint(Between(words, "<position>", "</position>"));
    const int left = area.x + (std::stoi(Between(words, "<width>", "</width>")) - 80) / 2;
    const Point firstLetter{left + 20, area.y + 20};
    const Point secondLetter{left + 60, area.y + 20};

    std::string script = ToScene();
    // The stone: held, then drawn to the right a pixel a frame. The game puts the pointer back
    // beside the stone every frame (two pixels right of the grab point, cut to whole pixels),
    // so each step moves the stone one pixel; a step past the meeting point leaves every line
    // and is refused, so the steps beyond it leave the stone there.
    script += Open(20, Opener("opener_stones"));
    script += Move(kWindowFade, stone) + Button(10, "down", "LBUTTON");
    for (int step = 1; step <= kStoneTravel + 10; ++step) {
        script += Move(1, Offset(stone, 2 + step, 0));
    }
    script += Button(4, "up", "LBUTTON");
    // The maze: the turn button held until the ball slides off the plank.
    script += Open(kFinishedWindowCloses, Opener("opener_maze"));
    script += Move(kWindowFade, turnButton) + Button(10, "down", "LBUTTON") + Button(60, "up", "LBUTTON");
    // The jigsaw: the piece dragged onto its place, then turned a quarter at a time (the right
    // button) and dropped again until it lies upright and snaps in.
    script += Open(kFinishedWindowCloses + 250, Opener("opener_jigsaw"));
    script +=
        Move(kWindowFade, dealt) + Button(10, "down", "LBUTTON") + Move(3, snap) + Button(3, "up", "LBUTTON");
    for (int turn = 0; turn < 3; ++turn) {
        script += Button(10, "down", "RBUTTON") + Button(2, "up", "RBUTTON");
        script += Button(4, "down", "LBUTTON") + Button(4, "up", "LBUTTON");
    }
    // The words: each row shows its two letters exchanged; once the first is found it fades
    // and the second moves up into its place. The window's back takes the clicks.
    script += Open(kFinishedWindowCloses, Opener("opener_words"));
    script += Click(kWindowFade, firstLetter) + Click(kBetweenClicks, secondLetter);
    script += Click(60, firstLetter) + Click(kBetweenClicks, secondLetter) + Move(10, kOutside);

    const RunResult run = Run(LastFrame(script) + kFinishLogged, {}, script);
    ExpectExit(run, {"Sub-game window: game 82 opens over game 2", "Sub-game window: game 82 is finished",
                     "Sub-game window: game 83 opens over game 2", "Sub-game window: game 83 is finished",
                     "Sub-game window: game 84 opens over game 2", "Sub-game window: game 84 is finished",
                     "Sub-game window: game 85 opens over game 2", "Sub-game window: game 85 is finished"});
}

}  // namespace
