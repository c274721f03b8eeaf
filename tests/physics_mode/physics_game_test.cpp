#include "physics_mode/physics_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/engine/number_format.h"
#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "dialogs/dialog_classes.h"
#include "dialogs/level_end_dialog.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "gui/text.h"
#include "mode_fixture.h"
#include "physics/dynamics/body.h"
#include "physics/dynamics/world.h"
#include "physics/globals.h"
#include "physics/joints/joint.h"
#include "physics/manager_fixture.h"
#include "physics/physics_manager.h"
#include "physics_mode/ability.h"
#include "physics_mode/base_game_scene.h"
#include "physics_mode/entity.h"
#include "physics_mode/globals.h"
#include "physics_mode/level_scoring.h"
#include "physics_mode/mechanism_abilities.h"
#include "physics_mode/object_library.h"
#include "physics_mode/physics_hooks.h"
#include "sample_level_fixture.h"
#include "scenes/globals.h"
#include "scenes/menu_scene_fixture.h"
#include "scenes/physics_level_list.h"
#include "scenes/profile.h"
#include "services/media/scene_background.h"
#include "scenes/profile_folder.h"
#include "scenes/scene_manager.h"
#include "scenes/wide_text.h"
#include "services/camera.h"
#include "services/media/particle_system_cache.h"
#include "services/translator.h"
#include "stderr_capture.h"

namespace {

namespace fs = std::filesystem;

constexpr float kBoxMass = 1.0f;

std::string Button(const std::string& name, bool toggle = false) {
    return "<ctrl><type>Button</type><name>" + name + "</name><unique_name>" + name +
           "</unique_name><width>8</width><height>8</height><pos x=\"120\" y=\"120\"/>" +
           (toggle ? "<subsubtype>pressed</subsubtype>" : "") +
           "<sprites><spt>red</spt><spt>red</spt><spt>red</spt><spt>red</spt><spt>red</spt></sprites></ctrl>";
}

std::string Text(const std::string& name) {
    return "<ctrl><type>Text</type><name>" + name + "</name><width>8</width><height>8</height></ctrl>";
}

std::string Dialog(const std::string& className, const std::string& name, const std::string& file) {
    return "<ctrl><class_name>" + className + "</class_name><type>Dialog</type><name>" + name +
           "</name><visible>0</visible><enable>0</enable><width>20</width><height>20</height><ext_path>" +
           file + "</ext_path><ok_id>1</ok_id><cancel_id>2</cancel_id></ctrl>";
}

// A level scene: its bodies, the box stock and the world goal.
std::string Scene(const std::string& bodies, int count, int boxes, const std::string& goal = "") {
    return R"(<Scene><Space><w_width>1</w_width><w_height>1</w_height><sky_part>1</sky_part><gnd_part>0</gnd_part>
        <scale>1</scale><origin x="0" y="0"/></Space><Physics><Worlds size="1"><world><allow_sleep>0</allow_sleep>
        <gravity x="0" y="-981"/><worldAABB><min x="0" y="0"/><max x="0" y="0"/></worldAABB>
        <id_generic_gnd>00000000</id_generic_gnd><id_original_gnd>00000000</id_original_gnd><Bodies size=")" +
           std::to_string(count) + "\">" + bodies + "</Bodies><Joints size=\"0\"/>" + goal +
           R"(</world></Worlds></Physics><Quest_Pos x="0" y="0"/><Instruments size="1"><instrument><Name>box</Name>
        <Count>)" +
           std::to_string(boxes) + "</Count></instrument></Instruments></Scene>";
}

// The body description with a name, which comes right after the type name.
std::string Named(const std::string& body, const std::string& name) {
    std::string named = body;
    named.insert(named.find("</type_name>") + std::string("</type_name>").size(),
                 "<name>" + name + "</name>");
    return named;
}

// A static plate named "plate" at (x, y) with the events given.
std::string Plate(float x, float y, const std::string& events, int count = 1) {
    return Named(PhysicsModeTest::Body("plate",
                                       "<entity><body_events size=\"" + std::to_string(count) + "\">" +
                                           events + "</body_events></entity>" +
                                           PhysicsModeTest::Shapes(PhysicsModeTest::Square(x, y)),
                                       7, x, y),
                 "plate");
}

std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Event(int type, float radius, const std::string& partner = "") {
    return "<event><type>" + std::to_string(type) + "</type><radius>" + std::to_string(radius) +
           "</radius><iniciator_name>" + partner + "</iniciator_name></event>";
}

