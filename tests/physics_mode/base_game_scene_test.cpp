#include "physics_mode/base_game_scene.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "engine/hge.h"
#include "gui/button.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "mode_fixture.h"
#include "physics/globals.h"
#include "physics/manager_fixture.h"
#include "physics_mode/globals.h"
#include "physics_mode/physics_hooks.h"
#include "scenes/globals.h"
#include "scenes/menu_scene_fixture.h"
#include "scenes/physics_level_list.h"
#include "scenes/profile.h"
#include "scenes/scene_manager.h"
#include "services/camera.h"
#include "services/camera_view.h"
#include "services/media/scene_background.h"
#include "vfs/virtual_file_system.h"

namespace {

constexpr uint32_t kBrown = 0xFF804020;

// A 16 by 16 control at (x, y) whose looks are red but for blue in state 2.
std::string Control(const std::string& type, const std::string& name, int x, int y) {
    return "<ctrl><type>" + type + "</type><name>" + name + "</name><pos x=\"" + std::to_string(x) +
           "\" y=\"" + std::to_string(y) + "\"/><width>16</width><height>16</height><unique_name>" + name +
           "</unique_name><sprites><spt>red</spt><spt>red</spt><spt>blue</spt><spt>red</spt><spt>red</spt>"
           "</sprites></ctrl>";
}

std::string TextControl(const std::string& name) {
    return "<ctrl><type>Text</type><name>" + name + "</name><visible>0</visible></ctrl>";
}

// For as long as it lives, the file-system module serves the files as before, tells each
// file's name to the watcher before serving it, and says whether a resource pack is open.
class WatchedFileSystem final : public IVirtualFileSystem {
public:
    using Watcher = std::function<void(const std::string& fileName)>;
    explicit WatchedFileSystem(bool packActive, Watcher watcher = nullptr)
        : files_(g_vfs), packActive_(packActive), watcher_(std::move(watcher)) {
        g_vfs = this;
    }
    ~WatchedFileSystem() { g_vfs = files_; }
    WatchedFileSystem(const WatchedFileSystem&) = delete;
    WatchedFileSystem& operator=(const WatchedFileSystem&) = delete;
    char* ReadFile(const char* fileName, uint32_t* size) override {
        if (watcher_) {
            watcher_(fileName);
        }
        return files_->ReadFile(fileName, size);
    }
    void FreeFile(char** buffer) override { files_->FreeFile(buffer); }
    void Init() override {}
    bool IsPackActive() override { return packActive_; }
    void SetEnabled(bool) override {}

private:
    IVirtualFileSystem* files_;
    bool packActive_;
    Watcher watcher_;
};

class PhysicsSceneTest : public MenuSceneTest {
protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        InstallPhysicsModeHooks();
        Files()["buttons.xml"] = GuiFile("<ctrl><type>Text</type><name>ok</name><id>1</id></ctrl>");
        Files()["brown.png"] = Png(16, 16, kBrown);
        Files()[kLayerFile] = PhysicsLayer();
        UseMainResources(R"(Texture tex_black { filename = "black.png" }
            Sprite spt_black { texture = tex_black rect = 0,0,16,16 }
            Texture tex_brown { filename = "brown.png" }
            Sprite spt_brown { texture = tex_brown rect = 0,0,16,16 })");
        g_fadeSprite = g_resourceManager->GetSprite("spt_black");
    }

