// The harbour master's office (game 5) and the parcel on his desk, entered as a new player
// enters it, over the quay's gangway and through the boathouse's door: the master's talk hands
// over the parcel's brass key. With the shell, the pearl and the bottle found, the one name left
// on the list is the signal lamp, locked in the parcel and never hinted there: the hint points
// at the parcel, the object that the held key opens. The key opens it, the lamp shines with its
// clip above it, and found, the lamp's clip is drawn at the size of its vanish, and turned with
// it where the game lets found objects fade out turning ("alpha_kill").
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "boathouse_run.h"
#include "quay_scripts.h"

namespace {

constexpr Point kHintButton{896, 736};
// The lamp's clip (Data/Video/Harbour/lamp_glow.ogv, 96 by 64) stands above the lamp, from its
// place (584, 324) moved by the state's (-24, -64): its top-left corner, about which it is
// scaled and turned.
constexpr Point kClipCorner{560, 260};
constexpr Point kClipSize{96, 64};
// A point of the top border of the strip's box (212..488, 708..764) right of its first slots,
// and its colour.
constexpr Point kStripBoxBorder{440, 709};
constexpr uint32_t kStripBoxRgb = 0xC8B48A;

class MasterParcelE2eTest : public BoathouseRunTest {
protected:
    [[nodiscard]] int StartScene() const override { return 1; }
    [[nodiscard]] Point Middle(const std::string& type) const {
        return ObjectMiddle(*this, type, "game5.xml");
    }

