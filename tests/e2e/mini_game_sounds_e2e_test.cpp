// The mini-games' own sounds at the player's volume: a dial of the safe (game 40) turned, a
// lamp of the press game (60) pressed by the player after the demonstration (a template
// cell's press sound) and a swap on the shell reef (58). At the sample's volume each is heard
// from the moment of the player's click; with the effects turned down to 0 none is, while the
// music plays on. The sample gives the match-3 swap no sound, so the runs name one for it.
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <tuple>

#include "match3_scripts.h"

namespace {

constexpr int kPhraseShown = 150;
constexpr int kPressReported = 30;
constexpr char kClick[] = "Data/Sounds/Interface/click.wav";
constexpr char kSwapSound[] = "Data/Sounds/Physics/lever_change.wav";

struct SoundCase {
    const char* name;
    // The script up to the click, the frame the click's sound may start from, and the rest.
    std::string (*script)(const BoathouseRunTest& run, int* from);
    const char* heard;
};

std::string SafeDial(const BoathouseRunTest& run, int* from) {
    const Point dial = run.Cell("Subs/sub40/safe.xml", 0, {32, 32});
    std::string script = run.ToScene() + run.Open("opener_safe", kPointerArrives) +
                         BoathouseRunTest::Move(kWindowFade, kOutside);
    *from = BoathouseRunTest::LastFrame(script);
    return script + BoathouseRunTest::Tap(10, dial) + BoathouseRunTest::Move(30, kOutside);
}

std::string PressedLamp(const BoathouseRunTest& run, int* from) {
    const Point lamp = run.Cell("Subs/sub60/press.xml", 0, {32, 32});
    std::string script = run.ToScene() + run.Open("opener_press") +
                         BoathouseRunTest::Move(kWindowFade + kPhraseShown, kOutside);
    *from = BoathouseRunTest::LastFrame(script);
    return script + BoathouseRunTest::Tap(kPressReported, lamp) +
           BoathouseRunTest::Move(kPressReported, kOutside);
}

std::string ReefSwap(const BoathouseRunTest& run, int* from) {
    const std::string board = "Subs/sub58/match3.xml";
    std::string script = run.ToScene() + Match3Opened(run, "opener_m3_reef");
    *from = BoathouseRunTest::LastFrame(script);
    return script + BoathouseRunTest::Click(10, Match3Cell(run, board, 2, 4)) +
           BoathouseRunTest::Click(20, Match3Cell(run, board, 3, 4)) + BoathouseRunTest::Move(30, kOutside);
}

void PrintTo(const SoundCase& sound, std::ostream* out) {
    *out << sound.name;
}

const SoundCase kCases[] = {
    {"SafeDial", SafeDial, kClick},
    {"PressedLamp", PressedLamp, kClick},
    {"ReefSwap", ReefSwap, kSwapSound},
};

// The case, and whether the player turned the effects down to 0.
class MiniGameSoundTest : public BoathouseRunTest,
                          public ::testing::WithParamInterface<std::tuple<SoundCase, bool>> {
protected:
    // The first `from` of the file in the run's game folder replaced by `to`.
    void Replace(const std::string& file, const std::string& from, const std::string& to) const {
        const std::filesystem::path path = root_ / "game" / file;
        std::string text = ReadText(path);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << file;
        text.replace(at, from.size(), to);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
};

TEST_P(MiniGameSoundTest, TheGamesSoundIsHeardAtThePlayersVolume) {
    const auto& [sound, silenced] = GetParam();
    Replace("Data/Scripts/Sounds/SettingsSounds.xml", "<Item>",
            std::string("<Item><Name>swap_counter</Name><Value>") + kSwapSound + "</Value></Item><Item>");
    if (silenced) {
        Replace("Data/Game_Param.xml", "<sound_volume>80</sound_volume>", "<sound_volume>0</sound_volume>");
    }
    int from = 0;
    const std::string script = sound.script(*this, &from);
    const RunResult run = Run(LastFrame(script) + 1, {}, script);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::set<std::string> heard = HeardFrom(from);
    if (!silenced) {
        EXPECT_TRUE(heard.contains(sound.heard)) << sound.heard;
        return;
    }
    EXPECT_TRUE(HeardAt(from).contains("Data/Sounds/Music/harbour.ogg")) << "the track plays on";
    for (const std::string& name : heard) {
        EXPECT_TRUE(name.starts_with("Data/Sounds/Music/")) << name << " heard at volume 0";
    }
}

INSTANTIATE_TEST_SUITE_P(Games, MiniGameSoundTest,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<SoundCase, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Silenced" : "AtTheSamplesVolume");
                         });

}  // namespace
