/*
 * Exercises sound descriptions, which play either a looped sound or one-shots spaced by a
 * countdown. PlaySoundDesc starts a loop at once but just arms the wait of a one-shot;
 * UpdateSoundDesc, called from the fixture's frame hook, runs that wait down and plays. The tests
 * follow the channel numbers stored in the description and ask the manager what is still sounding.
 * Frames last a sixtieth of a second.
 */
#include "data/records/sound_desc.h"

#include "services/media/sound_play.h"
#include "sound_fixture.h"

namespace {

class SoundDescTest : public SoundTest {
protected:
    void SetUp() override {
        // The base must run first, because Declare writes into the folder it creates.
        SoundTest::SetUp();
        Declare({{"wind", 0.2, ""}, {"drop", 0.05, ""}});
    }

    // A one-shot description of "drop" updated every frame.
    TSoundDesc& Drops(bool period, float wait) {
        drop.name = "drop";
        drop.period = period;
        drop.period_min = wait;
        // Equal bounds leave no room for a varying wait, which makes the number of plays
        // predictable.
        drop.period_max = wait;
        everyFrame = [this](float dt) {
            UpdateSoundDesc(drop, dt);
            // A play is recognised by a new channel number. The start value -1 equals that of a
            // description that has not played, so no play is counted at the outset.
            if (drop.once_channel != last) {
                last = drop.once_channel;
                ++plays;
            }
        };
        return drop;
    }

    TSoundDesc drop;
    int last = -1;
    int plays = 0;
};

TEST_F(SoundDescTest, LoopedDescriptionPlaysOnceAndStops) {
    TSoundDesc wind;
    wind.name = "wind";
    wind.loop = true;
    PlaySoundDesc(wind);
    const int channel = wind.loop_channel;
    ASSERT_GT(channel, 0);
    // A second call on a running loop must neither restart it nor take another channel.
    PlaySoundDesc(wind);
    EXPECT_EQ(wind.loop_channel, channel);
    // Half a second is longer than the 0.2 second file, so the channel can still be playing just
    // because it loops.
    RunFrames(30);
    EXPECT_TRUE(sounds.IsChannelPlaying(channel));
    StopSoundDesc(wind, false);
    EXPECT_EQ(wind.loop_channel, -1);
    EXPECT_FLOAT_EQ(wind.countdown, 500000.0f);
    EXPECT_FALSE(sounds.IsChannelPlaying(channel));
    EXPECT_FALSE(Loaded("wind"));
}

TEST_F(SoundDescTest, LoopedDescriptionFadesInAndOut) {
    TSoundDesc wind;
    wind.name = "wind";
    wind.loop = true;
    wind.fade_in = true;
    PlaySoundDesc(wind);
    EXPECT_TRUE(sounds.fadeIns.contains(wind.loop_channel));
    const int channel = wind.loop_channel;
    StopSoundDesc(wind, true);
    EXPECT_EQ(wind.loop_channel, -1);
    // The description lets go of its channel at once, while the manager keeps it sounding until
    // the fade ends. The 80 frames below are 1.33 s, more than the 1.25 s of a full fade out.
    EXPECT_TRUE(sounds.IsChannelPlaying(channel));
    RunFrames(80);
    EXPECT_FALSE(sounds.IsChannelPlaying(channel));
}

TEST_F(SoundDescTest, OneShotWaitsThenPlaysOnceOrPeriodically) {
    const struct {
        bool period;
        int frames;
        int plays;
    } cases[] = {{false, 25, 0}, {false, 35, 1}, {false, 200, 1}, {true, 200, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "period " << c.period << ", " << c.frames << " frames");
        drop = TSoundDesc{};
        last = -1;
        plays = 0;
        PlaySoundDesc(Drops(c.period, 0.5f));
        RunFrames(c.frames);
        EXPECT_EQ(plays, c.plays);
    }
}

// Without PlaySoundDesc the wait is not armed, so the period of 0.5 s does not delay the first
// play.
TEST_F(SoundDescTest, OneShotUpdatedWithoutPlayPlaysAtOnce) {
    Drops(false, 0.5f);
    RunFrames(1);
    EXPECT_EQ(plays, 1);
}

TEST_F(SoundDescTest, StopLeavesTheCountdownAndStopOnceTheLastChannel) {
    TSoundDesc& sound = Drops(true, 0.1f);
    PlaySoundDesc(sound);
    // The wait of 0.1 s is six frames, so the seventh is past the first play but well before a
    // second.
    RunFrames(7);
    ASSERT_EQ(plays, 1);
    StopSoundDesc(sound, false);
    EXPECT_LT(sound.countdown, 1.0f);
    // The channel is copied first because StopSoundDescOnce resets it to -1.
    const int channel = sound.once_channel;
    StopSoundDescOnce(sound, false);
    EXPECT_EQ(sound.once_channel, -1);
    EXPECT_FALSE(sounds.IsChannelPlaying(channel));
    EXPECT_FALSE(IsSoundDescPlaying(sound));
}

TEST_F(SoundDescTest, NoChannelIsNeverPlaying) {
    for (const int channel : {0, -1}) {
        SCOPED_TRACE(channel);
        TSoundDesc sound;
        sound.once_channel = channel;
        EXPECT_FALSE(IsSoundDescPlaying(sound));
    }
    TSoundDesc sound;
    sound.name = "undeclared";
    // The update does try to play, but an undeclared name gives channel -1.
    UpdateSoundDesc(sound, 0.0f);
    EXPECT_EQ(sound.once_channel, -1);
    EXPECT_FALSE(IsSoundDescPlaying(sound));
}

}  // namespace
