#include "scenes/authorize_scene.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/engine/resource_manager.h"
#include "core/engine/sprite.h"
#include "data/records/globals.h"
#include "gui/dialog.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "menu_scene_fixture.h"
#include "profile_store_reset.h"
#include "read_only_folder.h"
#include "scenes/damaged_save_notice.h"
#include "scenes/globals.h"
#include "scenes/menu_hooks.h"
#include "scenes/profile_folder.h"
#include "scenes/profile_manager.h"
#include "scenes/scene_manager.h"
#include "scenes/unsaved_notice.h"
#include "scenes/user_file.h"
#include "services/media/scene_background.h"

namespace {

constexpr int kMenu = 1;
constexpr int kMenuLayer = 1;
constexpr int kHiddenObjectScene = 4;

std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Ctrl(const std::string& name) {
    return "<ctrl><type>Text</type><name>" + name + "</name></ctrl>";
}

// A closed dialog whose child file holds its OK (id 1) and cancel (id 2) buttons and more.
std::string DialogCtrl(const std::string& name, const std::string& file = "buttons.xml",
                       const std::string& keys = "") {
    return "<ctrl><class_name>CXDialog</class_name><type>Dialog</type><name>" + name +
           R"(</name><visible>0</visible><enable>0</enable><width>40</width><height>30</height>
           <ext_path>)" + file + "</ext_path><ok_id>1</ok_id><cancel_id>2</cancel_id>" + keys + "</ctrl>";
}

// The menu's layer: its buttons, welcome texts and dialogs as the layer file names them.
class AuthorizeSceneTest : public MenuSceneTest {
protected:
    static inline std::vector<std::string> comicsPages;
    static inline int firstRunDialogs = 0;

    void SetUp() override {
        MenuSceneTest::SetUp();
        Files()["buttons.xml"] = GuiFile(Ctrl("ok") + Ctrl("cancel"));
        Files()["offer.xml"] = GuiFile(R"(<ctrl><type>Text</type><name>button_casual</name><id>3</id></ctrl>
            <ctrl><type>Text</type><name>button_expert</name><id>4</id></ctrl>)");
        std::string ctrls;
        for (const char* name : {"Play", "Exit", "Settings", "ch_profile", "MGames", "Rating", "Help", "FreePlay",
                                 "Achievments", "History", "Credits", "name_welcome", "rank_text", "ButtonSkip"}) {
            ctrls += Ctrl(name);
        }
        for (const char* name : {"exit_dialog", "setting_dialog", "comics_dialog", "new_profile_dialog"}) {
            ctrls += DialogCtrl(name);
        }
        ctrls += DialogCtrl("credits_dialog", "buttons.xml", "<effect_active>1</effect_active>");
        layer_ = ctrls;
        comicsPages.clear();
        firstRunDialogs = 0;
        g_menuHooks.setComicsPages = [](CXDialog*, const std::vector<std::string>& pages, hgeResourceManager*) {
            comicsPages = pages;
        };
        g_menuHooks.setFirstRunMode = [](CXDialog* dialog) {
            EXPECT_EQ(dialog->GetName(), "new_profile_dialog");
            ++firstRunDialogs;
        };
    }

    CAuthorizeScene* StartMenu(const std::string& extraCtrls = "") {
        Files()["Data/Gui/Authorize/AuthorizeInterface.xml"] = GuiFile(layer_ + extraCtrls);
        return dynamic_cast<CAuthorizeScene*>(g_sceneManager.SetScene(kMenu, true));
    }
    static CBaseGui* Control(const char* name) { return g_guiManager.FindGui(kMenuLayer, name); }
    static CXDialog* Dialog(const char* name) { return dynamic_cast<CXDialog*>(Control(name)); }
    static void Click(const char* name) {
        CBaseGui* control = Control(name);
        ASSERT_NE(control, nullptr) << name;
        control->FireGuiEvent(kGuiClick);
    }
    // Frames until the location is asked for; false when it is not within two seconds.
    bool LocationRequestedWithin(int frames = 32) {
        for (int frame = 0; frame < frames; ++frame) {
            SceneFrames(1);
            if (g_sceneManager.requestedKind == kHiddenObjectScene) {
                return true;
            }
        }
        return false;
    }

    std::string layer_;
};