    // Layer 0 as the physics screen's file names it: the pause button below the overlay's corner,
    // the menu button beside it, the development texts and the settings dialog.
    static std::string PhysicsLayer() {
        return GuiFile(
            Control("Button", "ButtonPause", 0, 32) + Control("Button", "ButtonMenu", 40, 32) +
            Control("Button", "ButtonSettings", 80, 32) + TextControl("edit_mode") + TextControl("fps") +
            R"(<ctrl><class_name>CXDialog</class_name><type>Dialog</type><name>setting_dialog</name>
               <visible>0</visible><enable>0</enable><width>40</width><height>30</height>
               <ext_path>buttons.xml</ext_path><ok_id>1</ok_id><cancel_id>2</cancel_id></ctrl>)");
    }
    void TearDown() override {
        g_sceneManager.Release();
        g_currentPhysicsLevel = nullptr;
        g_levelList.levels.clear();
        MenuSceneTest::TearDown();
    }
    CBaseGameScene* Start() {
        auto* scene = dynamic_cast<CBaseGameScene*>(g_sceneManager.SetScene(kPhysicsLevel, true));
        EXPECT_NE(scene, nullptr);
        return scene;
    }
    // A falling box with the world running.
    static b2Body* DropBox() {
        g_physicsManager.paused = 0;
        const b2BoxDef box = ManagedWorld::Box(5.0f, 5.0f, 1.0f);
        return ManagedWorld::AddBody(0.0f, 500.0f, {&box});
    }
    static CBaseGui* Find(const char* name) { return g_guiManager.FindGui(kPhysicsLayer, name); }
    static std::wstring TextOf(const char* name) {
        auto* text = dynamic_cast<CText*>(Find(name));
        return text != nullptr ? text->text : L"";
    }
};

TEST_F(PhysicsSceneTest, KindTwoShowsItsLayerOverAPausedEmptyWorld) {
    CBaseGameScene* scene = nullptr;
    const std::vector<std::string> log = LogOf([&] { scene = Start(); });
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(g_guiManager.currentLayer, kPhysicsLayer);
    ASSERT_NE(g_physicsManager.mainWorld, nullptr);
    EXPECT_EQ(g_physicsManager.paused, 1);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
        return line.find("\"Data/Maps/World.xml\" did not load") != std::string::npos;
    }));

    auto* pause = dynamic_cast<CButton*>(Find("ButtonPause"));
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(pause->enable);
    Draw([] {
        g_sceneManager.RenderMiddle();
        g_guiManager.RenderLayer();
    });
    ExpectProbes({{8, 40, kBlue}, {48, 40, kRed}, {8, 8, kBackground}});
}

// The level's picture stands behind the world, at the screen's corner; without one the
// screen stays clear.
// The instruments load under the system's busy pointer, which is gone once the level is up.
TEST_F(PhysicsSceneTest, TheBusyPointerShowsWhileTheLevelLoads) {
    std::vector<bool> busyWhileLoading;
    WatchedFileSystem files(false, [&busyWhileLoading](const std::string& fileName) {
        if (fileName == "Data/Scripts/Objects/Instruments.xml") {
            busyWhileLoading.push_back(g_hge->System_GetState(HGE_BUSYCURSOR));
        }
    });
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(busyWhileLoading, std::vector<bool>{true});
    EXPECT_FALSE(g_hge->System_GetState(HGE_BUSYCURSOR));
}

TEST_F(PhysicsSceneTest, TheLevelsPictureIsDrawnBehindTheWorld) {
    ASSERT_NE(Start(), nullptr);
    Draw([] { g_sceneManager.RenderBack(); });
    ExpectProbes({{8, 8, kBackground}});
    g_sceneBackground.Set(g_resourceManager->GetSprite("spt_brown"), 0.0f, 0.0f, nullptr);
    Draw([] { g_sceneManager.RenderBack(); });
    ExpectProbes({{8, 8, kBrown}, {24, 8, kBackground}});
    g_sceneBackground.Set(nullptr, 0.0f, 0.0f, nullptr);
}

// Only a file that does not load goes unnoticed by the physics: a readable one leaves a
// world to step too.
TEST_F(PhysicsSceneTest, TheLevelHasAWorldWithOrWithoutTheWorldFile) {
    for (const bool withFile : {false, true}) {
        SCOPED_TRACE(withFile);
        if (withFile) {
            Files()["Data/Maps/World.xml"] = "<Scene/>";
        }
        ASSERT_NE(Start(), nullptr);
        EXPECT_NE(g_physicsManager.mainWorld, nullptr);
        g_sceneManager.Release();
        EXPECT_EQ(g_physicsManager.mainWorld, nullptr);
    }
}

