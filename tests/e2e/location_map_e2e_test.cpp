// The location map in play: the player starts on the quay and goes over the gangway to the
// boathouse, takes the harbour's chart from its wall, climbs to the net loft and back, then
// opens the map with the HUD's map button, which the chart made usable. The boathouse is drawn
// as where the player stands, the loft as a place within reach, the quay as a place been to
// but out of reach from here, and the OK button shows its picture. The pointer on the loft's
// place makes it glow and shows its name on a plate; a click there closes the map and takes
// the player up.
#include <string>

#include "boathouse_run.h"
#include "quay_scripts.h"

namespace {

class LocationMapE2eTest : public BoathouseRunTest {
protected:
    [[nodiscard]] int StartScene() const override { return 1; }
};

constexpr uint32_t kHatchWood = 0x7A5A38;
constexpr int kMapFadesIn = 90;
// The HUD's map button (docs/sample-data.md: the right menu at (824, 704), the button at
// (-816, 16) in it, 96 by 32).
constexpr Point kMapButton{56, 736};
// The middle of the chart on the boathouse's wall (at (940, 300), 48 by 40).
constexpr Point kChart{964, 320};
// The middles of the places of Data/Scripts/Map/Harbour/map.xml (160 by 96 from their deltas)
// and the colours of their pictures: where the player stands, plain, with a hint.
constexpr Point kQuayPlace{200, 468};
constexpr Point kBoathousePlace{520, 468};
constexpr Point kLoftPlace{520, 228};
constexpr uint32_t kHere = 0xE0B020;
constexpr uint32_t kPlain = 0x3070B0;
constexpr uint32_t kHinted = 0x309040;
constexpr uint32_t kOutOfReach = 0x808080;
// A point of the chart away from every place.
constexpr Point kOpenChart{800, 420};
// The OK button (node 1 of the map's first page: at (880, 640), 128 by 32).
constexpr Point kOkAt{880, 640};
constexpr Point kOkSize{128, 32};
// The plate of the name at the pointer: 176 by 32, 12 right of the pointer and 40 above it
// (Data/Gui/Hiding/main.xml and map.xml), within its two-pixel border.
constexpr Point kPlateFromPointer{14, -38};
constexpr Point kPlateInside{172, 28};

// The map's chart, a dark green-grey gradient from 4A6A64 at the top to 2F4A46 at the foot,
// under which the white name at the pointer and the OK's word read.
bool IsChart(uint32_t rgb) {
    const int r = static_cast<int>((rgb >> 16) & 0xFF);
    const int g = static_cast<int>((rgb >> 8) & 0xFF);
    const int b = static_cast<int>(rgb & 0xFF);
    return g > r + 20 && g >= b && r > 0x20 && g < 0x80;
}

// The OK button's brown capsule (Data/Maps/Harbour/Sprites/locmap_ok.png, 6B4423 lighter at
// the top), which neither the chart nor the word is.
bool IsOkBrown(uint32_t rgb) {
    const int r = static_cast<int>((rgb >> 16) & 0xFF);
    const int g = static_cast<int>((rgb >> 8) & 0xFF);
    const int b = static_cast<int>(rgb & 0xFF);
    return r > g + 20 && g > b && r > 0x50;
}

// The name's dark blue-grey plate or its white letters: not the chart and not a place's
// picture, whose colours all have far more green than red.
bool IsOnPlate(uint32_t rgb) {
    return static_cast<int>((rgb >> 8) & 0xFF) <= static_cast<int>((rgb >> 16) & 0xFF) + 16;
}

TEST_F(LocationMapE2eTest, TheMapShowsTheVisitedPlacesAndAPickTakesThePlayerThere) {
    // The boathouse's ladder: its picture is 96 wide, and the click lands 24 below its top.
    const Point ladder =
        ReadPoint(Between(Read("Subs/sub0/game2.xml"), "<name>loft_ladder</name>", "</position>"));
    const Point middle{ladder.x + 48, ladder.y + 24};
    std::string script =
        ToScene() + ClickOnTheQuay(*this, {"rope", "bottle", "gangway"}) + Move(kThroughAFastDoor, kOutside);
    const int notGiven = LastFrame(script) + 10;
    script += Tap(20, kChart) + Move(10, kOutside);
    script += Tap(60, middle) + Move(10, kOutside);
    script += Tap(kThroughAFastDoor, middle) + Move(10, kOutside);
    const int given = LastFrame(script) + kThroughAFastDoor - 10;
    script += Tap(kThroughAFastDoor, kMapButton);
    const int mapShown = LastFrame(script) + kMapFadesIn;
    script += Move(kMapFadesIn + 10, kLoftPlace);
    const int hovered = LastFrame(script) + 30;
    script += Click(40, kLoftPlace) + Move(10, kOutside);
    const int up = LastFrame(script) + kThroughAFastDoor;

    const RunResult run = Run(up, {notGiven, given, mapShown, hovered, up}, script);
    ExpectExit(run, kTutorialLines);
    // Without the chart the map button shows dim; given, it shows bright.
    const Snapshot dim(SnapshotPath(notGiven));
    const Snapshot bright(SnapshotPath(given));
    ASSERT_TRUE(dim.Loaded() && bright.Loaded());
    const auto brightness = [](uint32_t rgb) {
        return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF);
    };
    EXPECT_GT(brightness(bright.Rgb(kMapButton.x, kMapButton.y)),
              brightness(dim.Rgb(kMapButton.x, kMapButton.y)) + 40)
        << std::hex << dim.Rgb(kMapButton.x, kMapButton.y) << " then "
        << bright.Rgb(kMapButton.x, kMapButton.y);
    const Snapshot map(SnapshotPath(mapShown));
    ASSERT_TRUE(map.Loaded());
    EXPECT_TRUE(map.Near(kBoathousePlace.x, kBoathousePlace.y, kHere))
        << std::hex << map.Rgb(kBoathousePlace.x, kBoathousePlace.y);
    const uint32_t loft = map.Rgb(kLoftPlace.x, kLoftPlace.y);
    EXPECT_TRUE(map.Near(kLoftPlace.x, kLoftPlace.y, kPlain) || map.Near(kLoftPlace.x, kLoftPlace.y, kHinted))
        << "the loft within reach " << std::hex << loft;
    EXPECT_TRUE(IsChart(map.Rgb(kOpenChart.x, kOpenChart.y)))
        << std::hex << map.Rgb(kOpenChart.x, kOpenChart.y);
    EXPECT_TRUE(map.Near(kQuayPlace.x, kQuayPlace.y, kOutOfReach))
        << "the quay been to, out of reach " << std::hex << map.Rgb(kQuayPlace.x, kQuayPlace.y);
    // The OK button shows its picture from the start, under its word.
    EXPECT_GT(map.PixelsWhere(kOkAt, kOkSize, IsOkBrown), kOkSize.x * kOkSize.y / 2)
        << "the OK button's picture";
    EXPECT_GT(map.LightPixels(kOkAt, kOkSize), 20) << "the OK button's word";

