#include "harbour_road.h"

#include "lighthouse_scripts.h"
#include "pier_scripts.h"
#include "quay_scripts.h"

namespace {

// The global map (Data/Maps/Harbour/GlobalMap.xml): its OK; the pier's place (160 by 120 from
// its position); the lines the places' names and counts are written on; its title, top left.
constexpr Point kMapOkButton{944, 656};
constexpr Point kPierPlace{720, 320};
constexpr Point kQuayLabel{120, 430};
constexpr Point kPierLabel{560, 390};
constexpr Point kLighthouseLabel{340, 560};
constexpr Point kLabelSize{300, 24};
constexpr Point kTitleAt{16, 16};
constexpr Point kTitleSize{900, 32};
// The map fades out before a press on a place opens the pause menu, and fades in again on its
// Resume (Data/Gui/Hiding/game_menu.xml in the menu at 312, 264), even with the place's game
// waiting behind the map for its OK; a place's scene has faded in this long after the map's OK.
constexpr Point kResume{512, 308};
constexpr int kMapCloses = 120;
constexpr int kMapOpens = 120;
constexpr int kSceneShows = kGameShown - kMapOk;
// The pause menu's dark box over black, where no game has started.
constexpr uint32_t kMenuBox = 0x191F2E;
// The boathouse: the chart on its wall (at (940, 300), 48 by 40), the strip's first slot, where
// the jetty's key lies.
constexpr Point kChart{964, 320};
constexpr Point kFirstSlot{212 + 44 + 20, 708 + 12 + 12};
// The HUD's map button, usable since the chart was taken, and the location map's fade-in; the
// middles of the lighthouse's and its gallery's places on that map
// (Data/Scripts/Map/Harbour/map.xml) and the colour of the place where the player stands.
constexpr Point kMapButton{56, 736};
constexpr int kLocationMapFadesIn = 90;
constexpr Point kLighthouseOnChart{500, 588};
constexpr Point kGalleryOnChart{680, 588};
constexpr uint32_t kHere = 0xE0B020;
// The harbour's result ("end_location_dialog" at 312, 232, 400 by 240): a point of its dark
// back, its caption's line, the score's and the rank's values, and its OK.
constexpr Point kResultInside{330, 420};
constexpr Point kResultCaptionAt{336, 252};
constexpr Point kResultCaptionSize{352, 24};
constexpr Point kResultScoreAt{520, 296};
constexpr Point kResultRankAt{520, 372};
constexpr Point kResultValueSize{150, 20};
constexpr Point kResultOk{512, 440};
// The end comic's page at (64, 48), its gradient's top, unlike the map's sand there; its words
// in the middle of the page.
constexpr uint32_t kComicTop = 0xE5B65B;
constexpr Point kComicWordsAt{200, 330};
constexpr Point kComicWordsSize{624, 110};
// The comic shows after the result's OK, and fades once pressed.
constexpr int kComicShows = 150;

// The number of columns of the rectangle holding a white letter: how long its text reads.
int TextWidth(const Snapshot& shot, Point at, Point size) {
    int columns = 0;
    for (int x = at.x; x < at.x + size.x; ++x) {
        columns += shot.LightPixels({x, at.y}, {1, size.y}) > 0 ? 1 : 0;
    }
    return columns;
}

// The harbour's map picture is brown: red well above blue.
bool ShowsMap(const Snapshot& shot) {
    const uint32_t rgb = shot.Rgb(512, 600);
    return Red(rgb) > Blue(rgb) + 40;
}

bool ShowsMenu(const Snapshot& shot) {
    return shot.Near(330, 480, kMenuBox) && !ShowsMap(shot);
}

// The quay's picture is a blue gradient: blue above red where no object lies.
bool IsQuayBackground(uint32_t rgb) {
    return Blue(rgb) > Red(rgb);
}

// The map's OK pressed once the map is up at the script's end; the place's scene has faded in
// when the script ends.
std::string SetOff() {
    return BoathouseRunTest::Tap(10, kMapOkButton) + BoathouseRunTest::Move(kSceneShows, kRest);
}

}  // namespace

