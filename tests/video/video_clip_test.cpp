/*
 * Tests clip playback through the manager: opening files and their side files, decoding on
 * background threads, stepping the clock, looping, ending and closing. Most tests encode a small
 * clip into the fixture's folder, open it, start it, wait until decoded frames are ready and then
 * call Advance. The grey of each frame tells which picture is showing, and GetDecodedFrame gives
 * the count to compare it with. Waiting before stepping matters, because the decoder runs at its
 * own pace and a step can show nothing that is not decoded yet.
 */
#include "video/video_clip.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "video/clip_files.h"
#include "video/clip_patterns.h"
#include "video/format_path.h"
#include "video/interface/video_theora_manager.h"

namespace {

using video_test::FrameGrey;
using video_test::Near;
using video_test::ReadPixel;

// A flat colour goes through two roundings to whole Y, Cb and Cr (half a unit each, which
// the widest BT.601 factors, 1.164 + 2.018 for blue, turn into under 1.6 units) and the
// table conversion (one unit); flat blocks code losslessly at quality 63. Seen: within 1.
constexpr int kColourTolerance = 3;

// The side-file names: a name is cut at 4095 characters and stays as printed until the ring
// wraps, on the 256th call after it.
TEST(FormatPathTest, ARingOfBuffersKeepsEachNameForTheNext255) {
    // Past the limit on purpose: of the 5000 characters 4095 remain, and the suffix is lost with
    // the rest.
    const std::string longPath(5000, 'a');
    EXPECT_EQ(std::string(FormatPath("%s_scale", longPath.c_str())), std::string(4095, 'a'));
    const char* first = FormatPath("%s_alpha", "clip.ogv");
    for (int i = 0; i < 255; ++i) {
        (void)FormatPath("%d", i);
    }
    EXPECT_STREQ(first, "clip.ogv_alpha");
    (void)FormatPath("%s", "next");
    EXPECT_STREQ(first, "next") << "the ring has wrapped";
}

// The colour is captured by value, so the painter stays valid after this function has returned.
tools::FramePainter Solid(uint32_t rgb) {
    return [rgb](int, int, int) { return rgb; };
}
tools::FramePainter Greys() {
    return [](int frame, int, int) { return FrameGrey(frame); };
}
// Quality 63 is what lets the tests use kColourTolerance; fields not set here keep the recipe's
// defaults.
tools::TheoraClipRecipe Recipe(int width, int height, int frames) {
    tools::TheoraClipRecipe recipe;
    recipe.width = width;
    recipe.height = height;
    recipe.frames = frames;
    recipe.quality = 63;
    return recipe;
}

// Each test gets a new device, folder and empty clip slot, while the manager is the same object
// for all of them. Open may be called repeatedly in one test, as it destroys the previous clip
// first. The helpers use fatal assertions, which leave the helper but not the test that called it.
class VideoClipTest : public testing::Test {
protected:
    // The manager outlives the fixture, so it has to be given this test's device before a clip
    // makes textures.
    void SetUp() override { manager_->SetDevice(device_.get()); }
    // Runs before the members are destroyed, so the clip is gone before its device is released and
    // its folder deleted. A test that opened nothing passes null here, which DestroyClip accepts.
    void TearDown() override { manager_->DestroyClip(clip_); }