// The physics screen with the controller's controls, a dynamic box instrument and levels
// whose scenes the tests give.
class PhysicsGameTest : public MenuSceneTest {
protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        InstallPhysicsModeHooks();
        RegisterDialogClasses();
        SharedInputState();
        Files()["ok.xml"] = GuiFile("<ctrl><type>Button</type><name>button_ok</name><id>1</id></ctrl>");
        Files()["help.xml"] =
            GuiFile(Text("rich_text") + Text("rich_text_level") + Button("button_promting") +
                    "<ctrl><type>BackGround</type><name>BackHelp</name></ctrl>");
        Files()[kLayerFile] =
            GuiFile(Button("ButtonGo") + Button("ButtonStop") + Button("ButtonPause", true) +
                    Button("ButtonRefresh") + Button("ButtonHelp") + Text("score") + Text("left_time") +
                    Text("level") + Dialog("CLevelEndDialog", "exit_splash", "ok.xml") +
                    Dialog("CXDialog", "help_dialog", "help.xml"));
        Files()["Data/Scripts/Objects/Instruments.res"] =
            R"(Texture tex_box { filename = "red.png" } Sprite spt_box { texture = tex_box rect = 0,0,16,16 hotspot = 8,8 })";
        Files()["Data/Scripts/Objects/Instruments.xml"] = "<bodies><body>box.xml</body></bodies>";
        Files()["box.xml"] =
            Named(PhysicsModeTest::Body("box",
                                        "<entity><body_sprite>spt_box</body_sprite></entity>" +
                                            PhysicsModeTest::Shapes(PhysicsModeTest::Square(0, 0)),
                                        0, 0, 0, kBoxMass),
                  "box");
        Files()["level.res"] = "";
    }
    void TearDown() override {
        g_sceneManager.Release();
        g_levelList.levels.clear();
        g_currentPhysicsLevel = nullptr;
        g_physicsGroup = -1;
        g_chosenPhysicsLevel = nullptr;
        g_levelProgress.Reset();
        MenuSceneTest::TearDown();
    }

    // A level that is not a group level, of the scene text and the time limit.
    static CPhysicsLevel& AddLevel(const std::string& scene, float timeLimit = 100.0f) {
        const std::string path = "level" + std::to_string(g_levelList.levels.size()) + ".xml";
        Files()[path] = scene;
        CPhysicsLevel& level = g_levelList.levels.emplace_back();
        level.name = path;
        level.title = "Level " + std::to_string(g_levelList.levels.size());
        level.resourceScript = "level.res";
        level.timeLimit = timeLimit;
        return level;
    }
    CPhysicsGame& Start() {
        scene_ = dynamic_cast<CBaseGameScene*>(g_sceneManager.SetScene(kPhysicsLevel, true));
        EXPECT_NE(scene_, nullptr);
        CloseHelp();
        return scene_->controller;
    }
    static void CloseHelp() {
        if (auto* help = dynamic_cast<CXDialog*>(Find("help_dialog")); help != nullptr && help->enable) {
            help->Close(1);
        }
    }
    static CBaseGui* Find(const char* name) { return g_guiManager.FindGui(kPhysicsLayer, name); }
    static std::wstring TextOf(const char* name) {
        auto* text = dynamic_cast<CText*>(Find(name));
        return text != nullptr ? text->text : L"";
    }
    static void Click(const char* name) { Find(name)->FireGuiEvent(kGuiClick); }
    // The placed boxes (the library's display body not counted).
    static std::vector<b2Body*> Boxes() {
        std::vector<b2Body*> found;
        for (b2Body* body = g_physicsManager.mainWorld->m_bodyList; body != nullptr; body = body->m_next) {
            if (body->m_typeName == "box" && !body->m_prototype) {
                found.push_back(body);
            }
        }
        return found;
    }
    // A box placed as the editor places it: out of the stock.
    static b2Body* PlaceBox(float x, float y) {
        --g_physObjectLibrary->FindTemplate("box")->instrumentCount;
        return g_physObjectLibrary->CreateBodyByName("box", x, y, true, false);
    }

    CBaseGameScene* scene_ = nullptr;
};

// The player's box at (0, 300) falls toward the plate at (0, 0) whose reach circle of 40
// wants it; the level is won when it lands.
const std::string kReachScene = Scene(Plate(0, 0, Event(CPhysicsGame::kReach, 40, "box")), 1, 1);

TEST_F(PhysicsGameTest, GoSavesThePlacementAndStopReplaysTheRunThenReloadsIt) {
    AddPlayer(L"Ann").settings.playBack = 1;
    AddLevel(kReachScene);
    CPhysicsGame& game = Start();
    ASSERT_EQ(g_currentPhysicsLevel, &g_levelList.levels.front());
    EXPECT_EQ(g_physicsManager.paused, 1);
    EXPECT_TRUE(Find("ButtonGo")->visible);
    EXPECT_FALSE(Find("ButtonStop")->visible);
    PlaceBox(0.0f, 300.0f);

    // The world has its ground from its making, so the save shows no "Error" box.
    StderrCapture stderrCapture;
    Click("ButtonGo");
    EXPECT_EQ(stderrCapture.Take().find("[Error]"), std::string::npos);
    EXPECT_EQ(g_physicsManager.paused, 0);
    EXPECT_EQ(game.running, 1);
    EXPECT_FALSE(Find("ButtonGo")->visible);
    EXPECT_TRUE(Find("ButtonStop")->visible);
    const std::string saved = ReadText(CPhysicsGame::SavedPlacementPath());
    EXPECT_NE(saved.find("<type_name>box</type_name>"), std::string::npos)
        << "the placement, in the user data";
    EXPECT_NE(saved.find("<Count>0</Count>"), std::string::npos) << "with the stock left";

    SceneFrames(5);
    EXPECT_LT(Boxes().front()->m_position.y, 300.0f) << "the box falls";
    const size_t recorded = game.objectRecording.size();
    EXPECT_EQ(recorded, 1u) << "every third frame of the run";

    Click("ButtonStop");
    EXPECT_EQ(game.phase, CPhysicsGame::kRewind);
    EXPECT_TRUE(Boxes().empty()) << "the world goes while the run is replayed";
    EXPECT_FLOAT_EQ(game.rewindPosition, static_cast<float>(recorded));
    SceneFrames(1);
    EXPECT_EQ(game.phase, CPhysicsGame::kPlay) << "one snapshot is replayed within a frame";
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_FLOAT_EQ(Boxes().front()->m_position.y, 300.0f) << "the placement saved at Go";
    EXPECT_EQ(g_physObjectLibrary->FindTemplate("box")->instrumentCount, 0);
    EXPECT_EQ(g_physicsManager.paused, 1);
    EXPECT_TRUE(Find("ButtonGo")->visible);
}

