/*
 * Tests the sound manager from its settings file through playing, reaping and fading to the worker
 * thread that starts queued loops. Most tests declare short sounds, start channels by name and
 * then run a number of frames, since finished one-shots and fades are handled in the frame update.
 * A sound is loaded on its first play and freed when the last channel using it is gone, so the
 * tests watch the handle beside the channels. Frames last a sixtieth of a second, which makes the
 * frame counts convertible to the lengths of the files.
 */
#include <algorithm>
#include <fstream>
#include <mutex>
#include <set>

#include "core/globals.h"
#include "data/records/sound_desc.h"
#include "scenes/profile_manager.h"
#include "services/media/sound_play.h"
#include "sound_fixture.h"

namespace {

// Channels in the order their finish events arrived. The handler is a plain function, so it can't
// keep them in the fixture.
std::vector<int> g_finished;

void OnFinished(void*, void*) {
    // The handler ignores its arguments and reads the channel from the global, which at this
    // moment holds the one just finished.
    g_finished.push_back(g_lastFinishedChannel);
}

class SoundManagerTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        // The list outlives a single test, so it is emptied here; the subscription itself is
        // removed when TearDown clears the dispatcher.
        g_finished.clear();
        g_eventDispatcher.Subscribe(1, 2, &g_soundManager, nullptr, OnFinished);
    }

    // InitSound with the settings where the game keeps them.
    void StartWorkerWith(const std::vector<SoundItem>& items) {
        Declare(items);
        // Declare stores the text under the test's folder, but InitSound reads a fixed path, so
        // the same text is placed there first.
        files.files["Data/Scripts/Sounds/SettingsSounds.xml"] = files.files[folder + "/SettingsSounds.xml"];
        InitSound();
    }
};

// The product is cut, not rounded: 99 x 0.5 = 49.5 gives 49. Then it is held to 0 to 100: 70 x 2 =
// 140 gives 100 and 70 x -0.5 = -35 gives 0.
TEST(SoundVolumeTest, FactorsScaleTruncateAndClamp) {
    const struct {
        int volume;
        float factor;
        int expected;
    } cases[] = {{70, 0.5f, 35}, {70, 2.0f, 100},  {70, -0.5f, 0},
                 {99, 0.5f, 49}, {100, 1.0f, 100}, {0, 3.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.volume << " x " << c.factor);
        EXPECT_EQ(ScaledVolume(c.volume, c.factor), c.expected);
    }
}

TEST_F(SoundManagerTest, SettingsDeclareNamesFilesAndFactors) {
    Declare({{"half", 0.2, "0.5"}, {"double", 0.2, "2.0"}, {"negative", 0.2, "-1"}, {"plain", 0.2, ""}});
    EXPECT_EQ(sounds.effects.size(), 4u);
    EXPECT_FLOAT_EQ(sounds.volumeFactors.at("half"), 0.5f);
    EXPECT_FLOAT_EQ(sounds.volumeFactors.at("double"), 2.0f);
    // The factor is stored as written, even below zero; the clamp comes when a volume is scaled. A
    // missing factor leaves no entry at all.
    EXPECT_FLOAT_EQ(sounds.volumeFactors.at("negative"), -1.0f);
    EXPECT_FALSE(sounds.volumeFactors.contains("plain"));
    EXPECT_FALSE(Loaded("half")) << "sounds load on their first play";
}

