/*
 * Plays synthesised sounds through a mixer on a null device, so time moves only when a test asks
 * for it. Sounds are built as WAV or Ogg bytes in memory; loading one gives a sound handle and
 * playing it gives a channel handle that the other calls take. Run steps the clock through
 * Advance, after which a test reads positions, states and the last peak, while FirstFrame pulls
 * samples straight from Render. Both move playback on, so their order within a test matters.
 */
#include "engine/audio_mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <set>
#include <thread>

#include "platform/engine/test_sounds.h"

namespace {

// Sounds at the mixer's own rate keep their sample values in the mix, which is why the tests that
// compare exact levels build their sounds at this rate.
constexpr int kRate = AudioMixer::kSampleRate;

class AudioMixerTest : public ::testing::Test {
protected:
    // Log lines are appended with nothing between them, so tests search the text for a name
    // instead of comparing whole lines.
    AudioMixer mixer{std::make_unique<NullAudioDevice>(kRate),
                     [this](const std::string& line) { log += line; }};
    std::string log;

    // `rate` and `channels` must be those the samples were made with, or the sound's length
    // changes. The sound joins the Effect group, so the volume of that group scales it.
    uint32_t LoadWav(const std::vector<float>& samples, int channels = 1, int rate = kRate) {
        return mixer.Load(MakeWav(samples, channels, rate), AudioGroup::Effect, "test.wav");
    }

    // Advances the headless clock by `seconds` in frames of 1/60 s.
    void Run(double seconds) {
        // Rounding keeps a product such as 0.45 x 60 at 27 frames even if it lands just below the
        // whole number, where truncation would lose a frame.
        for (long frame = std::lround(seconds * 60); frame > 0; --frame) {
            mixer.Advance(1.0 / 60);
        }
    }

    // The first frame of the next `frames` of the mix.
    std::pair<float, float> FirstFrame(int frames = 64) {
        // Samples are interleaved, left then right, hence two floats for a frame. The call also
        // moves the playing channels on by `frames`.
        std::vector<float> out(2 * frames);
        mixer.Render(out.data(), frames);
        return {out[0], out[1]};
    }
};

TEST_F(AudioMixerTest, LoopedSoundsKeepPlayingAndOneShotsEnd) {
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        bool loop;
    } cases[] = {
        {"wav once", MakeWav(Sine(0.5f, 440, 0.25, 1, 22050), 1, 22050), false},
        {"wav looped", MakeWav(Sine(0.5f, 440, 0.25, 1, 22050), 1, 22050), true},
        {"ogg once", MakeOgg(Sine(0.5f, 440, 0.25, 2, 44100), 2, 44100), false},
        {"ogg looped", MakeOgg(Sine(0.5f, 440, 0.25, 2, 44100), 2, 44100), true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const uint32_t sound = mixer.Load(test.file, AudioGroup::Effect, test.name);
        PlayOptions options;
        options.loop = test.loop;
        const uint32_t channel = mixer.Play(sound, options);
        // The length is that of one pass through the sound, also for a looped channel.
        EXPECT_NEAR(mixer.Length(channel), 0.25f, 0.01f);
        // Twelve frames end inside the 0.25 s sound. The next 60 reach 1.2 s, well past its end,
        // so only a looped channel can still be playing.
        Run(0.2);
        EXPECT_TRUE(mixer.IsPlaying(channel));
        Run(1.0);
        EXPECT_EQ(mixer.IsPlaying(channel), test.loop);
        // The limit of 0.4 lies below the sine's amplitude of 0.5, which leaves room for
        // resampling and lossy coding. An ended sound leaves silence.
        EXPECT_EQ(mixer.LastPeak() > 0.4f, test.loop);
        // Freeing the sound also ends its looped channel, which would otherwise add to the peaks
        // of the next case.
        mixer.Free(sound);
    }
}

TEST_F(AudioMixerTest, PlaybackTimeFollowsSampleRateAndPitch) {
    const struct {
        int rate;
        float pitch;
        // This is 0.5 s divided by the pitch, whatever the rate: 0.5 / 2 = 0.25 and 0.5 / 0.5 = 1.
        double seconds;  // how long a 0.5 s sound plays
    } cases[] = {{48000, 1.0f, 0.5}, {22050, 1.0f, 0.5}, {44100, 2.0f, 0.25}, {8000, 0.5f, 1.0}};
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.rate << " Hz at pitch " << test.pitch);
        PlayOptions options;
        options.pitch = test.pitch;
        const uint32_t channel =
            mixer.Play(LoadWav(Constant(0.5f, 0.5, 1, test.rate), 1, test.rate), options);
        // The end is bracketed by looking 0.05 s before and 0.05 s after it.
        Run(test.seconds - 0.05);
        EXPECT_TRUE(mixer.IsPlaying(channel));
        // Position counts in the sound's own time, so pitch scales it: at pitch 2, 0.2 s of clock
        // reaches 0.4 s into the sound.
        EXPECT_NEAR(mixer.Position(channel), (test.seconds - 0.05) * test.pitch, 0.02);
        Run(0.1);
        EXPECT_FALSE(mixer.IsPlaying(channel));
    }
}

