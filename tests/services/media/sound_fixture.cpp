/*
 * Builds and drives the sound tests' engine, from writing real WAV files to running a fixed number
 * of frames. The engine's frame callback takes no arguments, so the hook and the frame count reach
 * it through file-level variables. Declare feeds the settings to the in-memory file system while
 * the sounds go to disk, and RunFrames then starts the engine loop until the count is used up.
 * SetUp and TearDown mirror each other: sound is shut down while the engine still exists.
 */
#include "sound_fixture.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "core/globals.h"
#include "platform/engine/test_sounds.h"
#include "scenes/profile_manager.h"
#include "services/media/music.h"
#include "test_folder.h"

namespace {

// Gives the static Log access to the running test's folder.
SoundTest* g_test = nullptr;
int g_soundFramesLeft = 0;
std::function<void(float)>* g_everyFrame = nullptr;

bool SoundFrame() {
    const float dt = g_hge->Timer_GetDelta();
    // Calling an empty std::function throws, and many tests set no hook.
    if (*g_everyFrame) {
        (*g_everyFrame)(dt);
    }
    UpdateSound(dt);
    // Returning true ends the engine loop. The count is lowered after the frame's work, so a
    // request for zero frames still runs one.
    return --g_soundFramesLeft <= 0;
}

}  // namespace

void SoundTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = FreshTestFolder("sound_" + std::string(info->test_suite_name()) + "_").string();
    hge = hgeCreate(HGE_VERSION);
    ASSERT_NE(hge, nullptr);
    hge->System_SetState(HGE_LOGFILE, folder.c_str());
    hge->System_SetState(HGE_USESOUND, true);
    ASSERT_TRUE(hge->System_Initiate());
    g_hge = hge;
    // A fresh manager, as at program start.
    std::destroy_at(&g_soundManager);
    std::construct_at(&g_soundManager);
    g_lastFinishedChannel = 0;
    g_currentMusicName.clear();
    g_profileManager.CreateProfile(L"Player", "");
    g_profileManager.musicVolume = 100;
    g_profileManager.soundVolume = 100;
    g_test = this;
    // The address is stored, not the function, so a test may assign everyFrame at any later point.
    g_everyFrame = &everyFrame;
}

void SoundTest::TearDown() {
    ShutdownSound();
    g_eventDispatcher.Clear();
    g_profileManager.DeleteProfile(L"Player");
    hge->System_SetState(HGE_FRAMEFUNC, static_cast<hgeCallback>(nullptr));
    hge->System_Shutdown();
    hge->Release();
    g_hge = nullptr;
    g_test = nullptr;
}

void SoundTest::Declare(const std::vector<SoundItem>& items) {
    std::ostringstream xml;
    xml << "<Settings>\n";
    for (const SoundItem& item : items) {
        const std::string file = folder + "/" + item.name + ".wav";
        // One channel at 8000 samples a second, all at level 0.5: a file of 0.1 s holds 800
        // samples.
        const std::vector<uint8_t> wav = MakeWav(Constant(0.5f, item.seconds, 1, 8000), 1, 8000);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a sound is loaded from it.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        // Names go into the XML unescaped and into the file name as well, so they have to be valid
        // in both.
        xml << "<Item><Name>" << item.name << "</Name><Value>" << file << "</Value>";
        if (!item.factor.empty()) {
            xml << "<VC>" << item.factor << "</VC>";
        }
        xml << "</Item>\n";
    }
    xml << "</Settings>\n";
    const std::string path = folder + "/SettingsSounds.xml";
    files.files[path] = xml.str();
    // A failed ASSERT leaves just this helper; the calling test goes on with the failure recorded.
    ASSERT_TRUE(LoadSoundSettings(path.c_str()));
}

void SoundTest::RunFrames(int frames) {
    g_soundFramesLeft = frames;
    hge->System_SetState(HGE_FRAMEFUNC, SoundFrame);
    ASSERT_TRUE(hge->System_Start());
}

std::string SoundTest::Log() {
    std::ifstream file(g_test->folder + "/kelmora.log");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool SoundTest::Loaded(const std::string& name) const {
    const auto found = g_soundManager.effects.find(name);
    // A declared name has an entry with handle 0 until it is loaded. Using find keeps the query
    // from adding names.
    return found != g_soundManager.effects.end() && found->second != 0;
}
