// The HUD of the hidden-object screen on the sample harbour: the inventory drawer for each
// inventory type, the two arrangements of the bottom panel, the buttons' handlers, the
// earthquake, the stage key, the strip's description and the dimming under a dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/headless_engine.h"
#include "data/records/globals.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/gui_manager.h"
#include "gui/multi_element.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/find_game/find_object.h"
#include "hidden_object/hud/inventory_panel.h"
#include "location_fixture.h"
#include "scenes/globals.h"
#include "services/camera.h"

namespace {

const hgeVector kDrawerTravel(0.0f, 60.0f);
constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;

class HudPanelsTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        Load();
        ASSERT_TRUE(game.IsLoaded());
        savedParams_ = g_gameParams;
        strip_ = g_guiManager.FindGui(kHiddenObjectLayer, "inventory");
        ASSERT_NE(strip_, nullptr);
        back_ = AddControl<CBaseGui>("back_inv");
        button_ = AddControl<CButton>("InventoryBtn2");
        for (CBaseGui* control : {strip_, back_, button_}) {
            control->delta_second = kDrawerTravel;
            control->SnapToTarget();
        }
    }
    void TearDown() override {
        g_gameParams = savedParams_;
        g_quakeActive = false;
        g_camera.offsetX = 0.0f;
        g_camera.offsetY = 0.0f;
        ControllerTest::TearDown();
    }

    template <class Control>
    static Control* AddControl(const char* name) {
        auto* control =
            static_cast<Control*>(g_guiManager.layers[kHiddenObjectLayer].Add(std::make_unique<Control>()));
        control->SetName(name);
        return control;
    }

    CBaseGui* strip_ = nullptr;
    CBaseGui* back_ = nullptr;
    CBaseGui* button_ = nullptr;

private:
    TGameParams savedParams_;
};

TEST_F(HudPanelsTest, TheDrawerMovesWithTheButtonOrTheBackOrNotAtAllByInventoryType) {
    struct Case {
        int type;
        bool buttonMoves;
        bool backMoves;
        bool stripMoves;
    };
    const Case cases[] = {{0, true, false, true}, {1, false, true, true}, {2, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        g_gameParams.inventory_type = c.type;
        for (CBaseGui* control : {strip_, back_, button_}) {
            control->SnapToTarget();
            control->move_state = 0;
        }
        strip_->SetVisible(false);
        strip_->SetAlpha(0);
        ToggleInventoryPanel(button_);
        // Opening glides home; the strip is shown whatever the type.
        EXPECT_EQ(button_->move_state == 2, c.buttonMoves);
        EXPECT_EQ(back_->move_state == 2, c.backMoves);
        EXPECT_EQ(strip_->move_state == 2, c.stripMoves);
        EXPECT_TRUE(strip_->visible);
        EXPECT_EQ(strip_->GetAlpha(), 255);
    }
}

TEST_F(HudPanelsTest, ADrawerAlwaysOnTopIsNotClosedAgain) {
    g_gameParams.inventory_type = 0;
    g_gameParams.inventory_always_on_top = true;
    ToggleInventoryPanel(button_);
    button_->pos = button_->home_pos;
    strip_->pos = strip_->home_pos;
    strip_->move_state = 0;
    ToggleInventoryPanel(button_);
    EXPECT_EQ(strip_->move_state, 0) << "no rule closes it";
    game.AutoSwitchPanels(true, true);
    EXPECT_EQ(strip_->move_state, 0);
}

TEST_F(HudPanelsTest, TheSearchListAndTheDrawerArrangementsSwapTheListAndTheStrip) {
    CBaseGui* list = g_rightMenu->FindChild("list_game");
    ASSERT_NE(list, nullptr);
    struct Case {
        int type;
        bool inventorySide;
        bool listShown;
        bool stripShown;
    };
    const Case cases[] = {
        {0, false, true, false}, {0, true, false, true}, {2, false, true, true}, {2, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.inventorySide ? " drawer" : " search list"));
        g_gameParams.inventory_type = c.type;
        game.ShowSearchList(c.inventorySide, true);
        EXPECT_EQ(list->visible, c.listShown);
        EXPECT_EQ(list->enable, c.listShown);
        EXPECT_EQ(strip_->visible, c.stripShown);
    }
}