// With saved progress Play darkens the menu with its buttons off, and the location is asked
// for once it is black.
TEST_F(AuthorizeSceneTest, PlayWithSavedProgressFadesThenAsksForTheLocation) {
    CProfile& player = AddPlayer(L"Anna");
    player.progress.currentLevelName = "Harbour";
    ASSERT_TRUE(player.SaveProgress());
    g_physicsGroup = 3;
    g_physicsGroupLevel = 2;
    CAuthorizeScene* menu = StartMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(dynamic_cast<CText*>(Control("name_welcome"))->text, L"Anna");
    EXPECT_EQ(dynamic_cast<CText*>(Control("rank_text"))->text, L"Novice");
    Click("Play");
    EXPECT_EQ(menu->pendingAction, CAuthorizeScene::kPlay);
    EXPECT_FALSE(Control("Play")->enable);
    EXPECT_FALSE(Control("Credits")->enable);
    EXPECT_EQ(g_physicsGroup, -1);
    EXPECT_EQ(g_physicsGroupLevel, 0);
    EXPECT_FALSE(g_freePlay);
    EXPECT_NE(g_sceneManager.requestedKind, kHiddenObjectScene) << "not before the screen is black";
    EXPECT_TRUE(LocationRequestedWithin());
}

// A new game asks for the difficulty only where the game wants it and the layer can ask;
// the choice is the display type, and the game starts either way.
TEST_F(AuthorizeSceneTest, ANewGameAsksForTheDifficultyOnlyWhereItCan) {
    const struct {
        const char* what;
        bool hardLevelDialog;
        bool offerInLayer;
        const char* choice;  // null: nothing to choose
        int playMode;
    } cases[] = {
        {"no offer wanted", false, true, nullptr, 0},
        {"offer wanted, none in the layer", true, false, nullptr, 0},
        {"casual", true, true, "button_casual", 0},
        {"expert", true, true, "button_expert", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_gameParams.hard_level_dialog = c.hardLevelDialog;
        CProfile& player = AddPlayer(L"Boris");
        player.settings.playMode = 2;
        CAuthorizeScene* menu = StartMenu(c.offerInLayer ? DialogCtrl("offer_dialog", "offer.xml") : "");
        ASSERT_NE(menu, nullptr);
        Click("Play");
        CXDialog* offer = Dialog("offer_dialog");
        if (c.choice != nullptr) {
            ASSERT_NE(offer, nullptr);
            EXPECT_NE(offer->state, CXDialog::kClosed) << "the offer is open";
            EXPECT_EQ(menu->pendingAction, CAuthorizeScene::kNoAction);
            CBaseGui* button = offer->FindChild(c.choice);
            ASSERT_NE(button, nullptr);
            button->FireGuiEvent(kGuiClick);
            EXPECT_EQ(player.settings.playMode, c.playMode);
        } else if (offer != nullptr) {
            EXPECT_EQ(offer->state, CXDialog::kClosed);
        }
        EXPECT_EQ(menu->pendingAction, CAuthorizeScene::kPlay);
        EXPECT_EQ(player.settings.relaxMode, 1);
        EXPECT_TRUE(LocationRequestedWithin());
        g_sceneManager.Release();
        g_sceneManager.requestedKind = 0;
        g_sceneManager.state = CSceneManager::kRunning;
        g_profileManager.DeleteProfile(L"Boris");
    }
}

// A new game of a game that plays its story: the menu goes, the story movie (none declared
// here) leaves only the skip button, shown after three seconds, which asks for the location.
TEST_F(AuthorizeSceneTest, TheStoryMovieIsSkippedToTheFirstLocation) {
    g_gameParams.play_logo = true;
    g_gameParams.movie_name = "no_such_movie";
    AddPlayer(L"Anna");
    CAuthorizeScene* menu = StartMenu();
    ASSERT_NE(menu, nullptr);
    Click("Play");
    for (int frame = 0; frame < 32 && !menu->storyMoviePlaying; ++frame) {
        SceneFrames(1);
    }
    ASSERT_TRUE(menu->storyMoviePlaying) << "the movie starts at black";
    EXPECT_NE(g_sceneManager.requestedKind, kHiddenObjectScene);
    EXPECT_FALSE(Control("Play")->visible);
    EXPECT_FALSE(Control("name_welcome")->visible);
    CBaseGui* skip = Control("ButtonSkip");
    int shownAfter = 0;
    while (!skip->visible && shownAfter < 80) {
        SceneFrames(1);
        ++shownAfter;
    }
    EXPECT_NEAR(shownAfter, 48, 1) << "three seconds of frames of 1/16 s";
    EXPECT_TRUE(skip->enable);
    Click("ButtonSkip");
    EXPECT_FALSE(menu->storyMoviePlaying);
    EXPECT_TRUE(menu->leaving);
    EXPECT_FALSE(skip->visible);
    EXPECT_EQ(g_sceneManager.requestedKind, kHiddenObjectScene);
}

// After the first run's default player is made, the player is asked for a name once, in the
// dialog's first-run mode; a layer without that dialog is reported.
TEST_F(AuthorizeSceneTest, TheFirstRunAsksForTheNameOnce) {
    AddPlayer(L"Player");
    g_defaultProfileCreated = true;
    ASSERT_NE(StartMenu(), nullptr);
    EXPECT_EQ(firstRunDialogs, 1);
    EXPECT_NE(Dialog("new_profile_dialog")->state, CXDialog::kClosed);
    EXPECT_FALSE(g_defaultProfileCreated);
    Dialog("new_profile_dialog")->Close(0);
    SceneFrames(2);
    ASSERT_NE(StartMenu(), nullptr);
    EXPECT_EQ(firstRunDialogs, 1);
    EXPECT_EQ(Dialog("new_profile_dialog")->state, CXDialog::kClosed);

    g_profilesMissing = true;
    layer_.clear();
    const std::vector<std::string> log = LogOf([&] { ASSERT_NE(StartMenu(), nullptr); });
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](const std::string& line) { return line.find("new_profile_dialog") != std::string::npos; }),
              log.end());
    EXPECT_FALSE(g_profilesMissing);
}