    std::string Clip(const std::string& name, const tools::TheoraClipRecipe& recipe,
                     const tools::FramePainter& painter) {
        return video_test::WriteClip(folder_, name, recipe, painter);
    }
    void Open(const std::string& path) {
        manager_->DestroyClip(clip_);
        clip_ = manager_->CreateClip();
        ASSERT_TRUE(manager_->OpenClip(clip_, path.c_str())) << path;
    }
    void StartPlaying() {
        manager_->StartDecoding(clip_);
        manager_->Play(clip_);
    }
    // The threads fill the ring at their own pace; tests wait for them, never for a time.
    void WaitUntil(const std::function<bool()>& done) {
        // The limit is there to end a hung test; a normal wait stops as soon as the condition
        // holds.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the clip's threads did not get there";
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Compares with at least, not equal, because the decoder may get further between two polls.
    void WaitReady(int frames) {
        WaitUntil([&] { return clip_->ReadyFrames() >= frames; });
    }
    // Also expects full opacity, so it suits clips without an alpha clip. A missing texture ends
    // the helper before ReadPixel is tried.
    void ExpectShowing(uint32_t rgb, int x = 0, int y = 0, int tolerance = kColourTolerance) {
        IDirect3DTexture9* texture = manager_->GetTexture(clip_);
        ASSERT_NE(texture, nullptr);
        auto pixel = ReadPixel(texture, x, y);
        EXPECT_TRUE(Near(pixel, rgb, 255, tolerance))
            << std::hex << rgb << " shown as " << std::dec << pixel.r << "," << pixel.g << "," << pixel.b
            << "," << pixel.a;
    }

    IVideoTheoraManager* manager_ = GetModuleDescription();
    video_test::Device device_;
    video_test::TempFolder folder_;
    CVideoClip* clip_ = nullptr;
};

TEST_F(VideoClipTest, BadFilesOpenAsFalse) {
    std::string clip = Clip("good.ogv", Recipe(16, 16, 2), Solid(0x808080));
    std::ifstream in(clip, std::ios::binary);
    // The whole valid clip is read into memory so that its first 120 bytes can serve as a file
    // that starts correctly but ends before the Theora headers are complete.
    std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"empty", ""},
                 {"text", "this is not an Ogg stream\n"},
                 {"ogg without theora", video_test::OggWithoutTheora()},
                 {"headers cut short", good.substr(0, 120)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = folder_.Path(c.name);
        video_test::WriteFile(path, c.bytes);
        // A local clip is used because the fixture's Open demands success. After the failure the
        // clip must still answer with a size of zero and be destroyable.
        CVideoClip* clip = manager_->CreateClip();
        EXPECT_FALSE(manager_->OpenClip(clip, path.c_str()));
        EXPECT_EQ(manager_->GetWidth(clip), 0.0f);
        EXPECT_EQ(manager_->GetHeight(clip), 0.0f);
        manager_->DestroyClip(clip);
        EXPECT_EQ(clip, nullptr);
    }
    CVideoClip* missing = manager_->CreateClip();
    EXPECT_FALSE(manager_->OpenClip(missing, folder_.Path("missing.ogv").c_str()));
    EXPECT_EQ(manager_->GetWidth(missing), 0.0f);
    manager_->DestroyClip(missing);
}

TEST_F(VideoClipTest, NullClipGivesNeutralResults) {
    EXPECT_EQ(GetModuleDescription(), manager_);
    // A named variable rather than a literal, since DestroyClip writes null back through its
    // argument.
    CVideoClip* none = nullptr;
    EXPECT_FALSE(manager_->OpenClip(none, "x.ogv"));
    EXPECT_EQ(manager_->GetScale(none), 1.0f);
    EXPECT_FALSE(manager_->IsFinished(none));
    EXPECT_EQ(manager_->GetDecodedFrame(none), 0);
    EXPECT_EQ(manager_->GetTexture(none), nullptr);
    EXPECT_EQ(manager_->CreateTextures(none), nullptr);
    EXPECT_EQ(manager_->GetWidth(none), 0.0f);
    // These calls return nothing to compare; the test passes if each of them comes back with a
    // null clip.
    manager_->Advance(none, 0.04f);
    manager_->Play(none);
    manager_->StartDecoding(none);
    manager_->Rewind(none);
    manager_->Stop(none);
    manager_->DestroyClip(none);
    EXPECT_EQ(manager_->LockTexture(nullptr, false, 0, 0, 0, 0), nullptr);
}

TEST_F(VideoClipTest, SideFilesSetTheClipValues) {
    std::string plain = Clip("plain.ogv", Recipe(16, 16, 1), Solid(0x808080));
    // With no side files the scale is 1 and the integer values are 0, which are the values a bad
    // side file falls back to below.
    Open(plain);
    EXPECT_EQ(manager_->GetScale(clip_), 1.0f);
    EXPECT_EQ(manager_->GetIntFrame(clip_), 0);
    EXPECT_EQ(manager_->GetTopCrop(clip_), 0);
    EXPECT_EQ(manager_->GetLeftCrop(clip_), 0);

    std::string clip = Clip("sided.ogv", Recipe(16, 16, 1), Solid(0x808080));
    // The suffix follows the full file name, extension included, as in sided.ogv_scale. The texts
    // cover white space around a number, words after it, a bare number and no number at all; the
    // last leaves the crop at 0.
    video_test::WriteFile(clip + "_scale", " 1.5\n");
    video_test::WriteFile(clip + "_int_frame", "12 frames");
    video_test::WriteFile(clip + "_top_crop", "7");
    video_test::WriteFile(clip + "_left_crop", "not a number");
    video_test::WriteFile(clip + "_step_coeff", "2.0");
    Open(clip);
    EXPECT_EQ(manager_->GetScale(clip_), 1.5f);
    EXPECT_EQ(manager_->GetIntFrame(clip_), 12);
    EXPECT_EQ(manager_->GetTopCrop(clip_), 7);
    EXPECT_EQ(manager_->GetLeftCrop(clip_), 0);
    // Twice the speed: 0.02 s of caller time is one frame at 25 fps.
    tools::TheoraClipRecipe recipe = Recipe(16, 16, 3);
    std::string fast = Clip("fast.ogv", recipe, Greys());
    video_test::WriteFile(fast + "_step_coeff", "2.0");
    Open(fast);
    StartPlaying();
    // All three frames are ready before the first step, so the counts depend on the clock and not
    // on decoding speed.
    WaitReady(3);
    for (int frame = 0; frame < 3; ++frame) {
        manager_->Advance(clip_, 0.02f);
        EXPECT_EQ(manager_->GetDecodedFrame(clip_), frame + 1);
    }
}

TEST_F(VideoClipTest, SolidColoursSurviveCodingAtAnOddSize) {
    for (uint32_t rgb : {0xC83214u, 0x20B040u, 0x2040D0u, 0x808080u, 0xF0F0F0u, 0x101010u}) {
        SCOPED_TRACE(testing::Message() << std::hex << rgb);
        // Theora codes whole 16-pixel blocks, so a 33x17 picture needs a 48x32 frame. The texture
        // must still have the picture's size, not the frame's.
        Open(Clip("solid.ogv", Recipe(33, 17, 1), Solid(rgb)));
        EXPECT_EQ(manager_->GetWidth(clip_), 33.0f);
        EXPECT_EQ(manager_->GetHeight(clip_), 17.0f);
        // There is no Play or Advance here: the first picture has to be available once
        // StartDecoding returns.
        manager_->StartDecoding(clip_);
        D3DSURFACE_DESC desc;
        ASSERT_EQ(manager_->GetTexture(clip_)->GetLevelDesc(0, &desc), D3D_OK);
        EXPECT_EQ(desc.Width, 33u);
        EXPECT_EQ(desc.Height, 17u);
        // The four corners and the centre; column 32 and row 16 fall in the last, partly used
        // blocks.
        for (auto [x, y] : {std::pair{0, 0}, {32, 0}, {16, 8}, {0, 16}, {32, 16}}) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            ExpectShowing(rgb, x, y);
        }
    }
}