TEST_F(AudioMixerTest, PausedChannelReportsNotPlayingAndResumesWhereItStopped) {
    const uint32_t channel = mixer.Play(LoadWav(Constant(0.5f, 0.5, 1, kRate)), {});
    Run(0.1);
    mixer.Pause(channel);
    EXPECT_FALSE(mixer.IsPlaying(channel));
    // The pause lasts twice the sound's length, so a channel that went on unheard would have ended
    // by the time it is resumed.
    Run(1.0);
    EXPECT_EQ(mixer.LastPeak(), 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(channel));
    mixer.Resume(channel);
    EXPECT_TRUE(mixer.IsPlaying(channel));
    EXPECT_NEAR(mixer.Position(channel), 0.1f, 0.02f);
    // Playback reaches 0.1 + 0.3 = 0.4 s of the 0.5 s sound, so the channel must still be playing.
    Run(0.3);
    EXPECT_TRUE(mixer.IsPlaying(channel));
}

TEST_F(AudioMixerTest, PauseAllHaltsTheMixAndKeepsSinglePauses) {
    const uint32_t sound = LoadWav(Constant(0.5f, 0.5, 1, kRate));
    const uint32_t running = mixer.Play(sound, {});
    const uint32_t paused = mixer.Play(sound, {});
    // This pause comes before PauseAll and has to outlast ResumeAll, so the two kinds of pause
    // need separate states.
    mixer.Pause(paused);
    mixer.PauseAll();
    Run(1.0);
    EXPECT_EQ(mixer.LastPeak(), 0.0f);
    mixer.ResumeAll();
    EXPECT_TRUE(mixer.IsPlaying(running));
    EXPECT_FALSE(mixer.IsPlaying(paused));
    // Only the running channel is mixed. With both of them the sum would be 1.0.
    EXPECT_NEAR(FirstFrame().first, 0.5f, 1e-4f);
    mixer.StopAll();
    EXPECT_FALSE(mixer.IsPlaying(running));
    EXPECT_FALSE(mixer.IsPlaying(paused));
}

// The expected level is 0.4 x volume / 100 x group volume / 100 x amplification / 50. An
// amplification of 50 is therefore neutral and 100 doubles the sound to 0.8. Volumes are held
// within 0 to 100: 250 plays as 100 and -5 as 0.
TEST_F(AudioMixerTest, VolumesScaleSamples) {
    const struct {
        int volume;
        int groupVolume;
        int amplification;
        float expected;
    } cases[] = {
        {100, 100, 50, 0.4f},  {50, 100, 50, 0.2f},  {0, 100, 50, 0.0f},  {100, 50, 50, 0.2f},
        {100, 100, 100, 0.8f}, {250, 100, 50, 0.4f}, {-5, 100, 50, 0.0f}, {100, 100, 0, 0.0f},
    };
    const uint32_t sound = LoadWav(Constant(0.4f, 0.5, 1, kRate));
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message()
                     << test.volume << " " << test.groupVolume << " " << test.amplification);
        mixer.SetGroupVolume(AudioGroup::Effect, test.groupVolume);
        // Amplification belongs to the sound and volume to the channel, so this value stays for
        // later plays until the next case replaces it.
        mixer.SetAmplification(sound, test.amplification);
        const uint32_t channel = mixer.Play(sound, {.volume = test.volume});
        const auto [left, right] = FirstFrame();
        EXPECT_NEAR(left, test.expected, 1e-4f);
        EXPECT_NEAR(right, test.expected, 1e-4f);
        // A channel left playing would add its samples to the next case.
        mixer.Stop(channel);
    }
}