// A player's file that could not be written before the menu had a layer (at start-up) is
// told when the menu opens, once.
TEST_F(AuthorizeSceneTest, AnUnsavedPlayerIsToldWhenTheMenuOpens) {
    CProfile& player = AddPlayer(L"Player");
    {
        const ReadOnlyFolder readOnly(*PlayerFolder(L"Player"));
        // A change to write: a file that already holds the bytes is left alone.
        player.settings.playMode = 2;
        EXPECT_FALSE(player.Save());
    }
    ASSERT_NE(StartMenu(DialogCtrl(kUnsavedNoticeDialog)), nullptr);
    EXPECT_NE(Dialog(kUnsavedNoticeDialog)->state, CXDialog::kClosed);
    Dialog(kUnsavedNoticeDialog)->Close(1);
    SceneFrames(2);
    ASSERT_NE(StartMenu(DialogCtrl(kUnsavedNoticeDialog)), nullptr);
    EXPECT_EQ(Dialog(kUnsavedNoticeDialog)->state, CXDialog::kClosed);
}

// A progress write that failed is told though the profile, a smaller file written after it,
// reached the disk: the progress is still unsaved. A disk with a few kilobytes free took the
// profile, and its success ended the run of failures before the menu could tell it.
TEST_F(AuthorizeSceneTest, AnUnsavedProgressIsToldThoughALaterSmallerWriteSucceeds) {
    CProfile& player = AddPlayer(L"Player");
    player.progress.tutorialsShown.push_back(std::string(16 * 1024, 't'));
    g_userFileWrite = [](int fd, const void* data, size_t size) -> ssize_t {
        constexpr size_t kFree = 8 * 1024;
        if (size > kFree) {
            errno = ENOSPC;
            return -1;
        }
        return ::write(fd, data, size);
    };
    const bool saved = player.SaveProgress();
    g_userFileWrite = ::write;
    EXPECT_FALSE(saved);
    EXPECT_TRUE(std::filesystem::exists(*PlayerFile(L"Player", ".prf")));
    ASSERT_NE(StartMenu(DialogCtrl(kUnsavedNoticeDialog)), nullptr);
    EXPECT_NE(Dialog(kUnsavedNoticeDialog)->state, CXDialog::kClosed);
    Dialog(kUnsavedNoticeDialog)->Close(1);
    SceneFrames(2);
    EXPECT_TRUE(player.SaveProgress());
}