// The box lands in the plate's circle: the score counts up, and half a second later the
// level-end dialog shows the level's points and bonus. Its OK moves on to the next level.
TEST_F(PhysicsGameTest, AWonRunCountsItsPointsAndOpensTheLevelEndDialog) {
    CProfile& player = AddPlayer(L"Ann");
    player.totalScore = 1000;
    AddLevel(Scene(Plate(0, 0, Event(CPhysicsGame::kReach, 40, "box")), 1, 2));
    CPhysicsLevel& second = AddLevel(Scene(Plate(0, 0, Event(CPhysicsGame::kReach, 40, "box")), 1, 3));
    CPhysicsGame& game = Start();
    PlaceBox(0.0f, 100.0f);
    Click("ButtonGo");
    for (int frame = 0; frame < 40 && game.phase == CPhysicsGame::kPlay; ++frame) {
        SceneFrames(1);
    }
    ASSERT_EQ(game.phase, CPhysicsGame::kCountScore);
    const int bonus = CLevelProgress::ScoreFor(CLevelProgress::kLevelBonus, g_currentPhysicsLevel);
    EXPECT_EQ(g_levelProgress.counter, bonus);
    SceneFrames(2);
    EXPECT_EQ(game.displayedScore, static_cast<float>(bonus));
    EXPECT_EQ(TextOf("score"), g_translator.Translate("Score") + L": " + FormatThousands(1000 + bonus));

    auto* splash = dynamic_cast<CLevelEndDialog*>(Find("exit_splash"));
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(splash->enable);
    SceneFrames(10);
    EXPECT_TRUE(splash->enable);
    EXPECT_EQ(splash->score, LevelPoints(0));
    EXPECT_EQ(splash->bonus, bonus);

    splash->Close(1);
    EXPECT_EQ(g_currentPhysicsLevel, &second);
    EXPECT_EQ(g_physObjectLibrary->FindTemplate("box")->instrumentCount, 3);
    EXPECT_EQ(player.totalScore, 1000 + LevelPoints(0) + bonus) << "hidden-object play keeps the points";
    EXPECT_EQ(game.phase, CPhysicsGame::kPlay);
}

TEST_F(PhysicsGameTest, AfterTheLastLevelTheMenuIsAsked) {
    AddLevel(kReachScene);
    CPhysicsGame& game = Start();
    game.success = 1;
    game.EndLevel();
    ASSERT_TRUE(Find("exit_splash")->enable);
    dynamic_cast<CXDialog*>(Find("exit_splash"))->Close(1);
    EXPECT_EQ(g_sceneManager.requestedKind, kMainMenu);
    EXPECT_EQ(g_sceneManager.state, CSceneManager::kRequested);
}

// Without the play-back option a failed run restarts at once from the saved placement; a
// level without conditions fails as soon as it runs.
TEST_F(PhysicsGameTest, AFailedRunRestartsFromThePlacement) {
    AddPlayer(L"Ann");
    AddLevel(Scene("", 0, 1));
    CPhysicsGame& game = Start();
    PlaceBox(50.0f, 300.0f);
    Click("ButtonGo");
    SceneFrames(1);
    EXPECT_EQ(game.phase, CPhysicsGame::kFinish);
    SceneFrames(8);
    EXPECT_EQ(game.phase, CPhysicsGame::kRewind) << "half a second later";
    SceneFrames(1);
    EXPECT_EQ(game.phase, CPhysicsGame::kPlay);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_FLOAT_EQ(Boxes().front()->m_position.y, 300.0f);
    EXPECT_FALSE(Find("ButtonPause")->enable) << "its press would run the placement without Go";
}

// The library's display bodies are no part of a level: a template's event makes no condition
// or help arrow of theirs, and a run records only the placed body.
TEST_F(PhysicsGameTest, TheLibrarysDisplayBodiesAreNoPartOfTheLevel) {
    std::string box = Files()["box.xml"];
    box.insert(box.find("<entity>") + std::string("<entity>").size(),
               "<body_events size=\"1\">" + Event(CPhysicsGame::kTarget, 0) + "</body_events>");
    Files()["box.xml"] = box;
    AddLevel(Scene("", 0, 1));
    CPhysicsGame& game = Start();
    EXPECT_TRUE(game.conditions.empty());
    EXPECT_TRUE(game.arrowPoints.empty());
    PlaceBox(50.0f, 300.0f);
    Click("ButtonGo");
    ASSERT_EQ(game.phase, CPhysicsGame::kPlay);
    game.conditions[CPhysicsGame::kSurvive].records.push_back({CPhysicsGame::kSurvive, 0, 0, 0, "", Boxes().front()});
    SceneFrames(3);
    ASSERT_EQ(game.objectRecording.size(), 1u);
    ASSERT_EQ(game.objectRecording.front().size(), 1u);
    EXPECT_FLOAT_EQ(game.objectRecording.front().front().x, 50.0f);
}

// Go without a level runs the world, but records and judges nothing.
// A pause holds the whole recording, whichever of the three frames it came in: the renderer's
// frames go on matching the bodies' snapshots (one ahead at most, a frame being drawn before
// its snapshot is taken), so the replay draws each run's drawings on its own bodies.
TEST_F(PhysicsGameTest, APausedRunRecordsNothing) {
    AddLevel(kReachScene);
    CPhysicsGame& game = Start();
    PlaceBox(0.0f, 300.0f);
    Click("ButtonGo");
    for (int pause = 0; pause < 3; ++pause) {
        SCOPED_TRACE(pause);
        SceneFrames(1);
        Click("ButtonPause");
        const size_t snapshots = game.objectRecording.size();
        SceneFrames(10);
        EXPECT_EQ(game.objectRecording.size(), snapshots);
        EXPECT_LE(game.spriteRecording.size(), snapshots + 1);
        EXPECT_EQ(game.particleRecording.size(), game.spriteRecording.size());
        EXPECT_EQ(game.animationRecording.size(), game.spriteRecording.size());
        Find("ButtonPause")->FireGuiEvent(kGuiToggleOff);
    }
}

// A dialog open over a running world holds the recording as a pause does: the scene neither
// steps the world nor moves the counter meanwhile, so no renderer frame may be copied either.
TEST_F(PhysicsGameTest, AHelpDialogOverARunRecordsNothing) {
    AddLevel(kReachScene);
    CPhysicsGame& game = Start();
    PlaceBox(0.0f, 300.0f);
    Click("ButtonGo");
    for (int opened = 0; opened < 3; ++opened) {
        SCOPED_TRACE(opened);
        SceneFrames(1);
        Click("ButtonHelp");
        const size_t snapshots = game.objectRecording.size();
        SceneFrames(10);
        EXPECT_EQ(game.objectRecording.size(), snapshots);
        EXPECT_LE(game.spriteRecording.size(), snapshots + 1);
        CloseHelp();
        SceneFrames(3);
    }
}

