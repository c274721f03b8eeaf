// The sample's sound settings, read from the assembled game folder.
#include <filesystem>

#include "core/globals.h"
#include "sound_fixture.h"
#include "vfs/pack_file_system.h"

namespace {

using SampleSoundSettingsTest = SoundTest;

TEST_F(SampleSoundSettingsTest, SampleSettingsLoadWithoutALogLine) {
    // Taken before loading, so that a line written by the load shows up as a difference at the
    // end.
    const std::string before = Log();
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(KELMORA_GAME_DIR);
    PackFileSystem game;
    g_vfs = &game;
    InitSound();
    // The file system above is a local and the working directory belongs to the whole process, so
    // both are put back before the checks.
    g_vfs = &files;
    std::filesystem::current_path(cwd);
    EXPECT_NE(g_loopedSoundThread, nullptr);
    EXPECT_TRUE(Loaded("DefaultBackMusic"));
    EXPECT_FALSE(sounds.IsChannelPlaying(sounds.defaultMusicChannel)) << "paused until the mix resumes it";
    EXPECT_EQ(Log(), before);
}

}  // namespace
