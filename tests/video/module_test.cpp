/*
 * Loads the video module through its exported description function and drives it through the
 * manager interface alone. One test plays a clip from opening to destruction; the other checks
 * where a warning goes. Both pass ProgramLog to the module, which collects lines in a vector
 * shared under a mutex.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "os/module.h"
#include "video/clip_files.h"
#include "video/interface/video_theora_manager.h"
#include "stderr_capture.h"

namespace {

// The clips' worker threads may log too.
std::mutex g_programLogLock;
std::vector<std::string> g_programLog;

void ProgramLog(const char* line) {
    std::lock_guard lock(g_programLogLock);
    g_programLog.emplace_back(line);
}

// The module as the program loads it. It stays loaded: its manager is never freed.
TEST(VideoModule, PlaysAClipThroughItsExport) {
    os::ModuleHandle module = os::LoadModule(KELMORA_VIDEO_MODULE);
    ASSERT_NE(module, nullptr);
    IVideoTheoraManager* manager = os::DescribeModule<GetVideoDescriptionFunc>(module, ProgramLog);
    ASSERT_NE(manager, nullptr);
    // Describing the module again has to give the same manager, not a second one.
    EXPECT_EQ(os::DescribeModule<GetVideoDescriptionFunc>(module, ProgramLog), manager);
    manager->Initialize();

    video_test::TempFolder folder;
    tools::TheoraClipRecipe recipe;
    recipe.width = 20;
    recipe.height = 12;
    recipe.quality = 63;
    std::string path =
        video_test::WriteClip(folder, "red.ogv", recipe, [](int, int, int) { return 0xC02020u; });
    video_test::Device device;
    manager->SetDevice(device.get());
    CVideoClip* clip = manager->CreateClip();
    ASSERT_TRUE(manager->OpenClip(clip, path.c_str()));
    EXPECT_EQ(manager->GetWidth(clip), 20.0f);
    manager->StartDecoding(clip);
    EXPECT_TRUE(video_test::Near(video_test::ReadPixel(manager->GetTexture(clip), 10, 6), 0xC02020, 255, 6));
    manager->Stop(clip);
    // Stop takes the texture away while the clip itself still exists; DestroyClip then also clears
    // the caller's pointer.
    EXPECT_EQ(manager->GetTexture(clip), nullptr);
    manager->DestroyClip(clip);
    EXPECT_EQ(clip, nullptr);
}

// The module's lines reach the program's log function, not a console.
TEST(VideoModule, LogsThroughTheProgramsLogFunction) {
    IVideoTheoraManager* manager =
        os::DescribeModule<GetVideoDescriptionFunc>(os::LoadModule(KELMORA_VIDEO_MODULE), ProgramLog);
    ASSERT_NE(manager, nullptr);
    video_test::TempFolder folder;
    tools::TheoraClipRecipe recipe;
    recipe.width = 16;
    recipe.height = 16;
    const std::string path =
        video_test::WriteClip(folder, "clip.ogv", recipe, [](int, int, int) { return 0x208020u; });
    // A scale file without a number must not stop the clip from opening; it costs one log line.
    std::ofstream(path + "_scale") << "wide";
    CVideoClip* clip = manager->CreateClip();
    StderrCapture stderrCapture;
    {
        // This scope gives the mutex back before OpenClip, because ProgramLog takes the same
        // non-recursive mutex and would block if called on this thread.
        std::lock_guard lock(g_programLogLock);
        g_programLog.clear();
    }
    EXPECT_TRUE(manager->OpenClip(clip, path.c_str()));
    EXPECT_EQ(stderrCapture.Take(), "");
    std::lock_guard lock(g_programLogLock);
    // Fatal on a mismatch, since the lines below index the first entry.
    ASSERT_EQ(g_programLog.size(), 1u);
    // Searching backwards from position 0 can match at the very start only, so this is a prefix
    // test.
    EXPECT_EQ(g_programLog[0].rfind("theora: ", 0), 0u) << g_programLog[0];
    EXPECT_NE(g_programLog[0].find("_scale: no number"), std::string::npos) << g_programLog[0];
    manager->DestroyClip(clip);
}

}  // namespace
