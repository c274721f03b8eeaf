/*
 * Runs the engine headless for a few frames and checks what its callbacks saw, drew and wrote. A
 * test hands its settings over as KELMORA_ environment variables, Run creates and starts the
 * engine, and System_Start returns once the loop has ended. In a frame RecordFrame appends the
 * input and timer readings to g_frames, then PaintFrame derives a colour from the length of that
 * list, so the two depend on that order. The EngineInterface tests need no loop: they take and
 * release engine references themselves.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "d3d/image_codec.h"
#include "engine/hge.h"
#include "os/os.h"
#include "os/single_instance.h"

namespace {

// What the frame callback saw in one frame.
struct FrameSeen {
    float x, y;
    int key, character, wheel;
    // Down and up are changes that show in one frame; held is the state and lasts while the button
    // or key stays down.
    bool leftDown, leftUp, leftHeld, aHeld;
    float delta, time;
};

// The callbacks take no arguments, so they reach the engine through this pointer. It is null
// between tests, which is how Run knows whether to create one.
HGE* g_hge = nullptr;
// Frame n is at index n - 1.
std::vector<FrameSeen> g_frames;

bool RecordFrame() {
    FrameSeen seen{};
    g_hge->Input_GetMousePos(&seen.x, &seen.y);
    seen.key = g_hge->Input_GetKey();
    seen.character = g_hge->Input_GetChar();
    seen.wheel = g_hge->Input_GetMouseWheel();
    seen.leftDown = g_hge->Input_KeyDown(HGEK_LBUTTON);
    seen.leftUp = g_hge->Input_KeyUp(HGEK_LBUTTON);
    seen.leftHeld = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    seen.aHeld = g_hge->Input_GetKeyState('A');
    seen.delta = g_hge->Timer_GetDelta();
    seen.time = g_hge->Timer_GetTime();
    g_frames.push_back(seen);
    // False keeps the loop going; the run ends through KELMORA_FRAMES or a quit in the script.
    return false;
}

// Each frame clears the screen to a colour made from its number.
bool PaintFrame() {
    g_hge->Gfx_BeginScene();
    // The current frame is already recorded, so frame 2 gives 0xFF000020, a blue of 0x20. From
    // frame 16 on the product spills into green (16 * 0x10 = 0x100), so blue alone identifies
    // frames up to 15.
    g_hge->Gfx_Clear(0xFF000000u | static_cast<uint32_t>(g_frames.size()) * 0x10);
    g_hge->Gfx_EndScene();
    return false;
}

class MainLoopTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (g_hge) {
            g_hge->System_Shutdown();
            g_hge->Release();
            g_hge = nullptr;
        }
        // A variable left set would steer the engine of the next test.
        for (const char* name : {"KELMORA_INPUT", "KELMORA_FRAMES", "KELMORA_FRAME_DT", "KELMORA_SNAPSHOTS",
                                 "KELMORA_FRAME_TIMES", "KELMORA_DRAW"}) {
            unsetenv(name);
        }
        g_frames.clear();
    }

    // Runs the engine headless for `frames` frames with the given environment.
    void Run(int frames, const std::vector<std::pair<const char*, std::string>>& environment) {
        setenv("KELMORA_HEADLESS", "1", 1);
        setenv("KELMORA_FRAMES", std::to_string(frames).c_str(), 1);
        for (const auto& [name, value] : environment) {
            setenv(name, value.c_str(), 1);
        }
        // Created after the variables are set, because the engine reads its settings when made. A
        // test that creates it earlier has to set what it needs beforehand.
        if (!g_hge) {
            g_hge = hgeCreate(HGE_VERSION);
        }
        g_hge->System_SetState(HGE_LOGFILE, logFolder_.c_str());
        g_hge->System_SetState(HGE_SCREENWIDTH, 8);
        g_hge->System_SetState(HGE_SCREENHEIGHT, 4);
        g_hge->System_SetState(HGE_USESOUND, false);
        g_hge->System_SetState(HGE_FRAMEFUNC, RecordFrame);
        g_hge->System_SetState(HGE_RENDERFUNC, PaintFrame);
        // A failed ASSERT leaves Run but not the calling test, so tests that index g_frames check
        // its size first.
        ASSERT_TRUE(g_hge->System_Initiate());
        ASSERT_TRUE(g_hge->System_Start());
    }

    // Passed on as HGE_LOGFILE; a test that reads the log changes it before calling Run.
    std::string logFolder_ = ::testing::TempDir();

    // The 8x4 screen saved in the file is one opaque colour of that blue.
    static void ExpectBlueScreen(const std::string& path, int blue, int tolerance) {
        std::ifstream file(path, std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        d3d::Image image;
        ASSERT_TRUE(d3d::DecodeImage(bytes.data(), bytes.size(), &image));
        EXPECT_EQ(image.width, 8);
        EXPECT_EQ(image.height, 4);
        // PaintFrame clears the screen to one colour, so the first pixel stands for the picture.
        // Its bytes run blue, green, red, alpha.
        const uint8_t* bgra = image.pixels.data();
        EXPECT_NEAR(bgra[0], blue, tolerance);
        EXPECT_NEAR(bgra[1], 0, tolerance);
        EXPECT_NEAR(bgra[2], 0, tolerance);
        EXPECT_EQ(bgra[3], 0xFF);
    }

    static std::string WriteFile(const std::string& name, const std::string& text) {
        const std::string path = ::testing::TempDir() + name;
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the engine opens the file.
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(MainLoopTest, InputScriptReachesKeysCharactersAndMouse) {
    // A line starts with its frame; +1 counts from the line before, so the click falls in frame 2.
    // The bytes C3 A9 are UTF-8 for 0xE9, which arrives in frame 5 and leaves z for frame 6. The
    // bogus line is passed over without stopping the later ones.
    const std::string script = WriteFile("input.txt",
                                         "# a click, a key and two typed characters\n"
                                         "1 move 10 20\n"
                                         "+1 click 30.5 40\n"
                                         "4 key A\n"
                                         "5 type \xC3\xA9z\n"
                                         "6 wheel -2\n"
                                         "6 bogus line\n"
                                         "8 key ENTER\n");
    Run(8, {{"KELMORA_INPUT", script}});
    ASSERT_EQ(g_frames.size(), 8u);
    const struct {
        int frame;
        float x, y;
        int key, character, wheel;
        bool leftDown, leftUp, leftHeld, aHeld;
    } expected[] = {
        {1, 10, 20, 0, 0, 0, false, false, false, false},
        {2, 30.5f, 40, HGEK_LBUTTON, 0, 0, true, false, true, false},
        {3, 30.5f, 40, 0, 0, 0, false, true, false, false},
        {4, 30.5f, 40, 'A', 0, 0, false, false, false, true},
        {5, 30.5f, 40, 0, 0xE9, 0, false, false, false, false},
        {6, 30.5f, 40, 0, 'z', -2, false, false, false, false},
        {7, 30.5f, 40, 0, 0, 0, false, false, false, false},
        {8, 30.5f, 40, HGEK_ENTER, HGEK_ENTER, 0, false, false, false, false},
    };
    for (const auto& want : expected) {
        SCOPED_TRACE(want.frame);
        const FrameSeen& seen = g_frames[want.frame - 1];
        // 10, 20, 30.5 and 40 have exact float forms, so no tolerance is needed.
        EXPECT_EQ(seen.x, want.x);
        EXPECT_EQ(seen.y, want.y);
        EXPECT_EQ(seen.key, want.key);
        EXPECT_EQ(seen.character, want.character);
        EXPECT_EQ(seen.wheel, want.wheel);
        EXPECT_EQ(seen.leftDown, want.leftDown);
        EXPECT_EQ(seen.leftUp, want.leftUp);
        EXPECT_EQ(seen.leftHeld, want.leftHeld);
        EXPECT_EQ(seen.aHeld, want.aHeld);
    }
}

// A tap shorter than a frame (down and up before the frame reads the keys) is held in that
// frame and let go in the next; pressed again at once it stays held.
TEST_F(MainLoopTest, AKeyTappedWithinOneFrameIsHeldForThatFrame) {
    const std::string script = WriteFile("tap.txt",
                                         "2 down LBUTTON\n2 up LBUTTON\n"
                                         "4 down A\n4 up A\n4 down A\n");
    Run(5, {{"KELMORA_INPUT", script}});
    using Buttons = std::array<bool, 4>;  // left down, left up, left held, A held
    std::vector<Buttons> seen;
    for (const FrameSeen& frame : g_frames) {
        seen.push_back({frame.leftDown, frame.leftUp, frame.leftHeld, frame.aHeld});
    }
    // One row per frame. The left button's release, scripted for frame 2, shows in frame 3, while
    // A's second press outlasts its release and keeps it held in frames 4 and 5.
    const std::vector<Buttons> expected = {{false, false, false, false},
                                           {true, false, true, false},
                                           {false, true, false, false},
                                           {false, false, false, true},
                                           {false, false, false, true}};
    // Comparing whole vectors checks the number of frames as well.
    EXPECT_EQ(seen, expected);
}

TEST_F(MainLoopTest, ScriptQuitAndSetMousePosAndSpeed) {
    const std::string script = WriteFile("quit.txt", "3 quit\n");
    // The limit of 100 lies far beyond the quit, so a count of 3 shows that the script ended the
    // run and that the quitting frame still reached its callback.
    Run(100, {{"KELMORA_INPUT", script}});
    EXPECT_EQ(g_frames.size(), 3u);
    g_hge->Input_SetMousePos(5, 6);
    float x = 0, y = 0;
    g_hge->Input_GetMousePos(&x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
}

TEST_F(MainLoopTest, HeadlessTimerAdvancesByTheFixedDelta) {
    Run(4, {{"KELMORA_FRAME_DT", "0.05"}});
    ASSERT_EQ(g_frames.size(), 4u);
    for (size_t i = 0; i < g_frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(g_frames[i].delta, 0.05f);
        // The time already includes the current frame's delta: frame 1 reads 0.05 and frame 4
        // reads 0.2. The tolerance allows for rounding as the deltas add up.
        EXPECT_NEAR(g_frames[i].time, 0.05f * (i + 1), 1e-5f);
    }
}

TEST_F(MainLoopTest, SnapshotsSaveTheScreenOfTheirFrames) {
    const std::string first = ::testing::TempDir() + "frame2.png";
    const std::string second = ::testing::TempDir() + "frame3.jpg";
    // Entries are frame:path, separated by commas. The malformed one in the middle must not cost
    // the one after it.
    Run(3, {{"KELMORA_SNAPSHOTS", "2:" + first + ",oops,3:" + second}});
    const struct {
        std::string file;
        int blue;
        int tolerance;  // JPEG is lossy
    } cases[] = {{first, 0x20, 0}, {second, 0x30, 2}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.file);
        ExpectBlueScreen(test.file, test.blue, test.tolerance);
    }
}

TEST_F(MainLoopTest, DrawingOnlySnapshotsLeavesTheOtherFramesUndrawn) {
    const std::string scheduled = ::testing::TempDir() + "drawn2.png";
    Run(4, {{"KELMORA_DRAW", "snapshots"}, {"KELMORA_SNAPSHOTS", "2:" + scheduled}});
    ExpectBlueScreen(scheduled, 0x20, 0);
    // Frames 3 and 4 were not drawn: the screen still holds frame 2.
    const std::string after = ::testing::TempDir() + "after4.png";
    // Had frame 4 been drawn, the blue here would be 0x40.
    g_hge->System_Snapshot(after.c_str());
    ExpectBlueScreen(after, 0x20, 0);
}

TEST_F(MainLoopTest, FrameTimesAreWrittenFromTheirFirstFrameOn) {
    const std::string path = ::testing::TempDir() + "frame_times.txt";
    Run(5, {{"KELMORA_FRAME_TIMES", "3:" + path}});
    std::ifstream file(path);
    std::vector<double> times;
    for (double microseconds = 0; file >> microseconds;) {
        times.push_back(microseconds);
    }
    // Frames 3, 4 and 5 of the five give one number each. The file is read while the engine still
    // exists, so it has to be complete when the loop ends.
    ASSERT_EQ(times.size(), 3u);
    for (double microseconds : times) {
        EXPECT_GT(microseconds, 0);
    }
}

TEST(EngineInterface, OneReferenceCountedObjectOfOneVersion) {
    // Asking for another version yields null and no reference to release.
    EXPECT_EQ(hgeCreate(0x170), nullptr);
    HGE* first = hgeCreate(HGE_VERSION);
    HGE* second = hgeCreate(HGE_VERSION);
    EXPECT_EQ(first, second);
    first->System_SetState(HGE_SCREENWIDTH, 640);
    first->Release();
    // The setting made through the first pointer survives its release, because the second
    // reference keeps the object alive.
    EXPECT_EQ(second->System_GetState(HGE_SCREENWIDTH), 640);
    second->Release();
}

TEST(EngineInterface, ReferencesComeAndGoOnSeveralThreads) {
    // Held until the threads have joined, so the count never falls to zero between their calls and
    // the engine stays the same object for the comparison below.
    HGE* held = hgeCreate(HGE_VERSION);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([held] {
            for (int i = 0; i < 500; ++i) {
                HGE* hge = hgeCreate(HGE_VERSION);
                EXPECT_EQ(hge, held);
                hge->Release();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    held->Release();
}

TEST(EngineInterface, RandomSequenceRepeatsForASeed) {
    HGE* hge = hgeCreate(HGE_VERSION);
    std::vector<int> runs[2];
    for (auto& run : runs) {
        hge->Random_Seed(7);
        for (int i = 0; i < 20; ++i) {
            // Both ends belong to the integer range, whereas the float range leaves out its upper
            // end.
            run.push_back(hge->Random_Int(-3, 3));
            EXPECT_GE(run.back(), -3);
            EXPECT_LE(run.back(), 3);
            const float f = hge->Random_Float(1.5f, 2.5f);
            EXPECT_TRUE(f >= 1.5f && f < 2.5f) << f;
        }
    }
    // Only the integers are compared; the floats drawn between them are checked for range.
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_EQ(hge->Random_Int(5, 5), 5);
    hge->Release();
}

// A later copy's request for the front reaches the running engine, which takes it up (and
// raises its window, when it has one) on its next frame.
TEST_F(MainLoopTest, ALaterCopysRequestForTheFrontReachesTheEngine) {
    // The process id keeps the folder apart from that of another test process, so the log searched
    // below is this run's own.
    logFolder_ = ::testing::TempDir() + "front_" + std::to_string(getpid());
    std::filesystem::create_directories(logFolder_);
    setenv("XDG_DATA_HOME", logFolder_.c_str(), 1);
    // The engine reads its settings when made: it has to run before the later copy asks.
    setenv("KELMORA_HEADLESS", "1", 1);
    setenv("KELMORA_FRAMES", "1", 1);
    g_hge = hgeCreate(HGE_VERSION);
    // Atomic because the callback may run on another thread while this one polls. Declared before
    // the instance, so it is destroyed after it and the captured reference stays valid.
    std::atomic<bool> asked{false};
    os::SingleInstance first;
    ASSERT_TRUE(first.Acquire("front", [&asked] {
        // The request comes before the flag, so once the wait below sees the flag, the engine's
        // next frame can find the request.
        os::RequestFront();
        asked = true;
    }));
    // The name is taken, so this second instance is refused, and its attempt is what triggers the
    // first one's callback.
    EXPECT_FALSE(os::SingleInstance().Acquire("front", {}));
    // The wait is bounded, so a request that never arrives fails the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!asked && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Cleared before the assertion, which would leave the test early and carry the variable into
    // later ones.
    unsetenv("XDG_DATA_HOME");
    ASSERT_TRUE(asked);
    // Run finds g_hge set and keeps that engine; one frame is enough to take up the request and
    // log it.
    Run(1, {});
    std::ifstream log(logFolder_ + "/kelmora.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Another copy of the game asked for the front"), std::string::npos) << text;
    std::filesystem::remove_all(logFolder_);
}

}  // namespace
