#include "quay_scripts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <utility>

namespace {

using Run = BoathouseRunTest;

// The tutorial's objects found, the pointer resting outside.
std::string DoTheTutorial(const Run& run) {
    return ClickOnTheQuay(run, {"rope", "bottle"}) + Run::Move(10, kOutside);
}

// Every listed object found, then the wait until the last has vanished.
std::string FindEverything(const Run& run) {
    return ClickOnTheQuay(run, QuayFinds(run)) + Run::Move(kFramesOfVanishing, kOutside);
}

std::string SolveTheWordSearch(const Run& run) {
    return DoTheTutorial(run) + FindTheLogbooksWords(run) + Run::Move(20, kOutside);
}

// A save text of the puzzle games: the cells of a field of `columns` columns holding the pieces
// in row-major order.
std::string Layout(int columns, const std::vector<int>& pieces) {
    std::string text = "<Serialize size=\"" + std::to_string(pieces.size()) + "\">";
    for (size_t i = 0; i < pieces.size(); ++i) {
        const int cell = static_cast<int>(i);
        text += "<coords><x>" + std::to_string(cell % columns) + "</x><y>" + std::to_string(cell / columns) +
                "</y><i>" + std::to_string(pieces[i]) + "</i></coords>";
    }
    return text + "</Serialize>";
}

// Every stored text of the game with that many pieces in the progress file becomes `layout`.
void PlantLayout(const Run& run, int pieces, const std::string& layout) {
    const std::filesystem::path file = run.Profiles() / "Anna" / "Anna.save";
    std::string bytes = Run::ReadText(file);
    const std::string root = "<Serialize size=\"" + std::to_string(pieces) + "\">";
    int planted = 0;
    for (size_t at = bytes.find(root); at != std::string::npos; at = bytes.find(root, at + 1)) {
        const size_t begin = bytes.rfind("<?xml", at);
        ASSERT_NE(begin, std::string::npos);
        ASSERT_GE(begin, 4u);
        uint32_t length = 0;
        std::memcpy(&length, bytes.data() + begin - 4, sizeof(length));
        bytes.replace(begin - 4, 4 + length, Run::Text(layout));
        at = begin;
        ++planted;
    }
    EXPECT_GT(planted, 0) << "no stored layout of " << pieces << " pieces";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The first run: the game opened over the quay and left, its deal stored, then the layout
// planted.
void OpenAndLeave(Run& run, Point opener, int game, void (*plant)(const Run&)) {
    LeaveOutTheTutorial(run);
    const std::string script = run.ToScene() + Run::Tap(20, opener) + Run::Tap(150, kOutside);
    const RunResult first = run.Run(Run::LastFrame(script) + 120, {}, script);
    run.ExpectExit(first, {"Sub-game window: game " + std::to_string(game) + " opens over game 1"});
    plant(run);
}

void PrepareCompass(Run& run) {
    OpenAndLeave(run, CompassMiddle(run), 11, PlantCompassLayout);
}

void PrepareLifebuoy(Run& run) {
    OpenAndLeave(run, LifebuoyMiddle(run), 12, PlantLifebuoyLayout);
}

// The planted layout's one move: two pieces swapped by a click on each.
std::string SolveTheCompass(const Run& run) {
    return Run::Tap(20, CompassMiddle(run)) + Run::Tap(130, PuzzleCell(run, "Subs/sub11/puzzle.xml", 0)) +
           Run::Tap(20, PuzzleCell(run, "Subs/sub11/puzzle.xml", 1)) + Run::Move(kFinishedWindowCloses, kOutside);
}

// The planted layout's one move: the last tile slid into the gap.
std::string SolveTheLifebuoy(const Run& run) {
    return Run::Tap(20, LifebuoyMiddle(run)) + Run::Tap(130, PuzzleCell(run, "Subs/sub12/tag.xml", 15)) +
           Run::Move(kFinishedWindowCloses, kOutside);
}

std::vector<std::string> AfterTheTutorial(const std::vector<std::string>& lines) {
    std::vector<std::string> all = kTutorialLines;
    all.insert(all.end(), lines.begin(), lines.end());
    return all;
}

}  // namespace

std::vector<std::string> QuayFinds(const Run& run) {
    std::vector<std::string> types;
    const std::string finds = Between(run.Read("main.xml"), "<action>finds:", "</action>");
    for (size_t at = 0; at < finds.size();) {
        const size_t bar = std::min(finds.find('|', at), finds.size());
        const std::string token = finds.substr(at, bar - at);
        types.push_back(token.substr(0, token.find('#')));
        at = bar + 1;
    }
    return types;
}

Point ObjectMiddle(const Run& run, const std::string& type, const std::string& scene) {
    const std::string placed =
        Between(run.Read("Subs/sub0/" + scene), "<name>" + type + "</name>", "</position>");
    const std::string x = Between(placed, "<x>", "</x>");
    const std::string y = Between(placed, "<y>", "</y>");
    const std::string sprite = Between(run.Read("Objects/" + type + ".xml"), "<sprite>", "</sprite>");
    const std::string declaration = Between(run.Read("Objects.res"), "Sprite " + sprite + " {", "}");
    const std::vector<int> rect = Numbers(Between(declaration, "rect = ", " "));
    std::vector<int> hotspot = Numbers(Between(declaration + " ", "hotspot = ", " "));
    if (hotspot.empty()) {
        hotspot = {0, 0};
    }
    EXPECT_FALSE(x.empty() || y.empty()) << type << " is not placed in the scene";
    EXPECT_TRUE(rect.size() == 4 && hotspot.size() == 2) << type << "'s sprite \"" << sprite << "\"";
    if (x.empty() || y.empty() || rect.size() != 4 || hotspot.size() != 2) {
        return {};
    }
    return {std::stoi(x) - hotspot[0] + rect[2] / 2, std::stoi(y) - hotspot[1] + rect[3] / 2};
}

std::string ClickOnTheQuay(const Run& run, const std::vector<std::string>& types) {
    std::string script;
    for (const std::string& type : types) {
        script += Run::Tap(kFramesBetweenFinds, ObjectMiddle(run, type));
    }
    return script;
}

Point PuzzleCell(const Run& run, const std::string& description, int nth) {
    const Point field = run.Field(description);
    const int width = std::stoi(Between(run.Read(description), "<width>", "</width>"));
    const int columns = static_cast<int>(
        std::lround(std::sqrt(std::stoi(Between(run.Read(description), "<segments>", "</segments>")))));
    const int size = width / columns;
    return {field.x + size * (nth % columns) + size / 2, field.y + size * (nth / columns) + size / 2};
}

// "мир" is read right to left. The window fades in for two seconds before its letters take
// clicks.
std::string FindTheLogbooksWords(const Run& run) {
    const Point field = run.Field("Subs/sub13/words.xml");
    // Four rows of four letters, 40 pixels each.
    const auto letter = [field](int row, int column) {
        return Point{field.x + 40 * column + 20, field.y + 40 * row + 20};
    };
    const std::pair<Point, Point> words[] = {{letter(0, 0), letter(0, 2)},
                                             {letter(1, 0), letter(1, 3)},
                                             {letter(2, 0), letter(2, 2)},
                                             {letter(3, 2), letter(3, 0)}};
    std::string script = Run::Tap(50, ObjectMiddle(run, "logbook"));
    int after = 120;
    for (const auto& [first, last] : words) {
        script += Run::Tap(after, first) + Run::Tap(20, last);
        after = 20;
    }
    return script;
}

std::vector<GameScript> QuayScripts() {
    return {
        {0, 1, 1, FindEverything, AfterTheTutorial({"Find game 1: the level is complete"})},
        {11, 13, 1, SolveTheWordSearch, AfterTheTutorial(SolvedInWindow(13, 1))},
        {5, 11, 1, SolveTheCompass, SolvedInWindow(11, 1), 0, PrepareCompass},
        {10, 12, 1, SolveTheLifebuoy, SolvedInWindow(12, 1), 0, PrepareLifebuoy},
    };
}

void LeaveOutTheTutorial(const Run& run) {
    run.LeaveOut("<hint_path_name>Data/Maps/Harbour/Hints/game1.xml</hint_path_name>");
}

Point CompassMiddle(const Run& run) {
    return ObjectMiddle(run, "compass");
}

Point LifebuoyMiddle(const Run& run) {
    // The lifebuoy is a ring: its middle is no part of it.
    const Point middle = ObjectMiddle(run, "lifebuoy");
    return {middle.x, middle.y - 22};
}

void PlantCompassLayout(const Run& run) {
    PlantLayout(run, 9, Layout(3, {1, 0, 2, 3, 4, 5, 6, 7, 8}));
}

void PlantLifebuoyLayout(const Run& run) {
    PlantLayout(run, 16, Layout(4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 14}));
}
