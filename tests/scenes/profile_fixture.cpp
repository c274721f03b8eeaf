/*
 * Gives each profile test a user-data folder of its own and builds the files that tests plant or
 * expect. SetUp sets the folder before it resets the store, and the reset also drops the cached
 * user-data path, so no path from an earlier test is used. StartGame empties the store but leaves
 * the disk alone, so calling it again acts as the next run.
 */
#include "profile_fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "core/globals.h"
#include "data/records/globals.h"
#include "profile_store_reset.h"
#include "scenes/profile_manager.h"
#include "test_folder.h"

namespace fs = std::filesystem;

namespace {

// The ranks are not in order of score, two share the minimum of 100 and the last has none.
constexpr char kRanks[] = R"(<Ranks>
    <Rank><Name>Novice</Name><MinScores>0</MinScores></Rank>
    <Rank><Name>Master</Name><MinScores>500</MinScores></Rank>
    <Rank><Name>Scout</Name><MinScores>100</MinScores></Rank>
    <Rank><Name>Ranger</Name><MinScores>100</MinScores></Rank>
    <Rank><Name>Nameless</Name></Rank></Ranks>)";

}  // namespace

void ProfileTest::SetUp() {
    root_ = FreshTestFolder("kelmora_profiles_");
    fs::create_directories(root_ / "data");
    setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    game_ = root_ / "data" / "Quorvane Games" / "Kelmora";
    g_gameParams.game_name = "Kelmora";
    g_gameParams.default_player_name = "Player";
    g_gameParams.default_settings.music_volume = 70;
    g_gameParams.default_settings.sound_volume = 80;
    files.files["Data/Scripts/Game/RankProfiles.xml"] = kRanks;
    ResetProfileStore();
}

void ProfileTest::TearDown() {
    ResetProfileStore();
    g_gameParams = {};
    g_switches = {};
    unsetenv("XDG_DATA_HOME");
    fs::remove_all(root_);
}

void ProfileTest::StartGame() {
    ResetProfileStore();
    g_profileManager.Init();
}

// A file that is missing reads as an empty string.
std::string ProfileTest::ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void ProfileTest::WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ProfileTest::Prf(const std::string& name, const std::string& title) {
    // The lengths 11 and 5 are given because a literal with zero bytes would otherwise end at the
    // first of them.
    return Text("2.0.3") + Text(name) + Text(title) + U32(0) + std::string("\0\0\0\0\1\1\1\1\0\0\0", 11) +
           U32(0) + std::string("\1\1\1\1\1", 5);
}
