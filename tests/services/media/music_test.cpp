/*
 * Drives music playback through a live sound system: which channel holds the track, how the
 * default music fades, and what a conversation or a shutdown does to both. PlayMusic takes a name,
 * a flag to fade the old track out first, and a flag to start the new one on a thread. After a
 * threaded start a test has to wait for g_musicStartDone before it reads the channel or the name.
 * Time passes only through RunFrames, so the fades are measured in frames.
 */
#include <chrono>
#include <thread>

#include "dialogs/media_hooks.h"
#include "gui/dialog.h"
#include "gui/globals.h"
#include "scenes/profile_manager.h"
#include "services/media/music.h"
#include "sound_fixture.h"

namespace {

class ConversationDialog : public CXDialog {
public:
    bool ConversationFlag() override { return true; }
};

class MusicTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        InstallDialogHooks();
        Declare({{"DefaultBackMusic", 0.5, ""}, {"theme", 0.5, ""}, {"tune", 0.5, ""}});
    }

    static void WaitForStart() {
        // There is no time limit: called when no start is going to finish, this loop hangs the
        // test.
        while (!g_musicStartDone) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(MusicTest, DefaultMusicStartsPausedOnItsChannel) {
    EXPECT_GT(sounds.GetDefaultMusicChannel(), 0);
    EXPECT_FALSE(sounds.IsChannelPlaying(sounds.GetDefaultMusicChannel()));
    EXPECT_TRUE(sounds.loopChannels.contains("DefaultBackMusic"));
}

TEST_F(MusicTest, CrossFadeSpeedFollowsTheTopDialog) {
    // The mix starts at 80 and must reach zero between the two frame counts. That is about 0.5 a
    // frame without a dialog or under hint_splash (80 / 160), and about 5 a frame under
    // setting_dialog (80 / 16).
    const struct {
        const char* topDialog;  // null: none
        int movingAfter;
        int arrivedAfter;
    } cases[] = {{nullptr, 155, 165}, {"hint_splash", 155, 165}, {"setting_dialog", 15, 18}};
    g_profileManager.musicVolume = 80;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.topDialog != nullptr ? c.topDialog : "no dialog");
        CXDialog dialog;
        if (c.topDialog != nullptr) {
            dialog.SetName(c.topDialog);
            dialog.Show();
            ASSERT_EQ(g_modalDialogs, std::vector<CXDialog*>{&dialog});
        }
        sounds.musicMix = 80.0f;
        sounds.defaultMusicActive = false;
        RunFrames(c.movingAfter);
        EXPECT_GT(sounds.musicMix, 0.0f);
        // Runs just the difference, for example 165 - 155 = 10 further frames.
        RunFrames(c.arrivedAfter - c.movingAfter);
        EXPECT_EQ(sounds.musicMix, 0.0f);
        // Closed before it goes out of scope, because g_modalDialogs holds a plain pointer to it.
        dialog.Close(0);
    }
}

TEST_F(MusicTest, TrackStartsOnAThreadAndReplacesTheLast) {
    sounds.PlayMusic("theme", false, true);
    WaitForStart();
    const int theme = sounds.GetMusicChannel();
    EXPECT_GT(theme, 0);
    EXPECT_EQ(g_currentMusicName, "theme");
    // Started on the calling thread, so the checks can follow without a wait.
    sounds.PlayMusic("tune", false, false);
    EXPECT_FALSE(sounds.IsChannelPlaying(theme));
    EXPECT_GT(sounds.GetMusicChannel(), theme);
    EXPECT_EQ(g_currentMusicName, "tune");
}

TEST_F(MusicTest, FadeOutThenThePendingTrackAndLaterCallsAreLost) {
    sounds.PlayMusic("theme", false, false);
    const int theme = sounds.GetMusicChannel();
    sounds.PlayMusic("tune", true, true);
    RunFrames(60);
    // Comes in the middle of the fade and is dropped: the track named at the end is still the one
    // the fade was started for.
    sounds.PlayMusic("DefaultBackMusic", false, false);
    EXPECT_TRUE(sounds.musicFading);
    EXPECT_NEAR(sounds.musicFadeLevel, 50.0f, 1.0f);
    EXPECT_EQ(sounds.GetMusicChannel(), theme);
    // Sixty frames brought the level from 100 to about 50, so the fade takes about 120; 60 + 62 =
    // 122 leaves two to spare.
    RunFrames(62);  // 2 s from music volume 100
    WaitForStart();
    EXPECT_FALSE(sounds.musicFading);
    EXPECT_EQ(g_currentMusicName, "tune");
    EXPECT_NE(sounds.GetMusicChannel(), theme);
}

TEST_F(MusicTest, MusicIgnoredWithoutAProfile) {
    g_profileManager.DeleteProfile(L"Player");
    sounds.PlayMusic("theme", false, false);
    EXPECT_EQ(sounds.GetMusicChannel(), 2);
    EXPECT_EQ(g_currentMusicName, "");
}

TEST_F(MusicTest, ConversationHoldsBothMusicChannels) {
    sounds.holdMusicForDialogs = true;
    sounds.PlayMusic("theme", false, false);
    const int defaultMusic = sounds.GetDefaultMusicChannel();
    const int track = sounds.GetMusicChannel();
    // The default music starts out paused, and one frame of mixing is what sets it playing.
    RunFrames(1);
    EXPECT_TRUE(sounds.IsChannelPlaying(defaultMusic));
    ConversationDialog conversation;
    conversation.SetName("dialog_dialogs");
    conversation.Show();
    ASSERT_EQ(g_modalDialogs, std::vector<CXDialog*>{&conversation});
    RunFrames(1);
    EXPECT_FALSE(sounds.IsChannelPlaying(defaultMusic));
    EXPECT_FALSE(sounds.IsChannelPlaying(track));
    EXPECT_TRUE(sounds.pausedChannels.contains(track));
    RunFrames(60);  // a held track is not replaced
    EXPECT_EQ(sounds.GetMusicChannel(), track);
    conversation.Close(0);
    RunFrames(1);
    EXPECT_TRUE(sounds.IsChannelPlaying(defaultMusic));
    EXPECT_TRUE(sounds.IsChannelPlaying(track));
}

TEST_F(MusicTest, ShutdownJoinsEveryStartThread) {
    // The frames reap one-shots while the start threads add theirs.
    for (const char* name : {"theme", "tune", "theme", "tune"}) {
        sounds.PlayMusic(name, false, true);
        sounds.PlaySoundByName("tune", false, 100, 1);
        RunFrames(1);
    }
    ShutdownSound();
    EXPECT_TRUE(g_musicThread.empty());
    EXPECT_TRUE(g_musicStartDone);
    EXPECT_TRUE(sounds.effects.empty());
}

TEST_F(MusicTest, SecondMusicSwitchesChannels) {
    sounds.PlayMusic("theme", false, false);
    const int theme = sounds.GetMusicChannel();
    sounds.SwitchSecondMusic(theme);
    EXPECT_EQ(sounds.secondMusicChannel, theme);
    // Passing -1 silences the second music but keeps its channel number on record.
    sounds.SwitchSecondMusic(-1);
    EXPECT_EQ(sounds.secondMusicChannel, theme);
    EXPECT_FALSE(sounds.IsChannelPlaying(theme));
}

}  // namespace