// Options that cannot be read are kept beside the new ones as "options.cfg.damaged", and the
// menu tells the player once: the volumes and the chosen player went back to their defaults.
TEST_F(AuthorizeSceneTest, DamagedOptionsAreKeptAndThePlayerToldOnce) {
    AddPlayer(L"Anna");
    const std::filesystem::path options = std::filesystem::path(ProfilesFolder()) / "options.cfg";
    WriteBytes(options.string(), "");
    ResetProfileStore();
    g_profileManager.Init();
    EXPECT_TRUE(std::filesystem::exists(options.string() + ".damaged"));
    Files()["notice.xml"] = GuiFile(Ctrl("ok"));
    ASSERT_NE(StartMenu(DialogCtrl(kDamagedOptionsDialog, "notice.xml")), nullptr);
    SceneFrames(1);
    CXDialog* notice = Dialog(kDamagedOptionsDialog);
    ASSERT_NE(notice->state, CXDialog::kClosed);
    notice->Close(1);
    SceneFrames(2);
    ASSERT_NE(StartMenu(DialogCtrl(kDamagedOptionsDialog, "notice.xml")), nullptr);
    SceneFrames(2);
    EXPECT_EQ(Dialog(kDamagedOptionsDialog)->state, CXDialog::kClosed) << "told once";
}

// A saved game that cannot be read (here cut inside its first text) would read as a new game
// and be replaced by the first save: it is kept as "<name>.save.damaged" and the menu tells the
// player whose it was, one player at a time.
TEST_F(AuthorizeSceneTest, ADamagedSavedGameIsKeptAndThePlayerTold) {
    const std::string damaged = std::string("\5\0\0\0", 4) + "2.0.3" + std::string("\7\0\0\0", 4) + "harb";
    CProfile& anna = AddPlayer(L"Anna");
    CProfile& boris = AddPlayer(L"Boris");
    g_profileManager.SelectProfile(L"Anna");
    const std::string annaSave = *PlayerFile(L"Anna", ".save");
    WriteBytes(annaSave, damaged);
    WriteBytes(*PlayerFile(L"Boris", ".save"), damaged);
    Files()["notice.xml"] = GuiFile("<ctrl><type>Text</type><name>player_name</name><id>3</id></ctrl>" + Ctrl("ok"));
    ASSERT_NE(StartMenu(DialogCtrl(kDamagedSaveDialog, "notice.xml")), nullptr);
    SceneFrames(1);
    CXDialog* notice = Dialog(kDamagedSaveDialog);
    ASSERT_NE(notice->state, CXDialog::kClosed);
    const auto* named = dynamic_cast<CText*>(notice->FindChild("player_name"));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->text, L"Anna");
    EXPECT_EQ(ReadBytes(annaSave + ".damaged"), damaged);
    EXPECT_FALSE(std::filesystem::exists(annaSave));
    EXPECT_TRUE(anna.SaveProgress());
    EXPECT_EQ(ReadBytes(annaSave + ".damaged"), damaged) << "the first save keeps the damaged copy";

    // Another player's file, read while the notice is open (as the records do), waits for it.
    EXPECT_FALSE(boris.LoadProgress());
    SceneFrames(1);
    EXPECT_EQ(named->text, L"Anna");
    notice->Close(1);
    SceneFrames(2);
    ASSERT_NE(notice->state, CXDialog::kClosed);
    EXPECT_EQ(named->text, L"Boris");
}