// The editor is not updated while a level runs, so a pinion it was linking when Go was pressed
// stays the renderer's linking body: destroyed in the run, it is let go with its body.
TEST_F(PhysicsGameTest, ALinkingBodyDestroyedInARunIsLetGo) {
    AddLevel(kReachScene);
    Start();
    b2Body* box = PlaceBox(0.0f, 300.0f);
    g_physicsRenderer.linkingBody = box;
    Click("ButtonGo");
    SceneFrames(1);
    g_physicsManager.DestroyBodyLater(box);
    SceneFrames(2);
    EXPECT_EQ(g_physicsRenderer.linkingBody, nullptr);
}

TEST_F(PhysicsGameTest, WithoutALevelARunningWorldRecordsNothing) {
    CPhysicsGame& game = Start();
    ASSERT_EQ(g_currentPhysicsLevel, nullptr);
    Click("ButtonGo");
    SceneFrames(6);
    EXPECT_EQ(g_physicsManager.paused, 0);
    EXPECT_TRUE(game.objectRecording.empty());
}

// The replay holds the run's particle systems until it ends; then the cache lets them all go,
// so an ability made later where one of the run's stood gets a fresh system. A refresh lets
// them go as well.
TEST_F(PhysicsGameTest, TheReplaysEndFreesTheRunsParticleSystems) {
    Files()["data/Scripts/Particles/main.res"] = R"(Texture t { filename = "red.png" }
        Sprite s { texture = t rect = 0,0,8,8 }
        Particle flame { filename = "flame.psi" sprite = s })";
    Files()["flame.psi"] = std::string(128, '\0');
    g_particleSystemCache.Init();
    AddPlayer(L"Ann");
    AddLevel(Scene("", 0, 1));
    CPhysicsGame& game = Start();
    PlaceBox(50.0f, 300.0f);
    Click("ButtonGo");
    const int runAbility = 0;
    ASSERT_NE(g_particleSystemCache.Get("flame", &runAbility, 0, true), nullptr);
    SceneFrames(9);
    ASSERT_EQ(game.phase, CPhysicsGame::kRewind);
    EXPECT_EQ(g_particleSystemCache.systems.size(), 1u) << "kept for the replay";
    SceneFrames(1);
    ASSERT_EQ(game.phase, CPhysicsGame::kPlay);
    EXPECT_TRUE(g_particleSystemCache.systems.empty());

    ASSERT_NE(g_particleSystemCache.Get("flame", &runAbility, 0, true), nullptr);
    Click("ButtonRefresh");
    EXPECT_TRUE(g_particleSystemCache.systems.empty()) << "refreshed";
    g_particleSystemCache.Shutdown();
}

// A body a teleport was fading replays as faded as it was recorded; the display body keeps
// its own colour and takes the snapshot awake. A body whose sprite was resolved is drawn also on a display body without
// one (a blast's fragment gets its sprite when made, its template has none).
TEST_F(PhysicsGameTest, TheReplayDrawsABodyInItsRecordedLooks) {
    AddPlayer(L"Ann").settings.playBack = 1;
    AddLevel(kReachScene);
    CPhysicsGame& game = Start();
    const hgeVector corner = ScreenToWorld({40.0f, 40.0f});
    b2Body* box = PlaceBox(corner.x, corner.y);
    GetBodyEntity(box)->colour = 0x40FFFFFF;
    Click("ButtonGo");
    SceneFrames(3);
    ASSERT_EQ(game.objectRecording.size(), 1u);
    Click("ButtonStop");
    ASSERT_EQ(game.phase, CPhysicsGame::kRewind);
    game.rewindPosition = 0.0f;
    const TObjectSnapshot& recorded = game.objectRecording.front().front();
    const hgeVector at = WorldToScreen({recorded.x, recorded.y});
    b2Body* displayBody = g_physObjectLibrary->FindPrototype("box");
    CBodyEntity* display = GetBodyEntity(displayBody);
    for (const uint8_t displayResolved : {1, 0}) {
        SCOPED_TRACE(static_cast<int>(displayResolved));
        display->spritesResolved = displayResolved;
        displayBody->m_flags |= b2Body::e_sleepFlag;
        Draw([] { g_sceneManager.RenderMiddle(); });
        EXPECT_FALSE(displayBody->IsSleeping()) << "the display body takes a snapshot awake";
        ExpectProbes({{static_cast<int>(at.x), static_cast<int>(at.y), 0xFF400000}});
        EXPECT_EQ(display->colour, 0xFFFFFFFF);
        EXPECT_EQ(display->spritesResolved, displayResolved);
    }
}

// A level started outside the physics groups writes the profile's level state with the
// world printed into it (scrambled byte by byte).
TEST_F(PhysicsGameTest, TheLevelStateHoldsThePrintedWorld) {
    AddPlayer(L"Ann");
    AddLevel(kReachScene);
    Start();
    const std::optional<std::string> path = PlayerFile(L"Ann", ".level");
    ASSERT_TRUE(path.has_value());
    const std::string file = ReadText(*path);
    const std::string name = g_levelList.levels.front().GetName();
    const size_t dumpAt = 4 + 4 + name.size() + 4;
    ASSERT_GT(file.size(), dumpAt);
    EXPECT_EQ(file.substr(8, name.size()), name);
    std::string dump = file.substr(dumpAt);
    for (char& byte : dump) {
        byte = static_cast<char>(byte ^ 0xA5);
    }
    EXPECT_NE(dump.find("<Scene>"), std::string::npos) << dump.substr(0, 60);
    EXPECT_NE(dump.find("<type_name>plate</type_name>"), std::string::npos) << "the level's plate";
}