    const Snapshot glowing(SnapshotPath(hovered));
    ASSERT_TRUE(glowing.Loaded());
    // Under the pointer the loft's picture, green with its hint, glows light green (away from
    // the pointer's own picture).
    constexpr uint32_t kHintedGlow = 0x67F77B;
    const Point glow{kLoftPlace.x - 60, kLoftPlace.y + 22};
    EXPECT_TRUE(map.Near(glow.x, glow.y, kHinted)) << "the loft hinted " << std::hex << map.Rgb(glow.x, glow.y);
    EXPECT_TRUE(glowing.Near(glow.x, glow.y, kHintedGlow))
        << "the hovered place glows " << std::hex << glowing.Rgb(glow.x, glow.y);
    // The loft's name at the pointer runs past the right edge of the loft's place (at 600):
    // it reads on its own plate over the place and the chart alike.
    const Point plate{kLoftPlace.x + kPlateFromPointer.x, kLoftPlace.y + kPlateFromPointer.y};
    ASSERT_GT(plate.x + kPlateInside.x, 600);
    EXPECT_EQ(glowing.PixelsWhere(plate, kPlateInside, [](uint32_t rgb) { return !IsOnPlate(rgb); }), 0)
        << "the name's plate, first point " << std::hex << glowing.Rgb(plate.x, plate.y);
    EXPECT_GT(glowing.LightPixels(plate, kPlateInside), 100) << "the loft's name";

    const Snapshot loftScene(SnapshotPath(up));
    ASSERT_TRUE(loftScene.Loaded());
    // Below the hatch's word.
    const Point wood{middle.x, middle.y + 16};
    EXPECT_TRUE(loftScene.Near(wood.x, wood.y, kHatchWood)) << std::hex << loftScene.Rgb(wood.x, wood.y);
}

}  // namespace
