/*
 * Brings the real program into a chosen scene for a test and works out where its openers and cells
 * lie on the screen. SetUp prepares the game folder, then either plays a first run that walks a
 * new player in, or edits main.xml so that a new game starts there. ToScene follows the same
 * WalksIn choice, so script and prepared state agree. Places are read from the run's own game
 * files at each call.
 */
#include "boathouse_run.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "quay_scripts.h"
#include "scenes/profile_folder.h"

namespace fs = std::filesystem;

namespace {

// Only the first match changes. The ASSERT leaves this helper alone: the caller goes on with the
// text as it was, and the test is marked failed.
void Replace(std::string* text, const std::string& from, const std::string& to) {
    const size_t at = text->find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text->replace(at, from.size(), to);
}

// A new player's way from the quay into the rooms of its sub-location: each room, the room
// before it and the object there that leads in.
struct WayIn {
    int room;
    int from;
    const char* door;
};
// Each room's chain of from values must end at the quay, because WayTo follows it back: 8 from 3,
// 3 from 2, 2 from 1.
constexpr WayIn kWaysIn[] = {{2, 1, "gangway"}, {3, 2, "loft_ladder"}, {8, 3, "office_door"}};
constexpr int kQuay = 1;

std::string ShownFrom(const std::string& start) {
    return start + std::to_string(kGameShown) + " move " + At(kOutside) + "\n";
}

}  // namespace

void BoathouseRunTest::SetUp() {
    GameRunTest::SetUp();
    AddLooseFiles();
    if (WalksIn()) {
        WalkIn();
    } else {
        RewriteTheStartGame();
    }
}

void BoathouseRunTest::WalkIn() {
    const std::string walk = ShownFrom(kToPlay) + WayTo(StartScene());
    // The run lasts past the last click so that the last room has faded in before the game is
    // left.
    const RunResult run = Run(LastFrame(walk) + kThroughAFastDoor, {}, walk);
    ExpectExit(run, kTutorialLines);
    ASSERT_EQ(SavedGame(), StartScene()) << "the walk's progress resumes in the start scene";
}

std::string BoathouseRunTest::WayTo(int room) const {
    if (room == kQuay) {
        return ClickOnTheQuay(*this, {"rope", "bottle"});
    }
    // EXPECT with an empty script stands in for ASSERT, which cannot be used in a function that
    // returns a value.
    const auto* way = std::ranges::find(kWaysIn, room, &WayIn::room);
    EXPECT_NE(way, std::end(kWaysIn)) << "no way in to game " << room;
    if (way == std::end(kWaysIn)) {
        return {};
    }
    // A door on the quay is taken after the tutorial's last find, the others once their room
    // has faded in.
    const int wait = way->from == kQuay ? kFramesBetweenFinds : kThroughAFastDoor;
    const Point door = ObjectMiddle(*this, way->door, "game" + std::to_string(way->from) + ".xml");
    // The recursion puts the earlier rooms' clicks first; the door is looked up in the file of the
    // room it is clicked in.
    return WayTo(way->from) + Tap(wait, door) + Move(10, kOutside);
}

bool BoathouseRunTest::WithSavedPlayer(const std::function<bool(CProfile&)>& use) const {
    // The profile code finds its folder through this global, so it is set for the load and cleared
    // again before returning.
    g_appDataFolderCache = Profiles().parent_path().wstring();
    CProfile player;
    player.name = L"Anna";
    const bool done = player.LoadProgress() && use(player);
    g_appDataFolderCache.clear();
    return done;
}

int BoathouseRunTest::SavedGame() const {
    // Stays -1 when the progress cannot be loaded, as the lambda is then not called.
    int game = -1;
    WithSavedPlayer([&](const CProfile& player) {
        game = player.progress.player1Game;
        return true;
    });
    return game;
}

void BoathouseRunTest::RewriteTheStartGame() {
    const fs::path file = root_ / "game" / kHarbour / "main.xml";
    std::string text = ReadText(file);
    ASSERT_FALSE(text.empty()) << file;
    if (StartSubLocation() != 0) {
        // The quay's sub-location steps aside and the start game's takes its number; the
        // quay it waits for is out of the way.
        const std::string sub = "<SubLocation>\n            <n>";
        // The quay must give up 0 first: with two sub-locations numbered 0, the replacement could
        // hit the wrong one. The pattern includes the file's line break and indent, so main.xml
        // must keep that layout.
        Replace(&text, sub + "0</n>", sub + "9</n>");
        Replace(&text, sub + std::to_string(StartSubLocation()) + "</n>", sub + "0</n>");
        Replace(&text, "<enable_work_dependes><action>sub:quay|9</action></enable_work_dependes>", "");
    }
    Replace(&text, "<start_game>1</start_game>", "<start_game>" + std::to_string(StartScene()) + "</start_game>");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

void BoathouseRunTest::LeaveOut(const std::string& text) const {
    const fs::path file = root_ / "game" / kHarbour / "main.xml";
    // Reads the file as it now stands, so earlier edits, the start game's included, are kept.
    std::string content = ReadText(file);
    Replace(&content, text, "");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
}

std::string BoathouseRunTest::Read(const std::string& file) const {
    return ReadGameFile(kHarbour + file);
}

std::string BoathouseRunTest::ReadGameFile(const std::string& file) const {
    return ReadText(root_ / "game" / file);
}

Point BoathouseRunTest::Opener(const std::string& name) const {
    // The folder keeps the sub-location's own number, since the rewrite renumbers it in main.xml
    // only.
    const std::string scene =
        Read("Subs/sub" + std::to_string(StartSubLocation()) + "/game" + std::to_string(StartScene()) + ".xml");
    const Point place = ReadPoint(Between(scene, "<name>" + name + "</name>", "</position>"));
    return {place.x + 24, place.y + 24};
}

Point BoathouseRunTest::Field(const std::string& description) const {
    return ReadPoint(Between(Read(description), "<field_data>", "</field_data>"));
}

Point BoathouseRunTest::Cell(const std::string& description, int nth, Point offset) const {
    const std::string text = Read(description);
    const Point field = ReadPoint(Between(text, "<field_data>", "</field_data>"));
    size_t at = text.find("<Sprites_Desc_States>");
    for (int i = 0; i <= nth; ++i) {
        // Starting one past the last match moves on to the next cell, so nth 0 searches once and
        // nth 2 three times; nth must be below the number of cells.
        at = text.find("<Sprite>", at + 1);
    }
    const Point cell = ReadPoint(Between(text, "<position>", "</position>", at));
    // Cells are placed relative to the field: field (200, 150), cell (40, 10) and offset (32, 32)
    // give (272, 192).
    return {field.x + cell.x + offset.x, field.y + cell.y + offset.y};
}

std::string BoathouseRunTest::ToScene() const {
    return WalksIn() ? ToSceneAgain() : ShownFrom(kToPlay);
}

std::string BoathouseRunTest::ToSceneAgain() {
    return ShownFrom(kToPlayAgain);
}