TEST_F(AudioMixerTest, ChannelVolumeChangesWhilePlayingAndTheMixIsClipped) {
    const uint32_t sound = LoadWav(Constant(0.4f, 0.5, 1, kRate));
    const uint32_t channel = mixer.Play(sound, {});
    // A quarter of the 0.4 sample is 0.1, and the change reaches a channel that is already
    // playing.
    mixer.SetVolume(channel, 25);
    EXPECT_NEAR(FirstFrame().first, 0.1f, 1e-4f);
    for (int i = 0; i < 4; ++i) {
        (void)mixer.Play(sound, {});
    }
    // Four more channels bring the sum to 0.1 + 4 x 0.4 = 1.7. Clipping gives exactly 1.0, so the
    // comparison needs no tolerance.
    EXPECT_EQ(FirstFrame().first, 1.0f);
}

// Panning lowers the side it moves away from and leaves the other at full level: at -50 the right
// side gets 0.5 x (1 - 0.5) = 0.25. Values beyond 100 count as 100.
TEST_F(AudioMixerTest, PanMovesTheSoundBetweenSides) {
    const struct {
        int pan;
        float left, right;
    } cases[] = {
        {-100, 0.5f, 0.0f}, {-50, 0.5f, 0.25f}, {0, 0.5f, 0.5f}, {100, 0.0f, 0.5f}, {300, 0.0f, 0.5f}};
    const uint32_t sound = LoadWav(Constant(0.5f, 0.5, 1, kRate));
    for (const auto& test : cases) {
        SCOPED_TRACE(test.pan);
        const uint32_t channel = mixer.Play(sound, {});
        mixer.SetPan(channel, test.pan);
        const auto [left, right] = FirstFrame();
        EXPECT_NEAR(left, test.left, 1e-4f);
        EXPECT_NEAR(right, test.right, 1e-4f);
        mixer.Stop(channel);
    }
}

TEST_F(AudioMixerTest, WavEncodingsAndLayoutsDecodeAlike) {
    const struct {
        const char* name;
        WavEncoding encoding;
        int channels;
        // Eight bits give steps of 1/128, so that case is allowed two steps; the finer encodings
        // must come much closer.
        float tolerance;
    } cases[] = {
        {"8-bit", WavEncoding::Unsigned8, 1, 1.0f / 64}, {"16-bit", WavEncoding::Signed16, 2, 1e-4f},
        {"24-bit", WavEncoding::Signed24, 1, 1e-4f},     {"32-bit", WavEncoding::Signed32, 2, 1e-4f},
        {"float", WavEncoding::Float32, 2, 1e-6f},       {"6 channels", WavEncoding::Signed16, 6, 1e-4f},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Channels after the second stay silent, so in the six-channel case they add nothing to
        // either side.
        std::vector<float> frame(test.channels, 0.0f);
        frame[0] = 0.5f;
        if (test.channels > 1) {
            // The second channel differs in sign and size, so swapped or averaged channels would
            // show.
            frame[1] = -0.25f;
        }
        std::vector<float> samples;
        for (int i = 0; i < kRate / 10; ++i) {
            samples.insert(samples.end(), frame.begin(), frame.end());
        }
        const uint32_t sound =
            mixer.Load(MakeWav(samples, test.channels, kRate, test.encoding), AudioGroup::Effect, test.name);
        ASSERT_NE(sound, 0u) << log;
        const uint32_t channel = mixer.Play(sound, {});
        const auto [left, right] = FirstFrame();
        EXPECT_NEAR(left, 0.5f, test.tolerance);
        // A mono sound plays equally on both sides.
        EXPECT_NEAR(right, test.channels == 1 ? 0.5f : -0.25f, test.tolerance);
        mixer.Stop(channel);
    }
}

TEST_F(AudioMixerTest, OggDecodesToTheSoundItWasMadeFrom) {
    const uint32_t sound =
        mixer.Load(MakeOgg(Sine(0.5f, 1000, 1.0, 1, 44100), 1, 44100), AudioGroup::Music, "a.ogg");
    ASSERT_NE(sound, 0u) << log;
    const uint32_t channel = mixer.Play(sound, {});
    EXPECT_NEAR(mixer.Length(channel), 1.0f, 0.001f);
    Run(0.5);
    // The tolerance allows for the lossy coding of the sine.
    EXPECT_NEAR(mixer.LastPeak(), 0.5f, 0.05f);
    // Only 0.1 s is left after this jump, so the 0.2 s that follow run past the end.
    mixer.SetPosition(channel, 0.9f);
    EXPECT_NEAR(mixer.Position(channel), 0.9f, 0.001f);
    Run(0.2);
    EXPECT_FALSE(mixer.IsPlaying(channel));
}

