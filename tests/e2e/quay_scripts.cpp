#include "quay_scripts.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "sliding_puzzle.h"

namespace {

using Run = BoathouseRunTest;

// A swap's pieces glide this long before the next click, as does a tile slid into the gap.
constexpr int kPiecesGlide = 40;
constexpr int kTileSlides = 40;

// The tutorial's objects found, the pointer resting outside.
std::string DoTheTutorial(const Run& run) {
    return ClickOnTheQuay(run, {"rope", "bottle"}) + Run::Move(10, kOutside);
}

// Every listed object found and the list's dialogs closed, then the walk on to the pier.
std::string FindEverything(const Run& run) {
    return ClickOnTheQuay(run, QuayFinds(run)) + CloseTheQuaysListDialogs() + WalkOnToThePier(run) +
           Run::Move(kWalkedOn, kOutside);
}

std::string SolveTheWordSearch(const Run& run) {
    return DoTheTutorial(run) + FindTheLogbooksWords(run) + Run::Move(20, kOutside);
}

// The player's progress file.
std::filesystem::path ProgressFile(const Run& run) {
    return run.Profiles() / "Anna" / "Anna.save";
}

// The pieces of a square puzzle's cells row by row, as the player's progress file keeps the
// deal of the puzzle with that many pieces; the test fails when there is none.
std::vector<int> StoredDeal(const Run& run, int pieces) {
    const std::string stored = Between(Run::ReadText(ProgressFile(run)),
                                       "<Serialize size=\"" + std::to_string(pieces) + "\">", "</Serialize>");
    const int columns = static_cast<int>(std::lround(std::sqrt(pieces)));
    std::vector<int> deal(static_cast<size_t>(pieces), -1);
    for (size_t at = stored.find("<coords>"); at != std::string::npos; at = stored.find("<coords>", at + 1)) {
        const int cell = std::stoi(Between(stored, "<x>", "</x>", at)) + columns * std::stoi(Between(stored, "<y>", "</y>", at));
        if (cell >= 0 && cell < pieces) {
            deal[static_cast<size_t>(cell)] = std::stoi(Between(stored, "<i>", "</i>", at));
        }
    }
    std::vector<int> sorted = deal;
    std::ranges::sort(sorted);
    std::vector<int> every(static_cast<size_t>(pieces));
    std::iota(every.begin(), every.end(), 0);
    EXPECT_EQ(sorted, every) << "no stored deal of " << pieces << " pieces";
    return deal;
}

// Cell by cell: a cell whose piece is not its own is clicked, then the cell holding its piece,
// and the two exchange their pieces. A piece at home takes no clicks.
std::string SwapsThatSolveTheCompass(const Run& run, std::vector<int> deal) {
    const auto cell = [&run](int nth) { return PuzzleCell(run, "Subs/sub11/puzzle.xml", nth); };
    std::string script;
    int after = 130;
    for (int home = 0; home < static_cast<int>(deal.size()); ++home) {
        const auto holder = std::ranges::find(deal, home);
        if (deal[static_cast<size_t>(home)] == home || holder == deal.end()) {
            continue;
        }
        script += Run::Tap(after, cell(home)) + Run::Tap(20, cell(static_cast<int>(holder - deal.begin())));
        std::iter_swap(deal.begin() + home, holder);
        after = kPiecesGlide;
    }
    return script;
}

// The first run: the game opened over the quay and left, its deal stored.
void OpenAndLeave(Run& run, Point opener, int game) {
    LeaveOutTheTutorial(run);
    const std::string script = run.ToScene() + Run::Tap(20, opener) + Run::Tap(150, kOutside);
    const RunResult first = run.Run(Run::LastFrame(script) + 120, {}, script);
    run.ExpectExit(first, {"Sub-game window: game " + std::to_string(game) + " opens over game 1"});
}

void PrepareCompass(Run& run) {
    OpenAndLeave(run, CompassMiddle(run), 11);
}

void PrepareLifebuoy(Run& run) {
    OpenAndLeave(run, LifebuoyMiddle(run), 12);
}

// The compass opened again and its stored deal, which leaves no piece at home, solved.
std::string SolveTheCompass(const Run& run) {
    const std::vector<int> deal = StoredDeal(run, 9);
    for (size_t cell = 0; cell < deal.size(); ++cell) {
        EXPECT_NE(deal[cell], static_cast<int>(cell)) << "a deal leaves no piece at home";
    }
    return Run::Tap(20, CompassMiddle(run)) + SwapsThatSolveTheCompass(run, deal) +
           Run::Move(kFinishedWindowCloses, kOutside);
}

// The lifebuoy opened again and its stored deal slid home, one tile beside the gap at a time.
std::string SolveTheLifebuoy(const Run& run) {
    const std::vector<int> slides = SlidesHome(StoredDeal(run, 16));
    EXPECT_FALSE(slides.empty()) << "no slides bring the dealt lifebuoy home";
    std::string script = Run::Tap(20, LifebuoyMiddle(run));
    int after = 130;
    for (const int cell : slides) {
        script += Run::Tap(after, PuzzleCell(run, "Subs/sub12/tag.xml", cell));
        after = kTileSlides;
    }
    return script + Run::Move(kFinishedWindowCloses, kOutside);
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

namespace {

// The scene names an object by its description; a room's own object of a shared type (the
// quay's rope, whose find opens the quay's walkway) has a description of its own.
std::string PlacedName(const Run& run, const std::string& sceneText, const std::string& type) {
    if (sceneText.find("<name>" + type + "</name>") != std::string::npos) {
        return type;
    }
    for (size_t at = sceneText.find("<name>"); at != std::string::npos; at = sceneText.find("<name>", at + 1)) {
        const std::string name = Between(sceneText, "<name>", "</name>", at);
        if (Between(run.Read("Objects/" + name + ".xml"), "<type>", "</type>") == type) {
            return name;
        }
    }
    return type;
}

}  // namespace

Point ObjectMiddle(const Run& run, const std::string& type, const std::string& scene) {
    const std::string sceneText = run.Read("Subs/sub0/" + scene);
    const std::string name = PlacedName(run, sceneText, type);
    const std::string placed = Between(sceneText, "<name>" + name + "</name>", "</position>");
    const std::string x = Between(placed, "<x>", "</x>");
    const std::string y = Between(placed, "<y>", "</y>");
    const std::string sprite = Between(run.Read("Objects/" + name + ".xml"), "<sprite>", "</sprite>");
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

std::string CloseTheQuaysListDialogs() {
    return Run::ClosePopUp() + Run::ClosePopUp();
}

std::string WalkOnToThePier(const Run& run) {
    return Run::Tap(10, ObjectMiddle(run, "pier_walkway")) + Run::Move(10, kOutside);
}

std::string ThroughTheBoathouseDoor(const Run& run, const std::string& door) {
    return run.ToScene() + run.WayTo(2) + Run::Tap(kThroughAFastDoor, ObjectMiddle(run, door, "game2.xml")) +
           Run::Move(10, kOutside);
}

std::string PlayTheMastersOffice(const Run& run) {
    const auto office = [&run](const std::string& type) { return ObjectMiddle(run, type, "game5.xml"); };
    std::string script;
    for (int phrase = 0; phrase < 3; ++phrase) {
        script += Run::Click(kOfficePhrase, kOfficePhraseClick);
    }
    script += Run::Tap(240, kOfficeHelpOk);
    // The master's talk fades in from black; its end hands over the parcel's brass key.
    script += Run::Tap(60, office("office_keeper")) + Run::Move(150, kOutside);
    for (int phrase = 0; phrase < 3; ++phrase) {
        script += Run::Click(kOfficePhrase, kOfficePhraseClick);
    }
    script += Run::Tap(240, office("shell")) + Run::Tap(120, kPopUpOk) + Run::Tap(120, kOfficePromptOk);
    script +=
        Run::Tap(60, office("office_cabinet")) + Run::Tap(60, kCabinetPearl) + Run::Tap(60, kCabinetClose);
    script += Run::Tap(60, office("bottle")) + Run::Move(10, kOutside);
    script +=
        Run::Tap(120, kFirstStripSlot) + Run::Tap(20, office("master_parcel")) + Run::Move(10, kOutside);
    script += Run::Tap(90, office("signal_lamp"));
    for (int award = 0; award < 3; ++award) {
        script += Run::Tap(120, kPopUpOk);
    }
    return script + Run::Move(10, kOutside);
}

std::string PlayTheJetty(const Run& run) {
    // A press on the dialog's back, beside its picture, takes the gift.
    constexpr Point kOnGift{340, 300};
    return Run::Tap(10, ObjectMiddle(run, "rope", "game4.xml")) + Run::Move(10, kOutside) +
           Run::Tap(kJettyGiftShown + 10, kOnGift) + Run::Move(10, kOutside);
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
        {0, 1, 1, FindEverything, AfterTheTutorial({kWalkedOnLine})},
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