Point HarbourRoadRunTest::HarbourGate() const {
    return ObjectMiddle(*this, "office_gate", "game8.xml");
}

HarbourRoadRunTest::HarbourRoad HarbourRoadRunTest::ThroughTheHarbour() const {
    HarbourRoad road;
    road.script = ThroughTheBoathouseDoor(*this, "master_door");
    road.conversation = LastFrame(road.script) + kThroughTheDoor + 60;
    road.script += Move(kThroughTheDoor, kOutside) + PlayTheMastersOffice(*this);
    road.script += Tap(120, ObjectMiddle(*this, "jetty_steps", "game2.xml")) + Move(10, kOutside);
    road.gift = LastFrame(road.script) + kThroughTheDoor + kJettyGiftShown;
    road.script += Move(kThroughTheDoor, kOutside) + PlayTheJetty(*this);
    road.script += Tap(180, ObjectMiddle(*this, "loft_ladder", "game2.xml")) + Move(10, kOutside);
    road.loft = LastFrame(road.script) + kThroughAFastDoor - 20;
    road.script +=
        Tap(kThroughAFastDoor, ObjectMiddle(*this, "office_door", "game3.xml")) + Move(10, kOutside);
    road.office = LastFrame(road.script) + kThroughAFastDoor - 20;
    road.script += Move(kThroughAFastDoor, kRest);
    return road;
}

void HarbourRoadRunTest::ExpectTheHarbourRoad(const HarbourRoad& road) const {
    const Snapshot conversation(SnapshotPath(road.conversation));
    const Snapshot gift(SnapshotPath(road.gift));
    const Snapshot loft(SnapshotPath(road.loft));
    const Snapshot office(SnapshotPath(road.office));
    ASSERT_TRUE(conversation.Loaded() && gift.Loaded() && loft.Loaded() && office.Loaded());
    // The harbour master opens it: his violet portrait, whose blue outweighs its green.
    const uint32_t master = conversation.Rgb(224, 400);
    EXPECT_TRUE(Blue(master) > Green(master) + 0x30 && Red(master) > 0x50)
        << "the opening conversation " << std::hex << master;
    EXPECT_TRUE(gift.Near(340, 300, 0x20293B)) << "the jetty's gift " << std::hex << gift.Rgb(340, 300);
    const Point hatch = ObjectMiddle(*this, "loft_hatch", "game3.xml");
    EXPECT_TRUE(loft.Near(hatch.x, hatch.y + 16, 0x7A5A38))
        << "the loft " << std::hex << loft.Rgb(hatch.x, hatch.y + 16);
    const Point gate = HarbourGate();
    EXPECT_TRUE(office.Near(gate.x, gate.y + 20, 0x20E0E0))
        << "the harbour office " << std::hex << office.Rgb(gate.x, gate.y + 20);
}

// From the harbour office shown: its pearl found, its stairs lead up to the loft; the loft's
// shell found, its hatch leads down to the boathouse; there the chart is taken from the wall,
// the jetty's key from the strip opens the lockbox, the pearl inside is found, and the
// gangway leads back to the quay. The rooms stay open once their lists are done: their doors
// take the player on.
std::string HarbourRoadRunTest::FromTheOfficeBackToTheQuay() const {
    std::string script = Tap(30, ObjectMiddle(*this, "pearl", "game8.xml")) + Move(10, kRest);
    script += Tap(kFramesBetweenFinds, ObjectMiddle(*this, "office_stairs", "game8.xml")) + Move(10, kRest);
    script += Tap(kThroughAFastDoor, ObjectMiddle(*this, "shell", "game3.xml")) + Move(10, kRest);
    script += Tap(kFramesBetweenFinds, ObjectMiddle(*this, "loft_hatch", "game3.xml")) + Move(10, kRest);
    script += Tap(kThroughAFastDoor, kChart) + Move(10, kRest);
    script += Tap(200, kFirstSlot) + Tap(20, ObjectMiddle(*this, "lockbox", "game2.xml")) + Move(40, kRest);
    script += Tap(20, ObjectMiddle(*this, "pearl", "game2.xml")) + Move(10, kRest);
    return script + Tap(kFramesBetweenFinds, ObjectMiddle(*this, "quay_gangway", "game2.xml")) + Move(10, kRest) +
           Move(kThroughAFastDoor, kRest);
}

