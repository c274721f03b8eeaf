#include "quay_scripts.h"

#include <algorithm>
#include <cmath>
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
    };
}
