/*
 * Plays sounds through the HGE interface, with file contents served from a table in memory by the
 * read and free hooks. Each test gets a new engine, and RunFrames moves its clock by letting the
 * main loop run until a countdown callback ends it. When a load should fail, the engine's log is
 * read back from the temporary folder to find the reason.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/hge.h"
#include "platform/engine/test_sounds.h"

namespace {

// The game's file hooks: files from a table in memory.
std::map<std::string, std::vector<uint8_t>> g_files;
// This is global because the frame callback is a plain function without arguments.
int g_framesLeft = 0;

// The caller owns the returned buffer and hands it back through FreeHook. Names must match a table
// key exactly, backslashes included; an unknown name returns null and leaves `size` untouched.
char* ReadHook(const char* name, uint32_t* size) {
    const auto found = g_files.find(name);
    if (found == g_files.end()) {
        return nullptr;
    }
    const std::vector<uint8_t>& bytes = found->second;
    // The extra byte holds a closing zero that `size` does not count. It also gives an empty file
    // a real buffer, distinct from the null of a missing one.
    char* copy = new char[bytes.size() + 1];
    for (size_t i = 0; i < bytes.size(); ++i) {  // an empty file has no data pointer to copy from
        copy[i] = static_cast<char>(bytes[i]);
    }
    copy[bytes.size()] = 0;
    *size = static_cast<uint32_t>(found->second.size());
    return copy;
}

int FreeHook(char* buffer) {
    // The array form must match the new[] in ReadHook.
    delete[] buffer;
    return 1;
}

bool CountDown() {
    // True ends the main loop: from 3, the calls return false, false, true.
    return --g_framesLeft <= 0;
}

class EngineAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        hge = hgeCreate(HGE_VERSION);
        ASSERT_NE(hge, nullptr);
        hge->System_SetState(HGE_LOGFILE, ::testing::TempDir().c_str());
        hge->System_SetState(HGE_USESOUND, true);
        hge->System_SetState(HGE_FILEREADFUNC, ReadHook);
        hge->System_SetState(HGE_FILEFREEFUNC, FreeHook);
        // The log folder, sound and hook states are set before this call, so they are in place
        // when the engine starts.
        ASSERT_TRUE(hge->System_Initiate());
    }

    void TearDown() override {
        // The casts give each null the function type that selects the matching System_SetState
        // overload.
        hge->System_SetState(HGE_FILEREADFUNC, static_cast<hgeFileReadFunc>(nullptr));
        hge->System_SetState(HGE_FILEFREEFUNC, static_cast<hgeFileFreeFunc>(nullptr));
        hge->System_SetState(HGE_FRAMEFUNC, static_cast<hgeCallback>(nullptr));
        hge->System_Shutdown();
        hge->Release();
        g_files.clear();
    }

    // Runs the main loop for `frames` frames of the headless clock.
    void RunFrames(int frames) {
        g_framesLeft = frames;
        hge->System_SetState(HGE_FRAMEFUNC, CountDown);
        ASSERT_TRUE(hge->System_Start());
    }

    static std::string Log() {
        // The folder must be the one given as HGE_LOGFILE in SetUp.
        std::ifstream file(::testing::TempDir() + "/kelmora.log");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    HGE* hge = nullptr;
};

TEST_F(EngineAudioTest, SoundsFromTheFileHooksPlayOnTheFrameClock) {
    g_files["Sounds\\beep.wav"] = MakeWav(Constant(0.3f, 0.1, 1, 44100), 1, 44100);
    g_files["Sounds\\wind.ogg"] = MakeOgg(Sine(0.3f, 440, 0.2, 2, 22050), 2, 22050);
    const HSOUND beep = hge->Sound_Load("Sounds\\beep.wav");
    const HSOUND wind = hge->Sound_Load("Sounds\\wind.ogg");
    ASSERT_NE(beep, 0u) << Log();
    ASSERT_NE(wind, 0u) << Log();
    const HCHANNEL once = hge->Sound_Play(beep, false, 100, 1);
    const HCHANNEL looped = hge->Sound_Play(wind, true, 50, 0);
    EXPECT_GT(once, 0x10000u);
    EXPECT_GT(looped, once);

    // Three frames are shorter than the 0.1 s beep and the 30 below are longer, so the beep ends
    // while the paused channel waits.
    RunFrames(3);
    EXPECT_TRUE(hge->Channel_IsPlaying(once));
    EXPECT_TRUE(hge->Channel_IsPlaying(looped));
    hge->Channel_Pause(looped);
    const float pausedAt = hge->Channel_GetPos(looped);
    RunFrames(30);
    EXPECT_FALSE(hge->Channel_IsPlaying(once));
    EXPECT_FALSE(hge->Channel_IsPlaying(looped));
    hge->Channel_Resume(looped);
    EXPECT_TRUE(hge->Channel_IsPlaying(looped));
    // The position must be exactly the one at the pause, as no time may pass for a paused channel.
    EXPECT_FLOAT_EQ(hge->Channel_GetPos(looped), pausedAt);
    RunFrames(30);
    EXPECT_TRUE(hge->Channel_IsPlaying(looped));

    hge->Sound_Free(wind);
    EXPECT_FALSE(hge->Channel_IsPlaying(looped));
    hge->Sound_Free(beep);
}

TEST_F(EngineAudioTest, FilesThatAreNotSoundLoadNothingAndSayWhy) {
    g_files["Sounds\\readme.txt"] = {'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't'};
    g_files["Sounds\\empty.ogg"] = {};
    g_files["Sounds\\cut.wav"] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't'};
    // The missing file makes the hook return null, while the empty one arrives as a buffer of size
    // 0. Both must be refused and named in the log.
    for (const char* name :
         {"Sounds\\readme.txt", "Sounds\\empty.ogg", "Sounds\\cut.wav", "Sounds\\missing.wav"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(hge->Sound_Load(name), 0u);
        EXPECT_EQ(hge->Effect_Load(name), 0u);
        EXPECT_EQ(hge->Stream_Load(name), 0u);
        EXPECT_NE(Log().find(name), std::string::npos);
    }
    EXPECT_EQ(hge->Sound_Play(0, false, 100, 1), 0u);
    EXPECT_EQ(hge->Effect_Play(0), 0u);
}

TEST_F(EngineAudioTest, SoundsLoadFromMemoryAndMusicKeepsItsAmplification) {
    const std::vector<uint8_t> wav = MakeWav(Constant(0.3f, 0.1, 1, 8000), 1, 8000);
    // With a size given, the pointer is taken as the sound's bytes instead of a file name.
    const HEFFECT effect = hge->Effect_Load(reinterpret_cast<const char*>(wav.data()), wav.size());
    ASSERT_NE(effect, 0u);
    const HCHANNEL channel = hge->Effect_PlayEx(effect, 80, -30, 1.5f, true);
    EXPECT_TRUE(hge->Channel_IsPlaying(channel));
    // 800 samples at 8000 Hz last 0.1 s; the pitch of 1.5 does not change the reported length.
    EXPECT_FLOAT_EQ(hge->Channel_GetLength(channel), 0.1f);

    const HMUSIC music = hge->Music_Load(reinterpret_cast<const char*>(wav.data()), wav.size());
    EXPECT_EQ(hge->Music_GetAmplification(music), 50);
    hge->Music_SetAmplification(music, 80);
    EXPECT_EQ(hge->Music_GetAmplification(music), 80);
    // The effect is looped, so it goes on until it is stopped.
    hge->Channel_StopAll();
    EXPECT_FALSE(hge->Channel_IsPlaying(channel));
}

}  // namespace