TEST_F(PhysicsSceneTest, TheWorldStepsUntilAModalDialogOpens) {
    ASSERT_NE(Start(), nullptr);
    b2Body* box = DropBox();
    ASSERT_NE(box, nullptr);
    SceneFrames(4);
    const float fallen = box->m_position.y;
    EXPECT_LT(fallen, 500.0f);

    Find("ButtonSettings")->FireGuiEvent(kGuiClick);
    ASSERT_TRUE(Find("setting_dialog")->visible);
    SceneFrames(4);
    EXPECT_EQ(box->m_position.y, fallen);
}

// The world's gravity pulls toward -y, and the scene shows y pointing up: a falling body goes
// down the screen. Other scenes get the screen's axes back.
TEST_F(PhysicsSceneTest, BodiesFallDownTheScreen) {
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(GetCameraView(), CameraView::kGroundUp);
    b2Body* box = DropBox();
    const float startY = WorldToScreen({box->m_position.x, box->m_position.y}).y;
    SceneFrames(10);
    EXPECT_GT(WorldToScreen({box->m_position.x, box->m_position.y}).y, startY + 1.0f);
    g_sceneManager.Release();
    EXPECT_EQ(GetCameraView(), CameraView::kScreenAxes);
}

TEST_F(PhysicsSceneTest, TheMenuButtonAsksForTheMenuAndReleaseForgetsTheGroup) {
    g_physicsGroup = 4;
    g_physicsGroupLevel = 2;
    ASSERT_NE(Start(), nullptr);
    Find("ButtonMenu")->FireGuiEvent(kGuiClick);
    EXPECT_EQ(g_sceneManager.requestedKind, kMainMenu);
    EXPECT_EQ(g_sceneManager.state, CSceneManager::kRequested);
    g_sceneManager.Release();
    EXPECT_EQ(g_physicsGroup, -1);
    EXPECT_EQ(g_physicsGroupLevel, 0);
    EXPECT_EQ(g_physicsManager.mainWorld, nullptr);
}

// The body the editor links goes with its world: the scene entered again draws its first frame
// before its first update, which is when the editor would have let the body go.
TEST_F(PhysicsSceneTest, TheLinkedBodyGoesWithTheWorldWhenTheSceneIsEnteredAgain) {
    ASSERT_NE(Start(), nullptr);
    g_physicsRenderer.linkingBody = DropBox();
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(g_physicsRenderer.linkingBody, nullptr);
    Draw([] { g_sceneManager.RenderMiddle(); });
}

// While the controller replays a failed run of a level the world stands under the brown
// overlay, which fades in to 76.8 and out again at 500 a second once the replay has ended
// and the level has started again.
TEST_F(PhysicsSceneTest, AReplayedRunStandsUnderTheBrownOverlay) {
    AddPlayer(L"Ann").settings.playBack = 1;
    CBaseGameScene* scene = Start();
    ASSERT_NE(scene, nullptr);
    g_currentPhysicsLevel = &g_levelList.levels.emplace_back();
    g_currentPhysicsLevel->timeLeft = 100.0f;
    b2Body* box = DropBox();
    // Eight frames of replay at 400 snapshots a second.
    scene->controller.objectRecording.resize(200);
    scene->controller.rewindPosition = 200.0f;
    scene->controller.phase = CPhysicsGame::kRewind;
    SceneFrames(1);
    EXPECT_GT(scene->overlayAlpha, 0.0f);
    EXPECT_LT(scene->overlayAlpha, CBaseGameScene::kOverlayAlpha);
    SceneFrames(3);
    EXPECT_FLOAT_EQ(scene->overlayAlpha, CBaseGameScene::kOverlayAlpha);
    EXPECT_EQ(box->m_position.y, 500.0f);
    Draw([] { g_sceneManager.RenderMiddle(); });
    ExpectProbes({{8, 8, 0xFF26130A}, {24, 8, kBackground}});

    SceneFrames(8);
    EXPECT_EQ(scene->controller.phase, CPhysicsGame::kPlay);
    EXPECT_EQ(scene->overlayAlpha, 0.0f);
    box = DropBox();
    SceneFrames(2);
    EXPECT_LT(box->m_position.y, 500.0f) << "the world runs again";
}

