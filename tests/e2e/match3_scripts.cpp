/*
 * Builds pointer scripts for match-3 boards, taking click positions from the XML descriptions so
 * that a moved board moves its clicks too. The record's solver chains three steps: open and settle
 * the board, click one cell, move the pointer off.
 */
#include "match3_scripts.h"

namespace {

using Run = BoathouseRunTest;

// The three pearls of the basket lie in its bottom left corner: a click on any takes them.
std::string ShellBasket(const Run& run) {
    const Point pearl = Match3Cell(run, "Subs/sub51/match3.xml", 0, 4);
    return Match3Opened(run, "opener_m3_group") + Run::Tap(10, pearl) + Run::Move(10, kOutside);
}

}  // namespace

Point Match3Cell(const BoathouseRunTest& run, const std::string& description, int x, int y) {
    // Cells count from zero at the field's corner, and halves round down: with origin (100, 50)
    // and 40 by 40 segments, cell (0, 4) gives (120, 230).
    const std::string text = run.Read(description);
    const Point origin = ReadPoint(Between(text, "<field_data>", "</field_data>"));
    const int width = std::stoi(Between(text, "<width_segment>", "</width_segment>"));
    const int height = std::stoi(Between(text, "<height_segment>", "</height_segment>"));
    return {origin.x + x * width + width / 2, origin.y + y * height + height / 2};
}

Point InCellar(const BoathouseRunTest& run, const std::string& name) {
    // Matching the whole name element keeps a name from matching a longer one that starts with it.
    const Point place = ReadPoint(Between(run.Read("Subs/sub0/game57.xml"), "<name>" + name + "</name>", "</position>"));
    return {place.x + 24, place.y + 24};
}

std::string Match3Opened(const BoathouseRunTest& run, const std::string& opener) {
    return run.Open(opener, 20) + Run::Move(kBoardSettles, kOutside);
}

std::vector<GameScript> Match3Scripts() {
    // The solver is stored uncalled, since it needs a run to read the description from.
    return {{.type = 14,
             .game = 51,
             .scene = 2,
             .solve = ShellBasket,
             .lines = {"Sub-game window: game 51 opens over game 2", "Sub-game window: game 51 is finished"}}};
}