TEST_F(VideoClipTest, PictureStartsAtItsOffset) {
    tools::TheoraClipRecipe recipe = Recipe(16, 10, 1);
    // The painter's coordinates start at the picture, not the coded frame. Were the offset
    // ignored, pixel (0, 0) would come from the green pad instead of the red half.
    recipe.picX = 8;
    recipe.picY = 6;
    recipe.padColour = 0x00FF00;
    Open(Clip("offset.ogv", recipe, [](int, int x, int) { return x < 8 ? 0xD02020u : 0x2020D0u; }));
    manager_->StartDecoding(clip_);
    // The picture shares coded blocks with the green pad, so its edges ring a little; the
    // test only has to tell red, blue and green apart.
    const int tolerance = 24;
    ExpectShowing(0xD02020, 0, 0, tolerance);
    ExpectShowing(0xD02020, 3, 9, tolerance);
    ExpectShowing(0x2020D0, 15, 0, tolerance);
    ExpectShowing(0x2020D0, 12, 9, tolerance);
}

TEST_F(VideoClipTest, AlphaClipBrightnessBecomesAlpha) {
    const int width = 32, height = 16;
    std::string clip = Clip("masked.ogv", Recipe(width, height, 1), Solid(0x808080));
    // The mask is found by its name, the clip's name plus _alpha, so it must be written before
    // Open. Its edge at column 16 is a block edge, which keeps every block flat, and columns 4 and
    // 28 lie well inside each half.
    Clip("masked.ogv_alpha", Recipe(width, height, 1),
         [](int, int x, int) { return x < 16 ? 0xFFFFFFu : 0u; });
    Open(clip);
    manager_->StartDecoding(clip_);
    EXPECT_NEAR(ReadPixel(manager_->GetTexture(clip_), 4, 8).a, 255, kColourTolerance);
    EXPECT_NEAR(ReadPixel(manager_->GetTexture(clip_), 28, 8).a, 0, kColourTolerance);

    const struct {
        const char* name;
        // The argument is a bare name: WriteClip joins it to the folder itself, while WriteFile
        // needs the joined path.
        std::function<void(const std::string&)> writeAlpha;
    } opaque[] = {
        {"alpha of another size",
         [&](const std::string& path) { video_test::WriteClip(folder_, path, Recipe(16, 16, 1), Solid(0)); }},
        {"alpha not a clip",
         [&](const std::string& path) { video_test::WriteFile(folder_.Path(path), "text"); }},
    };
    int n = 0;
    for (const auto& c : opaque) {
        SCOPED_TRACE(c.name);
        std::string name = "opaque" + std::to_string(n++) + ".ogv";
        std::string path = Clip(name, Recipe(width, height, 1), Solid(0x808080));
        c.writeAlpha(name + "_alpha");
        Open(path);
        manager_->StartDecoding(clip_);
        // The clip still opens and is fully opaque. The black 16x16 mask would have given 0 if it
        // had been used, and column 28 lies beyond its width. Exactly 255 is expected since this
        // alpha has not been through coding.
        EXPECT_EQ(ReadPixel(manager_->GetTexture(clip_), 28, 8).a, 255);
    }
}

