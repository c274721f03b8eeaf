#include <gtest/gtest.h>

#include "os/os.h"
#include "video/clip_files.h"
#include "video/video_theora_manager.h"

namespace {

// The module as the program loads it. It stays loaded: its manager is never freed.
TEST(VideoModule, PlaysAClipThroughItsExport) {
    os::ModuleHandle module = os::LoadModule(KELMORA_VIDEO_MODULE);
    ASSERT_NE(module, nullptr);
    auto describe =
        reinterpret_cast<GetModuleDescriptionFunc>(os::FindModuleSymbol(module, "GetModuleDescription"));
    ASSERT_NE(describe, nullptr);
    IVideoTheoraManager* manager = describe();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(describe(), manager);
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
    EXPECT_EQ(manager->GetTexture(clip), nullptr);
    manager->DestroyClip(clip);
    EXPECT_EQ(clip, nullptr);
}

}  // namespace