TEST_F(AudioMixerTest, DataThatIsNotPlayableSoundFailsWithALogLine) {
    const std::vector<uint8_t> wav = MakeWav(Constant(0.5f, 0.1, 1, kRate), 1, kRate);
    const std::vector<uint8_t> ogg = MakeOgg(Sine(0.5f, 440, 0.5, 1, kRate), 1, kRate);
    // Returns a copy of the good WAV with the bytes from `at` on replaced. The length stays the
    // same, so each case breaks a single header field, such as {12, 0} at 34 for 12 bits per
    // sample.
    auto patched = [&wav](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> out = wav;
        std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<long>(at));
        return out;
    };
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"png", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13}},
        {"wav header only", std::vector<uint8_t>(wav.begin(), wav.begin() + 44)},
        {"wav cut in its format", std::vector<uint8_t>(wav.begin(), wav.begin() + 20)},
        {"wav 12-bit", patched(34, {12, 0})},
        {"wav compressed", patched(20, {2, 0})},
        {"wav no channels", patched(22, {0, 0})},
        {"wav rate 0", patched(24, {0, 0, 0, 0})},
        {"wav huge chunk", patched(16, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"ogg header only", std::vector<uint8_t>(ogg.begin(), ogg.begin() + 60)},
        {"ogg garbage", {'O', 'g', 'g', 'S', 0, 2, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The log is emptied for each case, or a line from an earlier one would satisfy the
        // search.
        log.clear();
        EXPECT_EQ(mixer.Load(test.bytes, AudioGroup::Effect, "bad.snd"), 0u);
        EXPECT_NE(log.find("bad.snd"), std::string::npos) << log;
    }
}

TEST_F(AudioMixerTest, DamagedButReadableDataPlaysWhatIsThere) {
    const std::vector<uint8_t> wav = MakeWav(Constant(0.5f, 0.2, 1, kRate), 1, kRate);
    const std::vector<uint8_t> ogg = MakeOgg(Noise(0.5f, 3.0, 1, 22050), 1, 22050);
    std::vector<uint8_t> damaged = ogg;
    // Every 97th byte of the second half is changed. The first half, with the stream's headers,
    // stays intact, so the sound can still be opened.
    for (size_t i = ogg.size() / 2; i < ogg.size(); i += 97) {
        damaged[i] ^= 0x5A;
    }
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"wav cut short", std::vector<uint8_t>(wav.begin(), wav.begin() + static_cast<long>(wav.size() / 2))},
        {"ogg cut short",
         std::vector<uint8_t>(ogg.begin(), ogg.begin() + static_cast<long>(ogg.size() * 2 / 3))},
        {"ogg damaged in its second half", damaged},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const uint32_t sound = mixer.Load(test.bytes, AudioGroup::Effect, test.name);
        ASSERT_NE(sound, 0u) << log;
        // Looping keeps the channel alive however little sound is left, and playback has to pass
        // over the cut or damaged data without ending it.
        const uint32_t channel = mixer.Play(sound, {.loop = true});
        Run(2.0);
        EXPECT_TRUE(mixer.IsPlaying(channel));
        mixer.Free(sound);
    }
}

TEST_F(AudioMixerTest, UnknownHandlesAreIgnored) {
    const uint32_t sound = LoadWav(Constant(0.5f, 0.5, 1, kRate));
    const uint32_t stopped = mixer.Play(sound, {});
    mixer.Stop(stopped);
    // Half volume marks this channel. It must still give 0.5 x 0.5 = 0.25 at the end, which shows
    // that none of the calls below reached it.
    const uint32_t playing = mixer.Play(sound, {.volume = 50});
    // The list holds zero, small and huge numbers, a channel that has ended, and a live sound
    // handle used as a channel.
    for (uint32_t handle : {0u, 1u, 2u, 0xFFFFFFFFu, stopped, sound}) {
        SCOPED_TRACE(handle);
        mixer.SetVolume(handle, 100);
        mixer.SetPan(handle, 100);
        mixer.SetPitch(handle, 2.0f);
        mixer.Pause(handle);
        mixer.Resume(handle);
        mixer.SetPosition(handle, 0.3f);
        mixer.Stop(handle);
        EXPECT_FALSE(mixer.IsPlaying(handle));
        EXPECT_EQ(mixer.Length(handle), -1.0f);
        EXPECT_EQ(mixer.Position(handle), -1.0f);
    }
    EXPECT_EQ(mixer.Play(0, {}), 0u);
    // The reverse mix-up is refused as well: a channel handle neither plays nor frees a sound.
    EXPECT_EQ(mixer.Play(playing, {}), 0u);
    mixer.Free(playing);
    EXPECT_TRUE(mixer.IsPlaying(playing));
    EXPECT_NEAR(FirstFrame().first, 0.25f, 1e-4f);
}