// A player's profile that cannot be read (here of another version) leaves the player out of
// Players, and the first-run name dialog would greet a player who has a saved game as new:
// the menu tells whose it was. Named again, the player has a readable profile and is owed
// nothing more.
TEST_F(AuthorizeSceneTest, AnUnreadableProfileIsToldOnScreen) {
    AddPlayer(L"Anna");
    const std::string eve = *PlayerFile(L"Eve", ".prf");
    std::filesystem::create_directories(std::filesystem::path(eve).parent_path());
    WriteBytes(eve, std::string("\5\0\0\0", 4) + "1.0.0");
    ResetProfileStore();
    g_profileManager.Init();
    ASSERT_EQ(g_profileManager.FindProfile(L"Eve"), nullptr);
    Files()["notice.xml"] = GuiFile("<ctrl><type>Text</type><name>player_name</name><id>3</id></ctrl>" + Ctrl("ok"));
    ASSERT_NE(StartMenu(DialogCtrl(kDamagedProfileDialog, "notice.xml")), nullptr);
    SceneFrames(1);
    CXDialog* notice = Dialog(kDamagedProfileDialog);
    ASSERT_NE(notice->state, CXDialog::kClosed);
    const auto* named = dynamic_cast<CText*>(notice->FindChild("player_name"));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->text, L"Eve");
    EXPECT_TRUE(std::filesystem::exists(eve)) << "the file is left for a look";
    notice->Close(1);
    SceneFrames(2);
    EXPECT_EQ(notice->state, CXDialog::kClosed) << "told once";

    ResetProfileStore();
    g_profileManager.Init();
    AddPlayer(L"Eve");
    SceneFrames(2);
    EXPECT_EQ(notice->state, CXDialog::kClosed) << "a player named again is owed nothing";
}

// After the last location the menu opens with the credits, without their appear effect; the
// menu behind them names the player as ever, so that it does once they close.
TEST_F(AuthorizeSceneTest, AfterTheLastLocationTheCreditsOpenWithoutTheirEffect) {
    AddPlayer(L"Anna");
    g_showCreditsOnMenu = true;
    ASSERT_NE(StartMenu(), nullptr);
    CXDialog* credits = Dialog("credits_dialog");
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(credits->state, CXDialog::kOpen) << "open at once";
    EXPECT_TRUE(credits->effect_active) << "the effect is back for the next time";
    EXPECT_FALSE(g_showCreditsOnMenu);
    EXPECT_EQ(dynamic_cast<CText*>(Control("name_welcome"))->text, L"Anna");
}

// "History" darkens the menu; at black the comics get the pages of History.xml and open.
TEST_F(AuthorizeSceneTest, TheHistoryShowsThePagesOfItsFile) {
    AddPlayer(L"Anna");
    Files()["Data/Scripts/Game/History.xml"] =
        "<History><vector><action>page_1</action><action>page_2</action></vector></History>";
    CAuthorizeScene* menu = StartMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->historyPages, (std::vector<std::string>{"page_1", "page_2"}));
    Click("History");
    EXPECT_EQ(Dialog("comics_dialog")->state, CXDialog::kClosed);
    SceneFrames(20);
    EXPECT_EQ(comicsPages, (std::vector<std::string>{"page_1", "page_2"}));
    EXPECT_NE(Dialog("comics_dialog")->state, CXDialog::kClosed);

    Files()["Data/Scripts/Game/History.xml"] = "<Comics><vector><action>page_1</action></vector></Comics>";
    EXPECT_TRUE(StartMenu()->historyPages.empty()) << "another root gives no pages";
}

// The menu lays its picture out on the texture "tex_back_default"; without that texture the
// picture lays itself out.
TEST_F(AuthorizeSceneTest, TheBackgroundTakesTheMenuTexture) {
    AddPlayer(L"Anna");
    Files()["grey.png"] = Png(32, 64, 0xFF808080);
    const std::string picture = R"(Texture tex_black { filename = "black.png" }
        Texture tex_grey { filename = "grey.png" }
        Sprite spt_black { texture = tex_black rect = 0,0,16,16 }
        Sprite spt_default_back { texture = tex_black rect = 0,0,16,16 })";
    const struct {
        const char* what;
        std::string script;
        float textureHeight;
    } cases[] = {
        {"with the texture", picture + "Texture tex_back_default { filename = \"grey.png\" }", 64.0f},
        {"without it", picture, 16.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UseMainResources(c.script);
        g_fadeSprite = g_resourceManager->GetSprite("spt_black");
        ASSERT_NE(StartMenu(), nullptr);
        EXPECT_EQ(g_sceneBackground.textureHeight, c.textureHeight);
        HTEXTURE menuTexture = g_resourceManager->GetTexture("tex_back_default");
        EXPECT_EQ(g_sceneBackground.quad.tex,
                  menuTexture != nullptr ? menuTexture : g_sceneBackground.sprite->GetTexture());
        EXPECT_EQ(g_sceneBackground.sprite, g_resourceManager->GetSprite("spt_default_back"));
        g_sceneManager.Release();
    }
    g_sceneBackground = CSceneBackground{};
}

}  // namespace
