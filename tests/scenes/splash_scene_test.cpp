#include "scenes/splash_scene.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/engine/sprite.h"
#include "data/records/globals.h"
#include "menu_scene_fixture.h"
#include "scenes/intro_scene.h"
#include "scenes/profile_manager.h"
#include "scenes/scene_manager.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSplash = 3;

// The splash layer holds only its hidden skip button; the test runs in a folder of its own,
// where the pictures of "branding" are listed (their bytes are served from memory).
class SplashSceneTest : public MenuSceneTest {
protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        Files()[kSplashFile] =
            GuiFile(R"(<ctrl><type>Text</type><name>ButtonSkip</name><visible>0</visible><enable>0</enable></ctrl>)");
        oldFolder_ = fs::current_path();
        fs::create_directories(root_ / "game");
        fs::current_path(root_ / "game");
    }
    void TearDown() override {
        fs::current_path(oldFolder_);
        MenuSceneTest::TearDown();
    }
    // A file of the branding folder on disk; a picture also gets its bytes in memory.
    void AddBranding(const std::string& name, const std::string& bytes) {
        fs::create_directories("branding");
        std::ofstream("branding/" + name, std::ios::binary) << bytes;
        Files()["branding/" + name] = bytes;
    }
    CSplashScene* StartSplash() {
        return dynamic_cast<CSplashScene*>(g_sceneManager.SetScene(kSplash, true));
    }

    fs::path oldFolder_;
};

// A 4x4 picture fades in at 500 a second (9 frames of 1/16 s), holds about two seconds and
// fades out; a skip fades the item out from wherever its alpha is.
TEST_F(SplashSceneTest, ASkipFadesTheCurrentItemOutFromItsAlpha) {
    const struct {
        const char* when;
        int frames;
        int phase;
    } cases[] = {{"fading in", 4, CSplashScene::kFadingIn}, {"holding", 20, CSplashScene::kHolding}};
    AddBranding("studio.png", Png(4, 4, 0xFFFF0000));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        CSplashScene* splash = StartSplash();
        ASSERT_NE(splash, nullptr);
        SceneFrames(c.frames);
        ASSERT_EQ(splash->state, CSplashScene::kLogoImage);
        ASSERT_EQ(splash->phase, c.phase);
        const float alpha = splash->alpha;
        EXPECT_FALSE(splash->CanEscapeToMenu()) << "Escape never leaves the splash by itself";
        EXPECT_EQ(splash->phase, CSplashScene::kFadingOut);
        EXPECT_EQ(splash->alpha, alpha);
        SceneFrames(1);
        EXPECT_LT(splash->alpha, alpha);
        SceneFrames(static_cast<int>(alpha / 31.25f) + 1);
        EXPECT_NE(splash->state, CSplashScene::kLogoImage) << "the picture is over";
        EXPECT_EQ(g_sceneManager.scene.get(), splash) << "still the splash";
    }
}