// A placement that cannot be written is never replaced by an older file: the restart then
// starts the level afresh, with its stock.
TEST_F(PhysicsGameTest, AnUnsavedPlacementRestartsTheLevelAfresh) {
    AddLevel(kReachScene);
    CPhysicsGame& game = Start();
    fs::create_directories(CPhysicsGame::SavedPlacementPath() + "/blocked");
    PlaceBox(0.0f, 300.0f);
    const std::vector<std::string> log = LogOf([] { Click("ButtonGo"); });
    EXPECT_FALSE(game.placementSaved);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
        return line.find("the placement could not be saved") != std::string::npos;
    }));
    Click("ButtonStop");
    SceneFrames(1);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(g_physObjectLibrary->FindTemplate("box")->instrumentCount, 1);
}

// Relax mode stops the clock, but not on a level whose body must survive: that one is won
// when its time runs out with the body still there.
TEST_F(PhysicsGameTest, RelaxModeStopsTheClockButNotForASurvivalLevel) {
    AddPlayer(L"Ann").settings.relaxMode = 1;
    AddLevel(Scene(Plate(0, 0, Event(CPhysicsGame::kDestroy, 0)), 1, 0), 1.5f);
    AddLevel(Scene(Plate(0, 0, Event(CPhysicsGame::kSurvive, 0)), 1, 0), 1.5f);
    CPhysicsGame& game = Start();
    Click("ButtonGo");
    SceneFrames(20);
    EXPECT_FLOAT_EQ(g_currentPhysicsLevel->timeLeft, 1.5f);
    EXPECT_EQ(game.phase, CPhysicsGame::kPlay);
    EXPECT_EQ(TextOf("left_time"), g_translator.Translate("Relax Mode"));
    EXPECT_NE(TextOf("left_time"), g_translator.Translate("Time") + L" " + FormatTime(1));

    game.StartLevel(&g_levelList.levels[1], false, false, false);
    EXPECT_EQ(TextOf("left_time"), g_translator.Translate("Time") + L" " + FormatTime(1));
    Click("ButtonGo");
    SceneFrames(4);
    EXPECT_FLOAT_EQ(g_currentPhysicsLevel->timeLeft, 1.25f);
    EXPECT_FALSE(Find("exit_splash")->enable);
    SceneFrames(6);
    EXPECT_EQ(g_currentPhysicsLevel->timeLeft, 0.0f);
    EXPECT_TRUE(Find("exit_splash")->enable) << "survived to the end of the time";
}