// A window's game on its play frame asks for the search-list arrangement every frame: the
// list, a child of "right_menu", fades in once and stays where it is drawn.
TEST_F(HudPanelsTest, TheSearchListAskedForEveryFrameShowsInItsPlace) {
    CBaseGui* list = g_rightMenu->FindChild("list_game");
    ASSERT_NE(list, nullptr);
    list->SetVisible(false);
    list->coeff_visible_speed = 255.0f;  // a fade of a second
    Frames(24, [&](float dt) {
        game.ShowSearchList(false, false);
        g_guiManager.layers[kHiddenObjectLayer].Process(dt);
    });
    EXPECT_TRUE(list->visible);
    EXPECT_EQ(list->GetAlpha(), 255);
    EXPECT_EQ(list->pos, list->home_pos);
}

TEST_F(HudPanelsTest, TheHudButtonsFireTheirHandlers) {
    struct Case {
        const char* control;
        std::function<bool(const CHidingObjectsGame&)> fired;
    };
    const Case cases[] = {
        {"ButtonPause", [](const CHidingObjectsGame&) { return g_findInputBlocked; }},
        {"CloseMiniWindowBtn", [](const CHidingObjectsGame& g) { return g.m_closeRequested; }},
        {"SkipMiniWindowBtn",
         [](const CHidingObjectsGame& g) { return g.m_hideButtonsRequested && g.m_subGameClosing; }},
        {"InventoryBtn2", [](const CHidingObjectsGame&) { return g_inventoryPanel.open; }},
    };
    for (const Case& c : cases) {
        if (g_guiManager.FindGui(kHiddenObjectLayer, c.control) == nullptr) {
            AddControl<CButton>(c.control);
        }
    }
    g_gameParams.inventory_type = 0;
    g_findInputBlocked = false;
    g_inventoryPanel.open = false;
    game.SubscribeHudHandlers();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        EXPECT_FALSE(c.fired(game));
        g_guiManager.FindGui(kHiddenObjectLayer, c.control)->FireGuiEvent(kGuiClick);
        EXPECT_TRUE(c.fired(game));
    }
    // A GUI file without a control leaves its handler out; the others still answer.
    EXPECT_EQ(g_guiManager.FindGui(kHiddenObjectLayer, "shop_btn"), nullptr);
}

TEST_F(HudPanelsTest, AnEarthquakeShakesTheCameraAndPutsItBack) {
    g_camera.offsetX = 30.0f;
    g_camera.offsetY = -12.0f;
    game.StartEarthquake(1.0f);
    EXPECT_TRUE(g_quakeActive);
    game.StartEarthquake(5.0f);
    float furthest = 0.0f;
    int frames = 0;
    Frames(200, [&](float dt) {
        game.UpdateEarthquake(dt);
        furthest =
            std::max(furthest, std::abs(g_camera.offsetX - 30.0f) + std::abs(g_camera.offsetY + 12.0f));
        frames += g_quakeActive ? 1 : 0;
    });
    EXPECT_GT(furthest, 0.5f) << "the camera moved";
    EXPECT_LT(frames, 200) << "a second start changed nothing: the quake of strength 1 ended";
    EXPECT_FALSE(g_quakeActive);
    EXPECT_EQ(g_camera.offsetX, 30.0f);
    EXPECT_EQ(g_camera.offsetY, -12.0f);

    // Strength 0 ends on its first update.
    game.StartEarthquake(0.0f);
    Frames(1, [&](float dt) { game.UpdateEarthquake(dt); });
    EXPECT_FALSE(g_quakeActive);
    EXPECT_EQ(g_camera.offsetX, 30.0f);
}