// From the map before the pier: the pier played through; the lighthouse's map, and its first
// game, where the HUD's map button opens the location map, closed by its OK; both lighthouse
// games played; the harbour's map is back.
std::string HarbourRoadRunTest::ThePierAndTheLighthouse(HarbourEnd* end) const {
    std::string script = SetOff() + PlayThePier(*this) + Move(200, kRest);
    end->lighthouseMap = LastFrame(end->script + script);
    script += SetOff() + Tap(10, kMapButton) + Move(10, kRest);
    end->chart = LastFrame(end->script + script) + kLocationMapFadesIn - 10;
    script += Tap(kLocationMapFadesIn, kMapOkButton) + Move(90, kOutside);
    return script + PlayTheLighthousesFirstGame(*this).script + PlayTheLighthousesSecondGame(*this).script;
}

HarbourRoadRunTest::HarbourEnd HarbourRoadRunTest::ToTheHarboursEnd() const {
    HarbourEnd end;
    // Play's map, without the OK that would end the way to it.
    end.script = kToPlayAgain;
    for (int line = 0; line < 2; ++line) {
        end.script.erase(end.script.rfind('\n', end.script.size() - 2) + 1);
    }
    end.firstMap = kMapOk - 1;
    end.script += std::to_string(kMapOk) + " move " + At(kRest) + "\n" + SetOff() + FromTheOfficeBackToTheQuay();
    end.quay = LastFrame(end.script);
    end.script += Tap(kFramesBetweenFinds, ObjectMiddle(*this, "shell")) + Move(10, kRest) +
                  CloseTheQuaysListDialogs() + WalkOnToThePier(*this) + Move(kWalkedOn, kRest);
    end.pierMap = LastFrame(end.script);
    end.script += Tap(10, kPierPlace);
    end.menu = LastFrame(end.script) + kMapCloses - 1;
    end.script += Tap(kMapCloses, kResume) + Move(10, kRest);
    end.mapAgain = LastFrame(end.script) + kMapOpens;
    end.script += Move(kMapOpens, kRest);
    end.script += ThePierAndTheLighthouse(&end);
    end.result = LastFrame(end.script) + 150;
    end.script += Tap(150, kResultOk) + Move(10, kRest);
    end.comic = LastFrame(end.script) + kComicShows;
    end.comicClosed = Press(&end.script, end.comic + 50, {512, 384});
    return end;
}

std::vector<std::string> HarbourRoadRunTest::HarboursEndLines() {
    std::vector<std::string> lines;
    // The quay, the harbour office, the loft and the boathouse stay open (`Location`) with games
    // of their windows still to play, so their done lists are no complete levels; the walk on
    // from the quay (game 9) is.
    for (const int game : {9, 30, 20, 21, 22, 23, 24, 25, 26, 140, 141}) {
        lines.push_back("Find game " + std::to_string(game) + ": the level is complete");
    }
    return lines;
}