// Without pictures or clips the splash still runs its items' fades and ends in the menu, or
// in the intro on a game's first run when it plays the intro, which opens the menu at once.
TEST_F(SplashSceneTest, TheSplashEndsInTheMenuOrOnAFirstRunInTheIntro) {
    const struct {
        bool playLogo;
        bool firstRun;
        std::vector<int> kinds;
    } cases[] = {{false, false, {3, 1}}, {true, false, {3, 1}}, {false, true, {3, 1}}, {true, true, {3, 6, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.playLogo << c.firstRun);
        g_gameParams.play_logo = c.playLogo;
        g_firstRun = c.firstRun;
        ASSERT_NE(StartSplash(), nullptr);
        std::vector<int> kinds = {g_sceneManager.kind};
        for (int frame = 0; frame < 80; ++frame) {
            SceneFrames(1);
            if (kinds.back() != g_sceneManager.kind) {
                kinds.push_back(g_sceneManager.kind);
            }
        }
        EXPECT_EQ(kinds, c.kinds);
        g_sceneManager.Release();
    }
}

// Directory order differs between file systems: the folder is read by name. What is no
// picture is skipped with a line naming it; the logo clip beside the pictures quietly. The
// clip opens only once the picture has faded out.
TEST_F(SplashSceneTest, TheBrandingFolderIsReadByNameAndSkipsWhatIsNoPicture) {
    AddBranding("b_wide.png", Png(8, 2));
    AddBranding("a_small.png", Png(2, 2));
    AddBranding("notes.txt", "no picture");
    AddBranding("logo.ogv", "a clip");
    fs::create_directories("branding/folder.png");
    std::vector<std::string> log = LogOf([&] { ASSERT_NE(StartSplash(), nullptr); });
    const auto* splash = dynamic_cast<CSplashScene*>(g_sceneManager.scene.get());
    ASSERT_EQ(splash->images.size(), 2u);
    EXPECT_EQ(splash->images[0].sprite->GetWidth(), 2.0f);
    EXPECT_EQ(splash->images[1].sprite->GetWidth(), 8.0f);
    const auto names = [&](const char* text) {
        return std::count_if(log.begin(), log.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    };
    EXPECT_GE(names("branding/notes.txt"), 1);
    EXPECT_EQ(names("Splash: branding/logo.ogv"), 0) << "the clip is no picture to report";
    EXPECT_EQ(names("Splash: the clip branding/logo.ogv"), 0) << "not opened before its turn";
    log = LogOf([&] {
        for (int frame = 0; frame < 200 && splash->state <= CSplashScene::kLogoImage; ++frame) {
            SceneFrames(1);
        }
    });
    EXPECT_EQ(names("Splash: the clip branding/logo.ogv"), 1) << "without the video module it cannot open";
}

// The picture is stretched over the screen's width; black covers what has not faded in.
TEST_F(SplashSceneTest, ThePictureShowsThroughTheBlackAsItFadesIn) {
    AddBranding("studio.png", Png(4, 4, 0xFFFF0000));
    CSplashScene* splash = StartSplash();
    ASSERT_NE(splash, nullptr);
    const auto drawSplash = [&] {
        splash->RenderMiddle();
        splash->RenderFront();
    };
    SceneFrames(1);
    Draw(drawSplash);
    ExpectProbes({{10, 10, 0xFF000000}, {120, 120, 0xFF000000}});
    SceneFrames(10);
    ASSERT_EQ(splash->phase, CSplashScene::kHolding);
    Draw(drawSplash);
    ExpectProbes({{10, 10, 0xFFFF0000}, {120, 120, 0xFFFF0000}});
}

// The button goes down on the first frame, before the picture shows, and is held; only a
// new press skips.
class SplashClickTest : public SplashSceneTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return "1 down LBUTTON\n+20 up LBUTTON\n+5 click 5 5\n";
    }
};

TEST_F(SplashClickTest, OnlyANewPressSkips) {
    AddBranding("studio.png", Png(4, 4, 0xFFFF0000));
    CSplashScene* splash = StartSplash();
    ASSERT_NE(splash, nullptr);
    SceneFrames(21);
    EXPECT_EQ(splash->phase, CSplashScene::kHolding) << "the press held since the start skips nothing";
    SceneFrames(5);
    EXPECT_EQ(splash->phase, CSplashScene::kFadingOut);
    EXPECT_LT(splash->alpha, 255.0f);
}

TEST_F(SplashSceneTest, TheIntroOpensTheMenuOnceOnItsFirstDrawnFrame) {
    auto* intro = dynamic_cast<CIntroScene*>(g_sceneManager.SetScene(6, true));
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(g_sceneManager.state, CSceneManager::kRunning);
    intro->RenderFront();
    EXPECT_TRUE(intro->finished);
    EXPECT_EQ(g_sceneManager.requestedKind, 1);
    EXPECT_EQ(g_sceneManager.state, CSceneManager::kRequested);
    g_sceneManager.state = CSceneManager::kRunning;
    intro->RenderFront();
    intro->Release();
    EXPECT_EQ(g_sceneManager.state, CSceneManager::kRunning) << "asked once";
}

}  // namespace