// The numbers follow the entry's name without a separator, as saved keys have them.
TEST_F(HudPanelsTest, StageKeysWriteTheNumbersRightAfterTheEntrysName) {
    g_currentSubLocationNumber = 2;
    g_currentGameNumber = 10;
    const std::string first = CHidingObjectsGame::MakeStageKey();
    g_currentSubLocationNumber = 21;
    g_currentGameNumber = 0;
    EXPECT_TRUE(first.size() > 3 && first.ends_with("210")) << first;
    EXPECT_EQ(CHidingObjectsGame::MakeStageKey(), first);
    g_location.Players_Desc_Blocks.clear();
    EXPECT_EQ(CHidingObjectsGame::MakeStageKey(), "");
}

}  // namespace

// Under a dialog that suppresses the HUD, the pass ends by dimming the screen with the render
// pass's fade alpha; without such a dialog, or at alpha 0, nothing is dimmed.
TEST_F(HudPanelsTest, ASuppressedHudEndsDimmedByTheRenderPassFade) {
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    hgeSprite white(0, 0.0f, 0.0f, 16.0f, 16.0f);
    white.SetColor(0xFFFFFFFFu);
    g_fadeSprite = &white;
    const HTARGET target = g_hge->Target_Create(kScreenW, kScreenH, false);
    const struct {
        bool suppressed;
        float alpha;
        uint32_t pixel;
    } cases[] = {{true, 128.0f, 0xFF808080u}, {false, 128.0f, 0xFF000000u}, {true, 0.0f, 0xFF000000u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.suppressed << " " << c.alpha);
        g_hudSuppressed = c.suppressed;
        g_screenFadeAlpha = c.alpha;
        const uint32_t pixel = TargetPixelAfter(target, kScreenW, 1000, 380, [this] { game.DrawHud(); });
        for (const int shift : {16, 8, 0}) {
            EXPECT_NEAR(static_cast<int>(pixel >> shift & 0xFF), static_cast<int>(c.pixel >> shift & 0xFF),
                        2);
        }
    }
    g_hge->Target_Free(target);
    g_fadeSprite = nullptr;
    g_hudSuppressed = false;
    g_screenFadeAlpha = 0.0f;
}

// A game that notes the camera it was drawn with.
struct CameraNotingGame : CFindObject {
    void RenderObjects() override {
        drawnAt = hgeVector(g_camera.offsetX, g_camera.offsetY);
        ++drawn;
    }
    hgeVector drawnAt;
    int drawn = 0;
};

// The game left is drawn where the camera left it, its overlays as its picture: also when an
// earlier teleport from a scrolled view (the location map's jump to a room) remembered another
// camera, and the game was then left from the view's home (a game ended, a player's button).
TEST_F(HudPanelsTest, TheOverlaysOfTheGameLeftStandWhereItsPictureStands) {
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    g_camera.offsetX = 200.0f;
    game.JumpFromMap(2, 0.0f);
    game.m_flowState = CHidingObjectsGame::kFlowPlay;
    game.m_pendingGame = -1;
    g_camera.offsetX = 0.0f;
    ASSERT_TRUE(game.StartGame(0, 2, false, false, false, false));
    ASSERT_NE(g_fadingGame, nullptr);
    g_camera.offsetX = 50.0f;
    CBaseGame* const left = g_fadingGame;
    CBaseGame* const previous = g_previousGame;
    CameraNotingGame noting;
    g_fadingGame = &noting;
    g_previousGame = nullptr;
    game.DrawHud();
    g_fadingGame = left;
    g_previousGame = previous;
    EXPECT_EQ(noting.drawn, 1);
    EXPECT_EQ(noting.drawnAt.x, 0.0f) << "where the game was left";
    EXPECT_EQ(g_camera.offsetX, 50.0f) << "the camera is given back";
}

// A strip that notes which element the HUD asked it to describe.
struct DescribingStrip : CMultiElement {
    void ShowElementDescription(int i) override { described = i; }
    int described = -2;  // not asked
};

struct CarryingStrip : CMultiElement {
    void DrawHeldElement() override { ++heldDrawn; }
    int heldDrawn = 0;
};