// The rules of the condition keys, one table of live bodies; later keys override earlier ones.
TEST_F(PhysicsGameTest, TheConditionTableDecidesByItsKeysInOrder) {
    AddLevel(Scene("", 0, 0));
    CPhysicsGame& game = Start();
    const b2BoxDef square = ManagedWorld::Box(5.0f, 5.0f);
    b2Body* holder = ManagedWorld::AddBody(0.0f, 0.0f, {&square});
    b2Body* near = ManagedWorld::AddBody(10.0f, 0.0f, {&square});
    near->m_name = "near";
    b2Body* far = ManagedWorld::AddBody(500.0f, 0.0f, {&square});
    far->m_name = "far";
    b2Body* off = ManagedWorld::AddBody(0.0f, 50.0f, {&square});
    off->m_enable = false;
    b2Body* gone = ManagedWorld::AddBody(0.0f, 80.0f, {&square});
    g_physicsManager.DestroyBody(gone);
    g_physicsManager.DestroyQueuedBodies();
    GetBodyEntity(near)->bodyEvents.push_back({CPhysicsGame::kTarget, 0.0f, 0.0f, 0.0f, ""});
    b2Body* turned = ManagedWorld::AddBody(0.0f, 0.0f, {&square});
    turned->SetCenterPosition({0.0f, 0.0f}, 0.5f * b2_pi);
    g_physicsManager.paused = 0;

    using Key = CPhysicsGame::ConditionKey;
    auto record = [](Key key, b2Body* body, const std::string& partner = "") {
        return TConditionRecord{key, 0.0f, 0.0f, 20.0f, partner, body};
    };
    // A reach point offset from the body (turning with it) that only "near" at (10, 0) fits.
    auto offset = [](b2Body* body, float dx, float dy) {
        return TConditionRecord{Key::kReach, dx, dy, 3.0f, "near", body};
    };
    struct Case {
        const char* what;
        std::map<int, TConditionEntry> conditions;
        bool decided;
        int success;  // -1: left as it was (7)
    };
    const std::vector<Case> cases = {
        {"no condition: decided, the frame's failure stands", {}, true, -1},
        {"reach: the partner within",
         {{Key::kReach, {0, 0, 0, nullptr, {record(Key::kReach, holder, "near")}}}},
         true,
         1},
        {"reach: the partner outside",
         {{Key::kReach, {0, 0, 0, nullptr, {record(Key::kReach, holder, "far")}}}},
         false,
         -1},
        {"reach: no such partner",
         {{Key::kReach, {0, 0, 0, nullptr, {record(Key::kReach, holder, "none")}}}},
         true,
         0},
        {"reach: the point offset along x", {{Key::kReach, {0, 0, 0, nullptr, {offset(holder, 10, 0)}}}}, true, 1},
        {"reach: the point offset along y", {{Key::kReach, {0, 0, 0, nullptr, {offset(holder, 0, 10)}}}}, false, -1},
        {"reach: the offset turns with its body",
         {{Key::kReach, {0, 0, 0, nullptr, {offset(turned, 0, -10)}}}},
         true,
         1},
        {"reach: every target within",
         {{Key::kReach, {0, 0, 0, nullptr, {record(Key::kReach, holder)}}}},
         true,
         1},
        {"reach: the holder gone",
         {{Key::kReach, {0, 0, 0, nullptr, {record(Key::kReach, gone, "near")}}}},
         true,
         0},
        {"world goal: its body within", {{Key::kWorldGoal, {500, 10, 20, far, {}}}}, true, 1},
        {"world goal: its body outside", {{Key::kWorldGoal, {0, 0, 20, far, {}}}}, false, -1},
        {"world goal: its body gone", {{Key::kWorldGoal, {0, 0, 20, gone, {}}}}, true, 0},
        {"destroy: still there",
         {{Key::kDestroy, {0, 0, 0, nullptr, {record(Key::kDestroy, holder)}}}},
         false,
         0},
        {"destroy: gone", {{Key::kDestroy, {0, 0, 0, nullptr, {record(Key::kDestroy, gone)}}}}, true, 1},
        {"enable: on", {{Key::kEnable, {0, 0, 0, nullptr, {record(Key::kEnable, holder)}}}}, true, 1},
        {"enable: off", {{Key::kEnable, {0, 0, 0, nullptr, {record(Key::kEnable, off)}}}}, false, -1},
        {"disable: off", {{Key::kDisable, {0, 0, 0, nullptr, {record(Key::kDisable, off)}}}}, true, 1},
        {"disable: gone", {{Key::kDisable, {0, 0, 0, nullptr, {record(Key::kDisable, gone)}}}}, true, 0},
        {"survive: there", {{Key::kSurvive, {0, 0, 0, nullptr, {record(Key::kSurvive, holder)}}}}, false, 1},
        {"survive: gone", {{Key::kSurvive, {0, 0, 0, nullptr, {record(Key::kSurvive, gone)}}}}, true, 0},
        {"reached, but survival goes on",
         {{Key::kReach, {0, 0, 0, nullptr, {record(Key::kReach, holder, "near")}}},
          {Key::kSurvive, {0, 0, 0, nullptr, {record(Key::kSurvive, holder)}}}},
         false,
         1},
        {"reached, but something must still go",
         {{Key::kReach, {0, 0, 0, nullptr, {record(Key::kReach, holder, "near")}}},
          {Key::kDestroy, {0, 0, 0, nullptr, {record(Key::kDestroy, far)}}}},
         false,
         0},
        {"the world goal's loss after a reach",
         {{Key::kReach, {0, 0, 0, nullptr, {record(Key::kReach, holder, "near")}}},
          {Key::kWorldGoal, {0, 0, 20, gone, {}}}},
         true,
         0},
        {"one record of two lost",
         {{Key::kEnable, {0, 0, 0, nullptr, {record(Key::kEnable, holder), record(Key::kEnable, gone)}}}},
         true,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.conditions = c.conditions;
        uint8_t success = 7;
        EXPECT_EQ(game.CheckConditions(&success), c.decided);
        EXPECT_EQ(success, c.success < 0 ? 7 : c.success);
    }
    g_physicsManager.paused = 1;
    uint8_t success = 7;
    EXPECT_FALSE(game.CheckConditions(&success)) << "nothing is decided while paused";
}

// While the editing switch is on a decided run never ends the level.
TEST_F(PhysicsGameTest, EditingNeverEndsALevel) {
    AddLevel(Scene("", 0, 0));
    CPhysicsGame& game = Start();
    scene_->editor.editing = true;
    Click("ButtonGo");
    SceneFrames(12);
    EXPECT_EQ(game.phase, CPhysicsGame::kPlay);
    EXPECT_FALSE(Find("exit_splash")->enable);
}

// The level's bodies come from the scene file: the plate with its events and the help arrow
// at it; the level's record gives the HUD its title and the stock.
TEST_F(PhysicsGameTest, StartingALevelBuildsItsWorldConditionsAndTexts) {
    AddLevel(Scene(Plate(30, 40, Event(CPhysicsGame::kReach, 40, "box") + Event(CPhysicsGame::kTarget, 0), 2),
                   1, 3,
                   "<final_gl_x>5</final_gl_x><final_gl_y>6</final_gl_y><final_radius>7</final_radius>"));
    CPhysicsGame& game = Start();
    EXPECT_EQ(TextOf("level"), L"Level 1");
    EXPECT_EQ(g_physObjectLibrary->FindTemplate("box")->instrumentCount, 3);
    b2Body* plate = FindBodyByName("plate");
    ASSERT_NE(plate, nullptr);
    EXPECT_FLOAT_EQ(plate->m_position.x, 30.0f);
    ASSERT_EQ(game.conditions.count(CPhysicsGame::kReach), 1u);
    EXPECT_EQ(game.conditions[CPhysicsGame::kReach].records.front().body, plate);
    EXPECT_EQ(game.conditions[CPhysicsGame::kReach].records.front().partnerName, "box");
    EXPECT_EQ(game.conditions.count(CPhysicsGame::kTarget), 1u);
    ASSERT_EQ(game.conditions.count(CPhysicsGame::kWorldGoal), 1u);
    EXPECT_FLOAT_EQ(game.conditions[CPhysicsGame::kWorldGoal].radius, 7.0f);
    ASSERT_EQ(game.arrowPoints.size(), 2u);
    EXPECT_EQ(game.arrowPoints[1].body, plate);
}

// A level without a picture of its own stands on the screen's default one: "spt_back_default"
// laid out on the texture "GrayBG" of the screen's resources, as the screen's start lays it.
TEST_F(PhysicsGameTest, ALevelWithoutAPictureStandsOnTheScreensDefaultBackground) {
    Files()["default.png"] = Png(4, 4, 0xFF404040);
    Files()["grey.png"] = Png(8, 8, 0xFF808080);
    Files()["Data/Scripts/Scenes/BaseGameScene.res"] = R"(Texture tex_default { filename = "default.png" }
        Sprite spt_back_default { texture = tex_default rect = 0,0,4,4 }
        Texture GrayBG { filename = "grey.png" })";
    AddLevel(Scene("", 0, 0));
    const CPhysicsGame& game = Start();
    ASSERT_NE(game.resources, nullptr);
    EXPECT_EQ(g_sceneBackground.sprite, game.resources->GetSprite("spt_back_default"));
    EXPECT_EQ(g_sceneBackground.textureWidth, 8.0f);
}