// A broken file counts as read: what was parsed of it before the fault is kept.
TEST_F(SoundManagerTest, BadSettingsLeaveNoNamesAndSayWhy) {
    files.files["no_root.xml"] = "<Sounds><Item><Name>a</Name><Value>a.wav</Value></Item></Sounds>";
    files.files["broken.xml"] = "<Settings><Item><Name>a</Na";
    const struct {
        const char* path;
        bool read;
    } cases[] = {{"no_root.xml", false}, {"broken.xml", true}, {"missing.xml", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(LoadSoundSettings(c.path), c.read);
        // The cases share one manager, so a name wrongly kept by one case would also fail the
        // next. In the broken file the name is cut off before it closes, hence no item, although
        // the load reports true.
        EXPECT_TRUE(sounds.effects.empty());
        EXPECT_NE(Log().find(c.path), std::string::npos);
    }
    EXPECT_FALSE(LoadSoundSettings(nullptr));
}

TEST_F(SoundManagerTest, SettingsAreReadThroughTheFileSystemModuleOnly) {
    const std::string path = folder + "/on_disk.xml";
    // The file really exists on disk but is not in the memory file system, so loading must fail.
    std::ofstream(path) << "<Settings><Item><Name>a</Name><Value>a.wav</Value></Item></Settings>";
    EXPECT_FALSE(LoadSoundSettings(path.c_str()));
    EXPECT_TRUE(sounds.effects.empty());
}

TEST_F(SoundManagerTest, ItemsWithoutNameOrFileAreSkipped) {
    files.files["items.xml"] = "<Settings><Item><Name>a</Name></Item><Item><Value>b.wav</Value></Item>"
                               "<Item><Name></Name><Value>c.wav</Value></Item></Settings>";
    EXPECT_TRUE(LoadSoundSettings("items.xml"));
    EXPECT_TRUE(sounds.effects.empty());
}

// The lookup is exact and case-sensitive, accepts null, and does not load the sound as a side
// effect.
TEST_F(SoundManagerTest, HasSoundKnowsTheDeclaredNamesLoadedOrNot) {
    Declare({{"beep", 0.2, ""}});
    const struct {
        const char* name;
        bool known;
    } cases[] = {{"beep", true}, {"Beep", false}, {"", false}, {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "null");
        EXPECT_EQ(sounds.HasSound(c.name), c.known);
    }
    EXPECT_FALSE(Loaded("beep"));
}

TEST_F(SoundManagerTest, UndeclaredNamePlaysNothing) {
    Declare({{"beep", 0.2, ""}});
    // An undeclared name gives -1, in contrast to the 0 of a declared sound whose file can't be
    // read. The size check shows that the lookup adds no entry.
    EXPECT_EQ(sounds.PlaySoundByName("nothing", false, 100, 1), -1);
    EXPECT_EQ(sounds.effects.size(), 1u);
    EXPECT_TRUE(sounds.startedChannels.empty());
    EXPECT_TRUE(sounds.onceChannels.empty());
}

TEST_F(SoundManagerTest, UnreadableFilePlaysAsZeroAndRetriesNextTime) {
    files.files["settings.xml"] = "<Settings><Item><Name>gone</Name><Value>" + folder + "/gone.wav</Value></Item></Settings>";
    ASSERT_TRUE(LoadSoundSettings("settings.xml"));
    EXPECT_EQ(sounds.PlaySoundByName("gone", false, 100, 1), 0);
    EXPECT_TRUE(sounds.startedChannels.empty());
    // The handle stays 0 after the failure, so the name still counts as not loaded and can be
    // tried again.
    EXPECT_FALSE(Loaded("gone"));
}

// A beep lasts six frames. The first starts at frame 0 and the second at frame 3, so after seven
// frames one has ended and the other runs until frame 9. Both share one loaded sound, which must
// survive the first reaping and go with the second.
TEST_F(SoundManagerTest, EachReapedOneShotFiresTheEventAndTheLastFreesTheSound) {
    Declare({{"beep", 0.1, ""}, {"long", 0.5, ""}});
    const int first = sounds.PlaySoundByName("beep", false, 100, 1);
    RunFrames(3);
    const int second = sounds.PlaySoundByName("beep", false, 100, 1);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    RunFrames(4);  // the first has ended, the second still plays
    EXPECT_EQ(g_finished, std::vector<int>{first});
    EXPECT_TRUE(Loaded("beep"));
    EXPECT_EQ(sounds.startedChannels, std::set<int>{second}) << "a reaped channel is no longer a started one";
    RunFrames(6);
    EXPECT_EQ(g_finished, (std::vector<int>{first, second}));
    EXPECT_FALSE(Loaded("beep"));
    EXPECT_FALSE(sounds.onceChannels.contains("beep"));
    EXPECT_TRUE(sounds.startedChannels.empty());
}

// Stopping the channels fires no event by itself; the next frame reaps them. Reaping a empties its
// name and ends that frame's walk, so b has to wait for the second frame.
TEST_F(SoundManagerTest, AnEmptiedNameEndsTheWalkForTheFrame) {
    Declare({{"a", 0.05, ""}, {"b", 0.05, ""}});
    const int a = sounds.PlaySoundByName("a", false, 100, 1);
    const int b = sounds.PlaySoundByName("b", false, 100, 1);
    sounds.StopSound(a);
    sounds.StopSound(b);
    RunFrames(1);
    EXPECT_EQ(g_finished, std::vector<int>{a});
    RunFrames(1);
    EXPECT_EQ(g_finished, (std::vector<int>{a, b}));
}

TEST_F(SoundManagerTest, SuspendedOneShotIsNotReaped) {
    Declare({{"beep", 0.1, ""}});
    const int channel = sounds.PlaySoundByName("beep", false, 100, 1);
    sounds.SuspendChannel(channel);
    // Twenty frames are 0.33 s, more than three times the sound's length, so a suspended channel
    // mistaken for a finished one would be reaped here.
    RunFrames(20);
    EXPECT_TRUE(g_finished.empty());
    sounds.ResumeChannel(channel);
    RunFrames(20);
    EXPECT_EQ(g_finished, std::vector<int>{channel});
}

// Loop and one-shot use the same loaded sound. Reaping the one-shot must not free it under the
// loop, whereas stopping the loop, as its last user, frees it at once without a frame.
TEST_F(SoundManagerTest, LoopedChannelSurvivesTheLastOneShotOfItsName) {
    Declare({{"hum", 0.1, ""}});
    const int looped = sounds.PlaySoundByName("hum", true, 100, 1);
    const int once = sounds.PlaySoundByName("hum", false, 100, 1);
    RunFrames(20);
    EXPECT_EQ(g_finished, std::vector<int>{once});
    EXPECT_TRUE(sounds.IsChannelPlaying(looped));
    EXPECT_TRUE(Loaded("hum"));
    sounds.StopSound(looped);
    EXPECT_FALSE(Loaded("hum"));
    EXPECT_TRUE(sounds.loopChannels.empty());
    EXPECT_TRUE(sounds.loopChannelNames.empty());
}

TEST_F(SoundManagerTest, StoppingALoopedChannelKeepsTheSoundForAPlayingOneShot) {
    Declare({{"hum", 0.5, ""}});
    const int looped = sounds.PlaySoundByName("hum", true, 100, 1);
    const int once = sounds.PlaySoundByName("hum", false, 100, 1);
    // The mirrored case: the loop goes first while the one-shot has 0.5 s, or 30 frames, to play.
    // Freeing the sound here would cut it off.
    sounds.StopSound(looped);
    EXPECT_TRUE(sounds.IsChannelPlaying(once));
    RunFrames(40);
    EXPECT_EQ(g_finished, std::vector<int>{once});
    EXPECT_FALSE(Loaded("hum"));
}

TEST_F(SoundManagerTest, FadeOutStopsTheChannelWhenItReachesSilence) {
    Declare({{"hum", 0.2, ""}});
    const int channel = sounds.PlaySoundByName("hum", true, 100, 1);
    sounds.FadeOut(channel);
    // The full fade takes 75 frames, so the check at 70 falls shortly before the end and the one
    // at 80 after it.
    RunFrames(70);  // 1.25 s from volume 100
    EXPECT_TRUE(sounds.IsChannelPlaying(channel));
    EXPECT_TRUE(sounds.fadeOuts.contains(channel));
    RunFrames(10);
    EXPECT_FALSE(sounds.IsChannelPlaying(channel));
    EXPECT_FALSE(sounds.fadeOuts.contains(channel));
    EXPECT_FALSE(sounds.startedChannels.contains(channel));
}

TEST_F(SoundManagerTest, FadeInEndsAtTheSoundVolume) {
    Declare({{"hum", 0.2, ""}});
    // The channel starts silent so that the fade covers the whole range from 0 to 100.
    const int channel = sounds.PlaySoundByName("hum", true, 0, 1);
    sounds.FadeIn(channel);
    RunFrames(75);  // 1.33 s to volume 100
    ASSERT_TRUE(sounds.fadeIns.contains(channel));
    // The fade rises by 75 a second, and 75 frames are 1.25 s: 75 x 1.25 = 93.75. It needs 80
    // frames to end, which the ten below pass.
    EXPECT_NEAR(sounds.fadeIns.at(channel), 93.75f, 0.5f);
    RunFrames(10);
    EXPECT_FALSE(sounds.fadeIns.contains(channel));
    EXPECT_TRUE(sounds.IsChannelPlaying(channel));
}

// Both fades are asked for on one channel; after a frame the fade in must be gone, or the two
// would pull the volume in opposite directions.
TEST_F(SoundManagerTest, FadeOutWinsOverAFadeIn) {
    Declare({{"hum", 0.2, ""}});
    const int channel = sounds.PlaySoundByName("hum", true, 0, 1);
    sounds.FadeIn(channel);
    sounds.FadeOut(channel);
    RunFrames(1);
    EXPECT_FALSE(sounds.fadeIns.contains(channel));
}

TEST_F(SoundManagerTest, FadesNeedACurrentProfile) {
    Declare({{"hum", 0.2, ""}});
    const int channel = sounds.PlaySoundByName("hum", true, 100, 1);
    // Deleting the profile after the sound has started leaves a live channel, so the empty fade
    // lists come from the missing profile and not from a missing channel.
    g_profileManager.DeleteProfile(L"Player");
    sounds.FadeIn(channel);
    sounds.FadeOut(channel);
    EXPECT_TRUE(sounds.fadeIns.empty());
    EXPECT_TRUE(sounds.fadeOuts.empty());
}

TEST_F(SoundManagerTest, EffectsVolumeSparesTheMusicChannels) {
    Declare({{"hum", 0.2, ""}});
    const int effect = sounds.PlaySoundByName("hum", true, 100, 1);
    sounds.musicChannel = sounds.PlaySoundByName("hum", true, 100, 1);
    // Volume 0 silences but does not stop: the channel keeps playing and both channels remain
    // registered as started.
    sounds.SetEffectsVolume(0);
    EXPECT_TRUE(sounds.IsChannelPlaying(effect));
    EXPECT_EQ(sounds.startedChannels.size(), 2u);
}

TEST_F(SoundManagerTest, WorkerServesQueuedLoopRequestsAndLaterStops) {
    StartWorkerWith({{"hum", 0.2, ""}});
    ASSERT_NE(g_loopedSoundThread, nullptr);
    TSoundDesc hum;
    {
        // Holding the lock keeps the worker from taking the request before StopSoundDesc finds it
        // still queued. The scope ends before the wait, so that the worker can go on.
        const std::lock_guard lock(g_soundMapLock);
        sounds.loopRequests[&hum] = "hum";
        StopSoundDesc(hum, false);  // still queued: only remembered
    }
    // The request is served first, so the loop does start; the remembered stop is carried out in
    // the next frame's update. The description's address is the queue's key, so it must live until
    // then.
    sounds.WaitForLoopRequests();
    EXPECT_TRUE(sounds.IsChannelPlaying(hum.loop_channel));
    const int channel = hum.loop_channel;
    RunFrames(1);
    EXPECT_TRUE(sounds.stopRequests.empty());
    EXPECT_EQ(hum.loop_channel, -1);
    EXPECT_FALSE(sounds.IsChannelPlaying(channel));
}

TEST_F(SoundManagerTest, ShutdownJoinsTheWorkerAndFreesEverySound) {
    StartWorkerWith({{"hum", 0.2, ""}});
    ASSERT_NE(g_loopedSoundThread, nullptr);
    const int channel = sounds.PlaySoundByName("hum", true, 100, 1);
    // TearDown calls ShutdownSound once more, so it has to cope with a worker and sounds that are
    // already gone.
    ShutdownSound();
    EXPECT_EQ(g_loopedSoundThread, nullptr);
    EXPECT_TRUE(sounds.effects.empty());
    EXPECT_FALSE(sounds.IsChannelPlaying(channel));
}

}  // namespace