// The overlay pass ends with the carried item, above the flights, also while the strip is
// hidden.
TEST_F(HudPanelsTest, TheOverlayDrawsTheCarriedItemEvenWithTheStripHidden) {
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    CarryingStrip strip;
    strip.visible = false;
    CBaseGui* const sampleStrip = g_inventoryPanel.control;
    g_inventoryPanel.control = &strip;
    game.RenderOverlay();
    g_inventoryPanel.control = sampleStrip;
    EXPECT_EQ(strip.heldDrawn, 1);
}

// Over "back_over" the drawer's button takes a press while the drawer is open or on its way
// there, not while it closes.
TEST_F(HudPanelsTest, TheDrawersButtonIsEnabledWhileTheDrawerOpensOrIsOpen) {
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    AddControl<CBaseGui>("back_over")->visible = true;
    CBaseGui* const sampleButton = g_inventoryButton2;
    g_inventoryButton2 = button_;
    struct Case {
        const char* label;
        bool atTarget;
        bool toTarget;
        bool enabled;
    };
    for (const Case c : {Case{"open", true, false, true}, Case{"opening", false, true, true},
                         Case{"closing", false, false, false}}) {
        SCOPED_TRACE(c.label);
        strip_->pos = c.atTarget ? strip_->home_pos + kDrawerTravel : strip_->home_pos;
        strip_->move_state = 0;
        if (!c.atTarget) {
            strip_->MoveToTarget(c.toTarget, false);
        }
        game.DrawHud();
        EXPECT_EQ(button_->enable, c.enabled);
    }
    strip_->move_state = 0;
    g_inventoryButton2 = sampleButton;
}

// The HUD pass has the strip describe its held element, else the one under the mouse (none
// here), but not while an element is carried.
TEST_F(HudPanelsTest, TheStripDescribesTheHeldElementUnlessOneIsCarried) {
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    DescribingStrip strip;
    strip.visible = true;
    CBaseGui* const sampleStrip = g_inventoryPanel.control;
    g_inventoryPanel.control = &strip;
    const struct {
        int dragState;
        int held;
        int described;
    } cases[] = {{CMultiElement::kIdle, 1, 1}, {CMultiElement::kIdle, -1, -1}, {CMultiElement::kHeld, 1, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dragState << " " << c.held);
        strip.drag_state = c.dragState;
        strip.held = c.held;
        strip.described = -2;
        game.DrawHud();
        EXPECT_EQ(strip.described, c.described);
    }
    g_inventoryPanel.control = sampleStrip;
}

// A screen with the list's tab: the load checks it, which unchecks the strip's tab of its radio
// group, and puts the bottom panel in its drawer arrangement: the list's tab disabled and
// already at its target, the list taken away. Checking a tab looks for its radio group through
// the GUI manager's control map, which must hold no control that an earlier test deleted.
namespace {

using HudAtLoadTest = ControllerTest;

TEST_F(HudAtLoadTest, TheListsTabIsCheckedAndThePanelStartsInItsDrawerArrangement) {
    CGuiLayer& layer = g_guiManager.layers[kHiddenObjectLayer];
    auto* stripTab = static_cast<CCheckBox*>(layer.Add(std::make_unique<CCheckBox>()));
    stripTab->SetName("InventoryBtn");
    stripTab->SetChecked(true);
    auto* listTab = static_cast<CCheckBox*>(layer.Add(std::make_unique<CCheckBox>()));
    listTab->SetName("SearchListBtn");
    listTab->pos = listTab->home_pos = hgeVector(900.0f, 700.0f);
    listTab->delta_second = hgeVector(0.0f, 60.0f);
    Load();
    ASSERT_TRUE(game.IsLoaded());
    EXPECT_FALSE(stripTab->IsChecked()) << "the list's tab was checked";
    EXPECT_FALSE(listTab->enable);
    EXPECT_EQ(listTab->pos, hgeVector(900.0f, 760.0f)) << "snapped to its target with the panels";
    ASSERT_NE(g_rightMenu, nullptr);
    CBaseGui* list = g_rightMenu->FindChild("list_game");
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->visible);
    EXPECT_FALSE(list->enable);
}

}  // namespace