// A level's body of no library template shows the sprite its own description names; a
// template's body keeps the template's looks whatever its description says.
TEST_F(PhysicsGameTest, ABodyOfNoTemplateShowsTheSpriteItsDescriptionNames) {
    Files()["Data/Scripts/Objects/Instruments.res"] +=
        R"( Sprite spt_plate { texture = tex_box rect = 0,0,8,8 })";
    const std::string looks = "<entity><body_sprite>spt_plate</body_sprite></entity>";
    const std::string plate = Named(
        PhysicsModeTest::Body("plate", looks + PhysicsModeTest::Shapes(PhysicsModeTest::Square(0, 0)), 7),
        "plate");
    const std::string box =
        Named(PhysicsModeTest::Body("box", looks + PhysicsModeTest::Shapes(PhysicsModeTest::Square(100, 0)),
                                    8, 100, 0),
              "placed");
    AddLevel(Scene(plate + box, 2, 0));
    ASSERT_NE(Start().editor, nullptr);
    const auto spriteOf = [](const char* name) {
        const CBodyEntity* entity = GetBodyEntity(FindBodyByName(name));
        return entity == nullptr ? nullptr : entity->bodySprite;
    };
    hgeResourceManager* resources = g_physObjectLibrary->resources.get();
    EXPECT_EQ(spriteOf("plate"), resources->GetSprite("spt_plate"));
    EXPECT_NE(spriteOf("plate"), nullptr);
    EXPECT_EQ(spriteOf("placed"), resources->GetSprite("spt_box"));
}

}  // namespace

// The sample's first level as the player meets it from the mini-games dialog (group 1): the
// help is closed, the box is dragged from the component list above the target plate, and Go
// lets it fall onto the plate: the level-end dialog opens.
class SampleBoxesTest : public SamplePhysicsLevelTest {
protected:
    void SetUp() override {
        SamplePhysicsLevelTest::SetUp();
        RegisterDialogClasses();
        g_physicsGroup = 1;
    }
    [[nodiscard]] std::string InputScript() const override {
        return "3 move 900 100\n4 down LBUTTON\n6 move 600 300\n9 move 450 320\n10 move 400 350\n14 up "
               "LBUTTON\n";
    }
};

TEST_F(SampleBoxesTest, TheBoxDroppedAboveThePlateWinsTheFirstLevel) {
    AddPlayer(L"Ann");
    auto* scene = dynamic_cast<CBaseGameScene*>(g_sceneManager.SetScene(kPhysicsLevel, true));
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(g_currentPhysicsLevel, &g_levelList.levels.front());
    auto* help = dynamic_cast<CXDialog*>(g_guiManager.FindGui(kPhysicsLayer, "help_dialog"));
    ASSERT_NE(help, nullptr);
    help->Close(1);
    SceneFrames(16);
    std::vector<b2Body*> boxes;
    for (b2Body* body = g_physicsManager.mainWorld->m_bodyList; body != nullptr; body = body->m_next) {
        if (body->m_typeName == "box" && !body->m_prototype) {
            boxes.push_back(body);
        }
    }
    ASSERT_EQ(boxes.size(), 1u) << "taken from the list";
    EXPECT_NEAR(boxes.front()->m_position.y, ScreenToWorld({400.0f, 350.0f}).y, 0.5f);

    g_guiManager.FindGui(kPhysicsLayer, "ButtonGo")->FireGuiEvent(kGuiClick);
    CBaseGui* splash = g_guiManager.FindGui(kPhysicsLayer, "exit_splash");
    ASSERT_NE(splash, nullptr);
    for (int frame = 0; frame < 60 && !splash->enable; ++frame) {
        SceneFrames(1);
    }
    EXPECT_TRUE(splash->enable) << "won";
    // The plate's top is at 112, the box 64 high.
    EXPECT_NEAR(boxes.front()->m_position.y, 144.0f, 2.0f) << "on the plate";
    dynamic_cast<CXDialog*>(splash)->Close(1);
    SceneFrames(20);
    EXPECT_EQ(g_currentPhysicsLevel, &g_levelList.levels[1]) << "the group's second level follows";
}

