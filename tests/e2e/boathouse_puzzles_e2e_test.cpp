// The real program played headless through four of the boathouse's mini-games in one run:
// stones on lines (game 82), the turning maze (83), the image jigsaw (84) and word
// unscrambling (85), each solved by the pointer. Every place clicked is read from the
// sample's own files.
#include <string>

#include "boathouse_run.h"

namespace {

using BoathousePuzzlesE2eTest = BoathouseRunTest;

std::string Button(int after, const char* action, const char* button) {
    return "+" + std::to_string(after) + " " + action + " " + button + "\n";
}

Point Offset(Point p, int dx, int dy) {
    return {p.x + dx, p.y + dy};
}

TEST_F(BoathousePuzzlesE2eTest, TheStonesTheMazeTheJigsawAndTheWordsAreSolved) {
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

    std::string script = ToBoathouse();
    // The stone: held, then six steps of 10 pixels to the right. The game keeps the pointer two
    // pixels right of the stone, so each step goes 12 pixels on from the stone's last place.
    script += Move(20, Opener("opener_stones")) + Click(10, Opener("opener_stones"));
    script += Move(kWindowFade, stone) + Button(10, "down", "LBUTTON");
    for (int step = 1; step <= 6; ++step) {
        script += Move(4, Offset(stone, 10 * step + 2, 0));
    }
    script += Button(4, "up", "LBUTTON");
    // The maze: the turn button held until the ball slides off the plank.
    script += Move(kFinishedWindowCloses, Opener("opener_maze")) + Click(10, Opener("opener_maze"));
    script += Move(kWindowFade, turnButton) + Button(10, "down", "LBUTTON") + Button(60, "up", "LBUTTON");
    // The jigsaw: the piece dragged onto its place, then turned a quarter at a time (the right
    // button) and dropped again until it lies upright and snaps in.
    script += Move(kFinishedWindowCloses + 250, Opener("opener_jigsaw")) + Click(10, Opener("opener_jigsaw"));
    script +=
        Move(kWindowFade, dealt) + Button(10, "down", "LBUTTON") + Move(3, snap) + Button(3, "up", "LBUTTON");
    for (int turn = 0; turn < 3; ++turn) {
        script += Button(10, "down", "RBUTTON") + Button(2, "up", "RBUTTON");
        script += Button(4, "down", "LBUTTON") + Button(4, "up", "LBUTTON");
    }
    // The words: each row shows its two letters exchanged; once the first is found the second
    // moves up into its place.
    script += Move(kFinishedWindowCloses, Opener("opener_words")) + Click(10, Opener("opener_words"));
    script += Click(kWindowFade, firstLetter) + Click(kBetweenClicks, secondLetter);
    script += Click(60, firstLetter) + Click(kBetweenClicks, secondLetter) + Move(10, kOutside);

    const RunResult run = Run(LastFrame(script) + kFinishLogged, {}, script);
    ExpectExit(run, {"Sub-game window: game 82 opens over game 2", "Sub-game window: game 82 is finished",
                     "Sub-game window: game 83 opens over game 2", "Sub-game window: game 83 is finished",
                     "Sub-game window: game 84 opens over game 2", "Sub-game window: game 84 is finished",
                     "Sub-game window: game 85 opens over game 2", "Sub-game window: game 85 is finished"});
}

}  // namespace