// E switches the editing mode on its press, C clears the world on its release while editing,
// 1 and 2 put a mirror at (0, 300) and a "lazer" at (150, 400) on theirs and D turns
// the bodies' outlines on; all only without a resource pack, which also hides the mode and
// frame-rate texts.
class DevelopmentKeysTest : public PhysicsSceneTest {
protected:
    void SetUp() override {
        PhysicsSceneTest::SetUp();
        Files()["Data/Scripts/Objects/Instruments.xml"] =
            "<bodies><body>mirror.xml</body><body>lazer.xml</body></bodies>";
        for (const std::string name : {"mirror", "lazer"}) {
            Files()[name + ".xml"] =
                PhysicsModeTest::Body(name, PhysicsModeTest::Shapes(PhysicsModeTest::Square(0.0f, 0.0f)));
        }
        g_physicsDebugOutlines = false;
    }
    void TearDown() override {
        g_physicsDebugOutlines = false;
        PhysicsSceneTest::TearDown();
    }
    [[nodiscard]] std::string InputScript() const override {
        return "3 key E\n6 key C\n9 key 1\n11 key 2\n13 key D\n";
    }
    // Where the bodies of the template stand (the library's prototype not counted).
    static std::vector<b2Vec2> Placed(const std::string& type) {
        std::vector<b2Vec2> found;
        for (b2Body* body = g_physicsManager.mainWorld->m_bodyList; body != nullptr; body = body->m_next) {
            if (body->m_typeName == type && !body->m_prototype) {
                found.push_back(body->m_position);
            }
        }
        return found;
    }
};

TEST_F(DevelopmentKeysTest, WorkOnlyWithoutAPack) {
    CBaseGameScene* scene = Start();
    ASSERT_NE(scene, nullptr);
    b2Body* box = DropBox();
    SceneFrames(8);
    EXPECT_TRUE(scene->editingMode);
    EXPECT_FALSE(IsInBodyList(g_physicsManager.mainWorld, box));
    SceneFrames(8);
    EXPECT_EQ(TextOf("edit_mode"), L"Editing Mode( Change - E )");
    EXPECT_TRUE(Find("edit_mode")->visible);
    EXPECT_TRUE(Find("fps")->visible);
    EXPECT_EQ(TextOf("fps").rfind(L"FPS: ", 0), 0u);
    const struct {
        const char* type;
        b2Vec2 at;
    } quick[] = {{"mirror", {0.0f, 300.0f}}, {"lazer", {150.0f, 400.0f}}};
    for (const auto& q : quick) {
        SCOPED_TRACE(q.type);
        const std::vector<b2Vec2> placed = Placed(q.type);
        ASSERT_EQ(placed.size(), 1u) << "one body on the key's release";
        EXPECT_FLOAT_EQ(placed.front().x, q.at.x);
        EXPECT_FLOAT_EQ(placed.front().y, q.at.y);
    }
    EXPECT_TRUE(g_physicsDebugOutlines);
}

TEST_F(DevelopmentKeysTest, DoNothingWithAPack) {
    WatchedFileSystem pack(true);
    CBaseGameScene* scene = Start();
    ASSERT_NE(scene, nullptr);
    b2Body* box = DropBox();
    SceneFrames(16);
    EXPECT_FALSE(scene->editingMode);
    EXPECT_TRUE(IsInBodyList(g_physicsManager.mainWorld, box));
    EXPECT_FALSE(Find("edit_mode")->visible);
    EXPECT_FALSE(Find("fps")->visible);
    EXPECT_TRUE(Placed("mirror").empty());
    EXPECT_TRUE(Placed("lazer").empty());
    EXPECT_FALSE(g_physicsDebugOutlines);
    g_sceneManager.Release();
}

}  // namespace