namespace {

// The sample's first level with a lever linked to a box and a fan turned round before Go.
class SampleRestartTest : public SamplePhysicsLevelTest {
protected:
    void SetUp() override {
        SamplePhysicsLevelTest::SetUp();
        RegisterDialogClasses();
        g_physicsGroup = 1;
    }
    // The one placed instrument of that type (the library's display body not counted).
    static b2Body* Placed(const char* type) {
        b2Body* found = nullptr;
        for (b2Body* body = g_physicsManager.mainWorld->m_bodyList; body != nullptr; body = body->m_next) {
            if (body->m_typeName == type && !body->m_prototype) {
                EXPECT_EQ(found, nullptr) << "one " << type;
                found = body;
            }
        }
        return found;
    }
};

TEST_F(SampleRestartTest, StopRestartsThePlacementWithItsLinksAndStates) {
    AddPlayer(L"Ann");
    auto* scene = dynamic_cast<CBaseGameScene*>(g_sceneManager.SetScene(kPhysicsLevel, true));
    ASSERT_NE(scene, nullptr);
    dynamic_cast<CXDialog*>(g_guiManager.FindGui(kPhysicsLayer, "help_dialog"))->Close(1);
    b2Body* lever = g_physObjectLibrary->CreateBodyByName("lever", -300.0f, 300.0f, true, false);
    b2Body* box = g_physObjectLibrary->CreateBodyByName("box", 300.0f, 300.0f, true, false);
    b2Body* fan = g_physObjectLibrary->CreateBodyByName("fan", 0.0f, 500.0f, true, false);
    ASSERT_TRUE(lever != nullptr && box != nullptr && fan != nullptr);
    CLinkAbility* link = FindLinkAbility(lever);
    ASSERT_NE(link, nullptr);
    link->candidate = box;
    link->EndLink();
    ASSERT_EQ(lever->m_linker, box);
    CBaseAbility* blower = FindAbility(fan, kFanAbility);
    ASSERT_NE(blower, nullptr);
    const int unturned = GetBodyEntity(fan)->currentState;
    blower->Reverse();
    const int turned = GetBodyEntity(fan)->currentState;
    ASSERT_NE(turned, unturned);

    CPhysicsGame& game = scene->controller;
    g_guiManager.FindGui(kPhysicsLayer, "ButtonGo")->FireGuiEvent(kGuiClick);
    SceneFrames(6);
    g_guiManager.FindGui(kPhysicsLayer, "ButtonStop")->FireGuiEvent(kGuiClick);
    SceneFrames(1);
    ASSERT_EQ(game.phase, CPhysicsGame::kPlay) << "restarted at once without the play-back option";

    lever = Placed("lever");
    box = Placed("box");
    fan = Placed("fan");
    ASSERT_TRUE(lever != nullptr && box != nullptr && fan != nullptr);
    EXPECT_EQ(lever->m_linker, box);
    ASSERT_NE(FindLinkAbility(lever), nullptr);
    EXPECT_EQ(FindLinkAbility(lever)->partner, box) << "the lever still switches the box";
    EXPECT_EQ(GetBodyEntity(fan)->currentState, turned) << "the fan blows the way it was turned";
}

// A chain laid from one box to another before Go: the restart after Stop and after a run
// that timed out brings back every placed body, every link of the chain in its order and
// every joint, the ends held as they were.
class SampleChainTest : public SampleRestartTest {
protected:
    static constexpr float kFrom = 300.0f;
    static constexpr float kTo = 600.0f;
    static constexpr float kHeight = 200.0f;
    [[nodiscard]] std::string InputScript() const override {
        return "1 move 300 200\n8 click 600 200\n";
    }
    static std::string Label(const b2Body* body) {
        return body->m_typeName + "@" + std::to_string(std::lround(body->m_position.x)) + "," +
               std::to_string(std::lround(body->m_position.y));
    }
    // The bodies with what they hang on and the joints between them, in a fixed order.
    static std::vector<std::string> Layout() {
        std::vector<std::string> layout;
        for (const b2Body* body = g_physicsManager.mainWorld->m_bodyList; body != nullptr; body = body->m_next) {
            if (!body->m_prototype && !body->m_typeName.empty()) {
                layout.push_back(Label(body) + (body->m_parent != nullptr ? " after " + Label(body->m_parent) : ""));
            }
        }
        for (const b2Joint* joint = g_physicsManager.mainWorld->m_jointList; joint != nullptr;
             joint = joint->m_next) {
            const std::string one = Label(joint->m_body1);
            const std::string two = Label(joint->m_body2);
            layout.push_back("joint " + std::min(one, two) + " - " + std::max(one, two));
        }
        std::sort(layout.begin(), layout.end());
        return layout;
    }
};

TEST_F(SampleChainTest, EveryPlacedBodyChainAndLinkIsBackAfterStopAndAfterAFailedRun) {
    AddPlayer(L"Ann");
    auto* scene = dynamic_cast<CBaseGameScene*>(g_sceneManager.SetScene(kPhysicsLevel, true));
    ASSERT_NE(scene, nullptr);
    dynamic_cast<CXDialog*>(g_guiManager.FindGui(kPhysicsLayer, "help_dialog"))->Close(1);
    const hgeVector from = ScreenToWorld({kFrom, kHeight});
    const hgeVector to = ScreenToWorld({kTo, kHeight});
    ASSERT_NE(g_physObjectLibrary->CreateBodyByName("box", from.x, from.y, true, false), nullptr);
    ASSERT_NE(g_physObjectLibrary->CreateBodyByName("box", to.x, to.y, true, false), nullptr);
    b2Body* head = g_physObjectLibrary->CreateBodyByName("chain", from.x, from.y, true, false);
    auto* chain = dynamic_cast<CChainAbility*>(FindAbility(head, kChainAbility));
    ASSERT_NE(chain, nullptr);
    SceneFrames(3);
    chain->StartLaying();
    SceneFrames(8);
    const std::vector<std::string> placed = Layout();
    ASSERT_GT(std::count_if(placed.begin(), placed.end(),
                            [](const std::string& line) { return line.find(" after chain@") != std::string::npos; }),
              5)
        << "the chain's links";

    CPhysicsGame& game = scene->controller;
    struct Ending {
        const char* what;
        void (*end)();
    };
    const Ending endings[] = {
        {"Stop", [] { g_guiManager.FindGui(kPhysicsLayer, "ButtonStop")->FireGuiEvent(kGuiClick); }},
        {"the time runs out", [] { g_currentPhysicsLevel->timeLeft = 0.5f; }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.what);
        g_guiManager.FindGui(kPhysicsLayer, "ButtonGo")->FireGuiEvent(kGuiClick);
        SceneFrames(6);
        ending.end();
        for (int frame = 0; frame < 30 && (game.running != 0 || game.phase != CPhysicsGame::kPlay); ++frame) {
            SceneFrames(1);
        }
        ASSERT_EQ(game.running, 0);
        ASSERT_EQ(game.phase, CPhysicsGame::kPlay) << "restarted";
        EXPECT_EQ(Layout(), placed);
    }
}

// A restart lists the play stock, also while the designer's editing mode lists everything.
TEST_F(SampleRestartTest, ARestartListsThePlayStock) {
    AddPlayer(L"Ann");
    auto* scene = dynamic_cast<CBaseGameScene*>(g_sceneManager.SetScene(kPhysicsLevel, true));
    ASSERT_NE(scene, nullptr);
    auto* list = dynamic_cast<CBaseListBox*>(g_guiManager.FindGui(kPhysicsLayer, "list_comp"));
    ASSERT_NE(list, nullptr);
    const int stocked = list->ItemCount();
    scene->editor.editing = scene->editor.showAll = true;
    scene->editor.FillComponentList(true);
    ASSERT_GT(list->ItemCount(), stocked);
    g_guiManager.FindGui(kPhysicsLayer, "ButtonRefresh")->FireGuiEvent(kGuiClick);
    EXPECT_EQ(list->ItemCount(), stocked);
}

}  // namespace