TEST_F(AudioMixerTest, HandlesAreNeverSmallNorReused) {
    // Sounds and channels share one set, so a number may not serve once as each.
    std::set<uint32_t> seen;
    for (int round = 0; round < 3; ++round) {
        const uint32_t sound = LoadWav(Constant(0.5f, 0.01, 1, kRate));
        EXPECT_TRUE(seen.insert(sound).second);
        for (int i = 0; i < 5; ++i) {
            const uint32_t channel = mixer.Play(sound, {});
            EXPECT_TRUE(seen.insert(channel).second);
            // Channels 0, 2 and 4 are stopped by hand and the others run out during Run below, so
            // both ways of ending are covered before new handles are given out.
            if (i % 2 == 0) {
                mixer.Stop(channel);
            }
        }
        Run(0.1);
        mixer.Free(sound);
    }
    // The set is ordered, so its first element is the smallest handle seen.
    EXPECT_GT(*seen.begin(), 0x10000u);
}

TEST_F(AudioMixerTest, FreeingASoundEndsItsChannels) {
    const uint32_t sound = LoadWav(Constant(0.5f, 0.5, 1, kRate));
    const uint32_t once = mixer.Play(sound, {});
    const uint32_t looped = mixer.Play(sound, {.loop = true});
    mixer.Free(sound);
    EXPECT_FALSE(mixer.IsPlaying(once));
    EXPECT_FALSE(mixer.IsPlaying(looped));
    EXPECT_EQ(mixer.Play(sound, {}), 0u);
}

TEST_F(AudioMixerTest, ChannelsChangeWhileAnotherThreadRenders) {
    // At 0.05 s the one-shots can end on the rendering thread while this thread is still adding
    // and stopping channels.
    const uint32_t sound = LoadWav(Sine(0.5f, 440, 0.05, 1, kRate));
    std::atomic<bool> done = false;
    // This thread stands in for an audio device that asks for blocks of 256 frames at its own
    // pace.
    std::thread device([&] {
        std::vector<float> out(2 * 256);
        while (!done) {
            mixer.Render(out.data(), 256);
        }
    });
    for (int i = 0; i < 200; ++i) {
        const uint32_t channel = mixer.Play(sound, {.loop = i % 2 == 0});
        mixer.SetVolume(channel, i % 100);
        if (i % 3 == 0) {
            mixer.Stop(channel);
        }
    }
    // Looped channels that were not stopped in the loop would play for ever without this.
    mixer.StopAll();
    done = true;
    device.join();
    // The clock is advanced only after the join, so the peak read next comes from a block mixed
    // after everything was stopped.
    Run(0.1);
    EXPECT_EQ(mixer.LastPeak(), 0.0f);
}

}  // namespace

// What a listener hears: the sounds mixed with a gain since the last look, not those at
// volume 0, paused or ended.
TEST_F(AudioMixerTest, TheSoundsHeardAreThoseMixedAboveSilenceSinceTheLastLook) {
    // The name given to Load is what TakeHeard reports later.
    const uint32_t loud = mixer.Load(MakeWav(Constant(0.5f, 0.5, 1, kRate), 1, kRate), AudioGroup::Effect, "loud");
    const uint32_t quiet = mixer.Load(MakeWav(Constant(0.5f, 0.5, 1, kRate), 1, kRate), AudioGroup::Music, "quiet");
    const uint32_t loudChannel = mixer.Play(loud, {});
    const uint32_t quietChannel = mixer.Play(quiet, {.volume = 0});
    Run(0.1);
    EXPECT_EQ(mixer.TakeHeard(), (std::set<std::string>{"loud"}));
    mixer.SetVolume(quietChannel, 30);
    mixer.Pause(loudChannel);
    Run(0.1);
    // The first look emptied the set, so "loud", now paused, is gone from it.
    EXPECT_EQ(mixer.TakeHeard(), (std::set<std::string>{"quiet"}));
    EXPECT_TRUE(mixer.TakeHeard().empty()) << "nothing mixed since the last look";
    // The quiet sound ends early in this second but is heard until then, so one look is discarded
    // before the silent stretch is checked.
    Run(1.0);
    static_cast<void>(mixer.TakeHeard());
    Run(0.1);
    EXPECT_TRUE(mixer.TakeHeard().empty()) << "the quiet sound has ended";
}
