// The real program played headless through each find variant of the harbour's second
// sub-location. The sample reaches them only after the quay and the pier's own game, so each
// run starts its game the way Play starts the quay: the copy of the location's file makes the
// variants' sub-location the first and the game the player's start game. A click on each object the
// game asks for (the shell of the differences in the right-hand picture) finds it, until the
// level is complete.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game_run.h"

namespace fs = std::filesystem;

namespace {

// Frames of 1/60 s: the location loads after Play, the global map's OK enters the
// sub-location and the game fades in. A batch of the
// serial game is followed by a pause of 1.4 s, so its clicks are two seconds apart.
constexpr int kGameShown = 680;
constexpr int kFramesBetweenFinds = 70;
constexpr int kFramesAfterBatch = 120;
constexpr int kFramesOfVanishing = 400;

struct Variant {
    int game;
    const char* kind;
    std::vector<Point> clicks;  // the middles of the objects to find, in the scene's files
    int framesBetweenClicks = kFramesBetweenFinds;
};

void PrintTo(const Variant& variant, std::ostream* out) {
    *out << variant.kind;
}

const Variant kVariants[] = {
    {20, "silhouettes", {{200, 300}, {500, 420}, {760, 560}}},
    {21, "differences", {{912, 420}, {632, 560}}},
    {22, "lantern", {{300, 400}, {700, 300}}},
    {23, "pairs", {{250, 350}, {780, 500}}},
    {24, "magnifier", {{260, 380}, {640, 300}}},
    {25, "glass", {{300, 300}, {700, 500}}},
    {26, "batches", {{250, 450}, {650, 350}}, kFramesAfterBatch},
};

void Replace(std::string* text, const std::string& from, const std::string& to) {
    const size_t at = text->find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text->replace(at, from.size(), to);
}

// The variants' sub-location takes the first one's number and the game is the start game.
class VariantRunTest : public GameRunTest {
protected:
    void StartWithGame(int game) {
        AddLooseFiles();
        const fs::path file = root_ / "game" / "Data/Maps/Harbour/main.xml";
        std::string text = ReadText(file);
        ASSERT_FALSE(text.empty()) << file;
        const std::string sub = "<SubLocation>\n            <n>";
        Replace(&text, sub + "0</n>", sub + "9</n>");
        Replace(&text, sub + "1</n>", sub + "0</n>");
        // Straight into the pier's game: the quay it waits for is out of the way.
        Replace(&text, "<enable_work_dependes><action>subloc:0</action></enable_work_dependes>", "");
        Replace(&text, "<start_game>1</start_game>", "<start_game>" + std::to_string(game) + "</start_game>");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
};

class FindVariantsE2eTest : public VariantRunTest, public ::testing::WithParamInterface<Variant> {
protected:
    void SetUp() override {
        VariantRunTest::SetUp();
        StartWithGame(GetParam().game);
    }

    static std::string Script(const Variant& variant) {
        std::string script = std::string(kToPlay) + std::to_string(kGameShown + 1) + " move 700 100\n";
        for (const Point& p : variant.clicks) {
            const std::string at = std::to_string(p.x) + " " + std::to_string(p.y);
            script += "+" + std::to_string(variant.framesBetweenClicks - 10) + " move " + at + "\n+10 click " + at + "\n";
        }
        return script + "+10 move 700 100\n";
    }
};

TEST_P(FindVariantsE2eTest, EveryObjectAskedForIsFoundByClicksAndTheLevelCompletes) {
    const Variant& variant = GetParam();
    const int frames =
        kGameShown + 1 + static_cast<int>(variant.clicks.size()) * variant.framesBetweenClicks + kFramesOfVanishing;
    const RunResult run = Run(frames, {}, Script(variant));
    ExpectExit(run, {"Find game " + std::to_string(variant.game) + ": the level is complete"});
}

INSTANTIATE_TEST_SUITE_P(Harbour, FindVariantsE2eTest, ::testing::ValuesIn(kVariants));

// The lantern game's darkness, 1088 pixels across, is clear at the pointer and dark far from
// it, where the quay's blue picture lies under it.
TEST_F(VariantRunTest, TheLanternLightsTheQuayAroundThePointerOnly) {
    StartWithGame(22);
    const int shown = kGameShown + 30;
    const RunResult run = Run(shown, {shown}, std::string(kToPlay) + std::to_string(kGameShown) + " move 700 100\n");
    ExpectCleanExit(run);
    const Snapshot lantern(SnapshotPath(shown));
    ASSERT_TRUE(lantern.Loaded());
    const uint32_t lit = lantern.Rgb(700, 130);
    const uint32_t dark = lantern.Rgb(200, 500);
    EXPECT_GT(lit & 0xFF, (lit >> 16) & 0xFF) << "the quay's blue: " << std::hex << lit;
    for (const int shift : {0, 8, 16}) {
        EXPECT_LT((dark >> shift) & 0xFF, 0x30u) << std::hex << dark;
    }
}

}  // namespace