TEST_F(VideoClipTest, GeneratedClipShowsThroughItsReveal) {
    const int width = 64, height = 48, frames = 3;
    tools::TheoraClipRecipe recipe = Recipe(width, height, frames);
    std::string path = Clip("menu.ogv", recipe, tools::PatternPainter("sunrise", width, height, frames));
    Clip("menu.ogv_alpha", recipe, tools::PatternPainter("reveal", width, height, frames));
    // An unknown pattern name gives an empty function, which compares equal to nullptr.
    EXPECT_EQ(tools::PatternPainter("no such pattern", width, height, frames), nullptr);
    Open(path);
    manager_->StartDecoding(clip_);
    // The reveal starts as a small soft ellipse: the centre shows, the corners do not.
    EXPECT_GT(ReadPixel(manager_->GetTexture(clip_), width / 2, height / 2).a, 190);
    EXPECT_LT(ReadPixel(manager_->GetTexture(clip_), 0, 0).a, 10);
}

TEST_F(VideoClipTest, OneNewFramePerFrameTimeStep) {
    // Long enough for a clock summed from float steps to drift off the frame boundaries.
    const int frames = 60;
    // Sixty steps of 0.04 s add up to 2.4 s. The count is checked as well as the grey, because the
    // greys repeat every five frames and a slip of five would not show in the colour.
    Open(Clip("steps.ogv", Recipe(16, 16, frames), Greys()));
    StartPlaying();
    ExpectShowing(FrameGrey(0));  // the first picture is there before the first step
    for (int frame = 0; frame < frames; ++frame) {
        SCOPED_TRACE(frame);
        WaitReady(1);
        // The first step counts picture 0, already on show, as frame 1; that is why the count is
        // one ahead of the grey's index.
        manager_->Advance(clip_, 0.04f);
        EXPECT_EQ(manager_->GetDecodedFrame(clip_), frame + 1);
        ExpectShowing(FrameGrey(frame));
    }
}