    // From a new player's start to the office, through its opening conversation and its help,
    // and the master's talk, whose end gives the brass key; the pointer rests outside.
    [[nodiscard]] std::string ToTheOfficeWithTheKey() const {
        std::string script = ThroughTheBoathouseDoor(*this, "master_door") + Move(kThroughTheDoor, kOutside);
        for (int phrase = 0; phrase < 3; ++phrase) {
            script += Click(kOfficePhrase, kOfficePhraseClick);
        }
        script += Tap(240, kOfficeHelpOk) + Tap(60, Middle("office_keeper")) + Move(150, kOutside);
        for (int phrase = 0; phrase < 3; ++phrase) {
            script += Click(kOfficePhrase, kOfficePhraseClick);
        }
        return script + Move(240, kOutside);
    }
    // The key taken from the strip onto the parcel, which opens.
    [[nodiscard]] std::string OpenTheParcel() const {
        return Tap(10, kFirstStripSlot) + Tap(20, Middle("master_parcel")) + Move(10, kOutside);
    }
    // In the office with the key, the parcel opened and the lamp found before anything else,
    // so that no pop-up of the list's end covers it; the frame of the find.
    [[nodiscard]] std::string ToTheLampFoundFirst(int* found) const {
        std::string script = ToTheOfficeWithTheKey() + OpenTheParcel() + Tap(90, Middle("signal_lamp"));
        *found = LastFrame(script);
        return script + Move(10, kOutside);
    }
    // The game's parameters in the run's folder with found objects fading out turning.
    void LetFoundObjectsFadeOutTurning() const {
        const std::filesystem::path file = root_ / "game" / "Data" / "Game_Param.xml";
        std::string content = ReadText(file);
        // In the record's order: after the pages of the notebook, before the dialogs' pace.
        const size_t at = content.find("<dialog_timeByText_coeff>");
        ASSERT_NE(at, std::string::npos);
        content.insert(at, "<alpha_kill>1</alpha_kill>\n    ");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
    }
    // The parcel and the lamp share their middle, so a sparkle there cannot tell which one the
    // hint names: the run's copy of the parcel's first state moves its hint by (0, -144), a
    // setting every state reads.
    void MoveTheParcelsHintUp() const {
        const std::filesystem::path file = root_ / "game" / "Data" / "Maps" / "Harbour" / "Objects" / "master_parcel.xml";
        std::string content = ReadText(file);
        // In the state record's order: after the key that opens it.
        const std::string key = "<inventory_cast_obj>office_brass_key</inventory_cast_obj>";
        const size_t at = content.find(key);
        ASSERT_NE(at, std::string::npos);
        content.insert(at + key.size(), "<hint_delta><x>0</x><y>-144</y></hint_delta>");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
    }
};

// Pixels of a rectangle that differ between two snapshots.
int Changed(const Snapshot& a, const Snapshot& b, Point at, Point size) {
    int changed = 0;
    for (int x = at.x; x < at.x + size.x; ++x) {
        for (int y = at.y; y < at.y + size.y; ++y) {
            changed += a.Near(x, y, b.Rgb(x, y)) ? 0 : 1;
        }
    }
    return changed;
}

// Whether a point shows something over the office's picture, whose colour changes only from
// row to row: the picture's colour of the row right of the clip and the parcel.
bool OverThePicture(const Snapshot& shot, int x, int y) {
    return !shot.Near(x, y, shot.Rgb(720, y));
}

// The rightmost column of a row of the clip; left of the clip when it is not drawn.
int ClipRightEdge(const Snapshot& shot, int y) {
    for (int x = 719; x >= kClipCorner.x; --x) {
        if (OverThePicture(shot, x, y)) {
            return x + 1;
        }
    }
    return kClipCorner.x - 1;
}

// The highest row of a column of the clip.
int ClipTopEdge(const Snapshot& shot, int x) {
    for (int y = kClipCorner.y - 40; y < kClipCorner.y + kClipSize.y; ++y) {
        if (OverThePicture(shot, x, y)) {
            return y;
        }
    }
    return kClipCorner.y + kClipSize.y;
}

TEST_F(MasterParcelE2eTest, WithOnlyTheLockedLampLeftTheHintPointsAtTheParcelItsKeyOpens) {
    const Point parcel = Middle("master_parcel");
    const Point hintPoint{parcel.x, parcel.y - 144};
    ASSERT_FALSE(HasFailure()) << "the parcel stands in the office";
    MoveTheParcelsHintUp();
    std::string script = ToTheOfficeWithTheKey();
    script += Tap(10, Middle("shell")) + Tap(120, kPopUpOk) + Tap(120, kOfficePromptOk);
    script += Tap(60, Middle("office_cabinet")) + Tap(60, kCabinetPearl) + Tap(60, kCabinetClose);
    script += Tap(60, Middle("bottle")) + Move(10, kOutside);
    const int before = LastFrame(script) + 190;
    script += Tap(200, kHintButton) + Move(10, kOutside);
    const int hinted = LastFrame(script) + 30;
    script += Move(120, kOutside) + OpenTheParcel();
    const int opened = LastFrame(script) + 60;
    script += Tap(90, Middle("signal_lamp")) + Move(10, kOutside);
    for (int award = 0; award < 3; ++award) {
        script += Tap(120, kPopUpOk);
    }
    const RunResult run = Run(LastFrame(script) + 60, {before, hinted, opened}, script);
    std::vector<std::string> lines = kTutorialLines;
    lines.emplace_back("Find game 5: the level is complete");
    ExpectExit(run, lines);

    const Snapshot plain(SnapshotPath(before));
    const Snapshot hint(SnapshotPath(hinted));
    const Snapshot open(SnapshotPath(opened));
    ASSERT_TRUE(plain.Loaded() && hint.Loaded() && open.Loaded());
    EXPECT_EQ(plain.SparklePixels(hintPoint), 0);
    // The key held in the strip's first slot stands in the strip's box, as the empty strip's
    // closed picture shows it.
    EXPECT_TRUE(plain.Near(kStripBoxBorder.x, kStripBoxBorder.y, kStripBoxRgb))
        << "the strip's box beside the key " << std::hex << plain.Rgb(kStripBoxBorder.x, kStripBoxBorder.y);
    EXPECT_GT(hint.SparklePixels(hintPoint), 0) << "the hint's sparkle at the parcel's hint point";
    EXPECT_EQ(hint.SparklePixels(parcel), 0) << "no sparkle at the lamp, which shares the parcel's middle";
    // Opened, the parcel's paper leaves the lamp in its middle, yellow, with its clip above it.
    const uint32_t lamp = open.Rgb(parcel.x, parcel.y + 12);
    EXPECT_TRUE(Red(lamp) > 0xE0 && Green(lamp) > 0xC0 && Blue(lamp) < 0xA0)
        << "the lamp " << std::hex << lamp;
    EXPECT_GT(Changed(plain, open, kClipCorner, {kClipSize.x, 30}), 1000) << "the clip above the lamp";
}

// The found lamp grows as it vanishes, and its clip with it: the clip reaches further right
// than it stood.
TEST_F(MasterParcelE2eTest, TheFoundLampsClipIsDrawnAtTheSizeOfItsVanish) {
    int found = 0;
    const std::string script = ToTheLampFoundFirst(&found);
    const int growing = found + 40;
    const int gone = found + 300;
    const RunResult run = Run(gone + 1, {found - 5, growing, gone}, script);
    ExpectExit(run, kTutorialLines);

    const Snapshot standing(SnapshotPath(found - 5));
    const Snapshot vanishing(SnapshotPath(growing));
    const Snapshot after(SnapshotPath(gone));
    ASSERT_TRUE(standing.Loaded() && vanishing.Loaded() && after.Loaded());
    const int row = kClipCorner.y + kClipSize.y / 2;
    EXPECT_NEAR(ClipRightEdge(standing, row), kClipCorner.x + kClipSize.x, 2) << "the clip at its own size";
    EXPECT_GT(ClipRightEdge(vanishing, row), kClipCorner.x + kClipSize.x * 11 / 10)
        << "the clip grown with the lamp";
    EXPECT_LT(ClipRightEdge(after, row), kClipCorner.x) << "the clip gone with the lamp";
}

// Where found objects fade out turning, the lamp's clip turns with it: its top edge, level while
// the lamp stood, slopes.
TEST_F(MasterParcelE2eTest, WhereFoundObjectsTurnAwayTheLampsClipTurnsWithIt) {
    LetFoundObjectsFadeOutTurning();
    int found = 0;
    const std::string script = ToTheLampFoundFirst(&found);
    // The lamp grows and bounces for some two seconds before it fades out turning.
    const int turning = found + 136;
    const RunResult run = Run(turning + 1, {found - 5, turning}, script);
    ExpectExit(run, kTutorialLines);

    const Snapshot standing(SnapshotPath(found - 5));
    const Snapshot turned(SnapshotPath(turning));
    ASSERT_TRUE(standing.Loaded() && turned.Loaded());
    const int left = kClipCorner.x + 12;
    const int right = kClipCorner.x + kClipSize.x - 16;
    EXPECT_NEAR(ClipTopEdge(standing, left), ClipTopEdge(standing, right), 1) << "the clip standing level";
    EXPECT_GT(ClipTopEdge(turned, right) - ClipTopEdge(turned, left), 4) << "the clip turned";
}

}  // namespace