// The maps on the way: Play's names the quay with its count and tells in its title how to set
// off; a finished place has no label, the next its name and count; on the pier's map, whose
// game waits behind it, a press on a place pauses and Resume brings the map back.
void HarbourRoadRunTest::ExpectTheMapsOfTheHarbour(const HarbourEnd& end) const {
    const Snapshot first(SnapshotPath(end.firstMap));
    const Snapshot paused(SnapshotPath(end.menu));
    const Snapshot resumed(SnapshotPath(end.mapAgain));
    const Snapshot pier(SnapshotPath(end.pierMap));
    const Snapshot lighthouse(SnapshotPath(end.lighthouseMap));
    ASSERT_TRUE(first.Loaded() && paused.Loaded() && resumed.Loaded() && pier.Loaded() &&
                lighthouse.Loaded());
    for (const Snapshot* map : {&first, &resumed, &pier, &lighthouse}) {
        EXPECT_TRUE(ShowsMap(*map)) << std::hex << map->Rgb(512, 600);
    }
    EXPECT_TRUE(ShowsMenu(paused)) << std::hex << paused.Rgb(330, 480);
    EXPECT_GT(TextWidth(first, kTitleAt, kTitleSize), 500) << "the title's whole line";
    EXPECT_GT(TextWidth(first, kQuayLabel, kLabelSize), 55) << "the quay's name and count";
    EXPECT_EQ(TextWidth(pier, kQuayLabel, kLabelSize), 0) << "the finished quay";
    EXPECT_GT(TextWidth(pier, kPierLabel, kLabelSize), 45) << "the pier's name and count";
    EXPECT_GT(TextWidth(resumed, kPierLabel, kLabelSize), 45) << "the pier's map back after Resume";
    EXPECT_EQ(TextWidth(lighthouse, kPierLabel, kLabelSize), 0) << "the finished pier";
    EXPECT_GT(TextWidth(lighthouse, kLighthouseLabel, kLabelSize), 100) << "the lighthouse's name and count";
}

void HarbourRoadRunTest::ExpectTheHarboursEnd(const HarbourEnd& end) const {
    ExpectTheMapsOfTheHarbour(end);
    const Snapshot quay(SnapshotPath(end.quay));
    const Snapshot chart(SnapshotPath(end.chart));
    const Snapshot result(SnapshotPath(end.result));
    const Snapshot comic(SnapshotPath(end.comic));
    ASSERT_TRUE(quay.Loaded() && chart.Loaded() && result.Loaded() && comic.Loaded());
    // Back on the quay its two finds stay found and the shell is still to find.
    for (const char* type : {"rope", "bottle", "shell"}) {
        SCOPED_TRACE(type);
        const Point middle = ObjectMiddle(*this, type);
        EXPECT_EQ(IsQuayBackground(quay.Rgb(middle.x, middle.y)), std::string(type) != "shell")
            << std::hex << quay.Rgb(middle.x, middle.y);
    }
    EXPECT_TRUE(chart.Near(kLighthouseOnChart.x, kLighthouseOnChart.y, kHere))
        << "the lighthouse where the player stands " << std::hex
        << chart.Rgb(kLighthouseOnChart.x, kLighthouseOnChart.y);
    EXPECT_FALSE(chart.Near(kGalleryOnChart.x, kGalleryOnChart.y, kHere)) << "the gallery not been to";
    EXPECT_TRUE(Dark(result.Rgb(kResultInside.x, kResultInside.y))) << "the result's dark back";
    EXPECT_GT(result.LightPixels(kResultCaptionAt, kResultCaptionSize), 20) << "the caption";
    EXPECT_GT(TextWidth(result, kResultScoreAt, kResultValueSize), 14) << "the harbour's score, more than 0";
    EXPECT_GT(result.LightPixels(kResultRankAt, kResultValueSize), 5) << "the rank";
    EXPECT_TRUE(comic.Near(64, 48, kComicTop)) << "the end comic's page " << std::hex << comic.Rgb(64, 48);
    EXPECT_GT(comic.LightPixels(kComicWordsAt, kComicWordsSize), 100) << "the comic's words";
}

ToTheNextLocation HarbourRoadRunTest::Leaving(int pressed, int black, int map) {
    ToTheNextLocation road{pressed + black, {}, pressed + map};
    for (int look = road.passing + 10; look < road.map; look += 10) {
        road.loading.push_back(look);
    }
    return road;
}

std::vector<int> ToTheNextLocation::Looks() const {
    std::vector<int> looks = loading;
    looks.insert(looks.begin(), passing);
    looks.push_back(map);
    return looks;
}

int HarbourRoadRunTest::Press(std::string* script, int frame, Point at) {
    return BoathouseRunTest::Press(script, frame, at, kRest);
}