TEST_F(VideoClipTest, LongStepsShowAtMostOneFrameEach) {
    Open(Clip("long.ogv", Recipe(16, 16, 40), Greys()));
    StartPlaying();
    WaitReady(CVideoClip::kRingSize);
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(step);
        // A step of 0.2 s covers five frame times of 0.04 s, yet the count rises by one and the
        // next picture in order appears, so no picture is passed over here.
        manager_->Advance(clip_, 0.2f);
        EXPECT_EQ(manager_->GetDecodedFrame(clip_), step + 1);
        ExpectShowing(FrameGrey(step));
    }
}

TEST_F(VideoClipTest, ClipFarBehindItsClockSkipsToAKeyFrame) {
    tools::TheoraClipRecipe recipe = Recipe(16, 16, 120);
    // Frames between key frames build on earlier ones, so after dropping packets the decoder can
    // resume at a key frame only. A short interval keeps such a point close to wherever the clock
    // is.
    recipe.keyframeInterval = 8;
    Open(Clip("behind.ogv", recipe, Greys()));
    StartPlaying();
    WaitReady(CVideoClip::kRingSize);
    // Two long steps show two frames; the second frees a ring slot for the decoder, which
    // finds itself far behind and drops packets instead of decoding them.
    manager_->Advance(clip_, 2.0f);
    manager_->Advance(clip_, 2.0f);
    // Two steps of 2.0 s put the clock at 4.0 s, which is frame 100 of 120 at 25 fps. The count
    // has to pass 75, far beyond the two pictures shown; as Advance is not called again, the rise
    // must come from the decoder's own thread.
    const int clockFrame = 100, allowedLag = 25;
    WaitUntil([&] { return manager_->GetDecodedFrame(clip_) > clockFrame - allowedLag; });
}

TEST_F(VideoClipTest, LoopingClipNeverFinishes) {
    const int frames = 4;
    Open(Clip("loop.ogv", Recipe(16, 16, frames), Greys()));
    manager_->SetLoop(clip_, true);
    StartPlaying();
    // Twelve steps play the four frames three times: step 3 shows grey 150 and step 4 is back at
    // 30.
    for (int step = 0; step < 3 * frames; ++step) {
        SCOPED_TRACE(step);
        WaitReady(1);
        manager_->Advance(clip_, 0.04f);
        EXPECT_FALSE(manager_->IsFinished(clip_));
        ExpectShowing(FrameGrey(step % frames));
    }
}

TEST_F(VideoClipTest, LoopAskedAfterTheEndStartsTheClipOver) {
    const int frames = 3;
    Open(Clip("late_loop.ogv", Recipe(16, 16, frames), Greys()));
    StartPlaying();
    WaitReady(frames);
    for (int frame = 0; frame < frames; ++frame) {
        manager_->Advance(clip_, 0.04f);
    }
    // The end is waited for, not expected straight after the last step, since the threads take
    // part in reaching it.
    WaitUntil([&] { return manager_->IsFinished(clip_); });
    // Setting the loop is enough to leave the finished state; neither Rewind nor Play is called
    // before frame 0 returns.
    manager_->SetLoop(clip_, true);
    EXPECT_FALSE(manager_->IsFinished(clip_));
    WaitReady(1);
    manager_->Advance(clip_, 0.04f);
    ExpectShowing(FrameGrey(0));
}

TEST_F(VideoClipTest, KeepLastFrameDecidesWhatStaysAfterTheEnd) {
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "keep" : "drop");
        const int frames = 3;
        Open(Clip(keep ? "keep.ogv" : "drop.ogv", Recipe(16, 16, frames), Greys()));
        manager_->SetKeepLastFrame(clip_, keep);
        StartPlaying();
        WaitReady(frames);
        for (int frame = 0; frame < frames; ++frame) {
            manager_->Advance(clip_, 0.04f);
        }
        WaitUntil([&] { return manager_->IsFinished(clip_); });
        // This step comes after the end and is the one that keeps or drops the picture. When kept,
        // it is frame 2, grey 110.
        manager_->Advance(clip_, 0.04f);
        if (keep) {
            ExpectShowing(FrameGrey(frames - 1));
        } else {
            EXPECT_EQ(manager_->GetTexture(clip_), nullptr);
        }
    }
}

TEST_F(VideoClipTest, FinishedClipPlaysAgain) {
    const struct {
        const char* name;
        void (IVideoTheoraManager::*restart)(CVideoClip*);
    } cases[] = {{"rewind", &IVideoTheoraManager::Rewind},
                 {"start decoding", &IVideoTheoraManager::StartDecoding}};
    const int frames = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(Clip("again.ogv", Recipe(16, 16, frames), Greys()));
        // Round 0 plays the clip as opened and round 1 restarts it first. StartPlaying then calls
        // StartDecoding again, so a restart directly followed by another start must also work.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            if (round > 0) {
                (manager_->*c.restart)(clip_);
            }
            StartPlaying();
            WaitReady(frames);
            for (int frame = 0; frame < frames; ++frame) {
                manager_->Advance(clip_, 0.04f);
                // The count begins at 1 again in the second round instead of going on from 3.
                EXPECT_EQ(manager_->GetDecodedFrame(clip_), frame + 1);
                ExpectShowing(FrameGrey(frame));
            }
            WaitUntil([&] { return manager_->IsFinished(clip_); });
            manager_->Advance(clip_, 0.04f);
            EXPECT_EQ(manager_->GetTexture(clip_), nullptr);
        }
    }
}

TEST_F(VideoClipTest, ClosingWhileDecodingIsSafe) {
    std::string path = Clip("busy.ogv", Recipe(48, 32, 30), Greys());
    Clip("busy.ogv_alpha", Recipe(48, 32, 30), Greys());
    // Nothing waits for the decoder, so the clip is destroyed at varying points of its work. Round
    // 0 closes right after Play, later rounds make as many steps and rewinds as their number, and
    // even rounds loop.
    for (int round = 0; round < 10; ++round) {
        CVideoClip* clip = manager_->CreateClip();
        ASSERT_TRUE(manager_->OpenClip(clip, path.c_str()));
        manager_->SetLoop(clip, round % 2 == 0);
        manager_->StartDecoding(clip);
        manager_->Play(clip);
        for (int step = 0; step < round; ++step) {
            manager_->Advance(clip, 0.04f);
            manager_->Rewind(clip);
        }
        manager_->DestroyClip(clip);
        EXPECT_EQ(clip, nullptr);
    }
}

// A texture of a format the conversion does not write.
class OtherFormatTexture : public IDirect3DTexture9 {
public:
    OtherFormatTexture() : IDirect3DTexture9(4, 4, static_cast<D3DFORMAT>(28), 0, D3DPOOL_MANAGED) {}
};

TEST_F(VideoClipTest, LockTextureChecksFormatAndRectangle) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3DXCreateTexture(device_.get(), 8, 4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3D_OK);
    BYTE* whole = manager_->LockTexture(texture, false, 0, 0, 0, 0);
    ASSERT_NE(whole, nullptr);
    manager_->UnlockTexture(texture);
    // A rectangle of width 0 has no area, so the offset (3, 2) is ignored and the address is that
    // of the whole texture.
    EXPECT_EQ(manager_->LockTexture(texture, true, 3, 2, 0, 5), whole);
    manager_->UnlockTexture(texture);
    // Row 2, column 3 at four bytes a pixel: with a pitch of 32 this is byte 76.
    EXPECT_EQ(manager_->LockTexture(texture, false, 3, 2, 2, 1), whole + 2 * texture->Pitch() + 3 * 4);
    manager_->UnlockTexture(texture);
    texture->Release();

    IDirect3DTexture9* other = new OtherFormatTexture();
    // The refused lock leaves nothing to unlock. The discard variant does not check the format, so
    // its lock succeeds and needs its own unlock call.
    EXPECT_EQ(manager_->LockTexture(other, false, 0, 0, 0, 0), nullptr);
    EXPECT_NE(manager_->LockTextureDiscard(other, false, 0, 0, 0, 0), nullptr);
    manager_->UnlockTextureDiscard(other);
    other->Release();
}

}  // namespace
