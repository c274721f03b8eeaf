// The find variants that change what the player sees: the lantern over the whole screen,
// and the glass and the magnifier, which show a part of the scene's off-screen picture at
// the pointer. Pixel probes read what each pass draws with the pointer at a known place;
// the blue 16 by 16 key lies at (100, 300) in the scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/headless_engine.h"
#include "data/records/game_params.h"
#include "data/records/globals.h"
#include "engine/hge.h"
#include "find_game_fixture.h"
#include "find_helpers.h"
#include "game/world_object_manager.h"
#include "gui/dialog.h"
#include "gui/globals.h"
#include "hidden_object/find_game/find_lantern.h"
#include "hidden_object/find_game/glass_finding.h"
#include "hidden_object/find_game/lupa_finding.h"
#include "services/cursor_manager.h"
#include "services/media/scene_background.h"
#include "services/media/wind_effect.h"
#include "services/render_targets.h"

namespace {

constexpr char kTargets[] = R"(<Targets><Item name="LupaEmulation" Width="1024" Height="768"/></Targets>)";

struct Probe {
    int x = 0;
    int y = 0;
    uint32_t colour = 0;
};

// The passes the variants draw in: the game's background, and the HUD pass over everything.
struct BackgroundPass {
    template <class Game>
    void operator()(Game& game) const {
        game.RenderBackground();
    }
};
struct HudPass {
    template <class Game>
    void operator()(Game& game) const {
        game.RenderObjects();
    }
};

// The variant on the fixture's scene with the key placed, the off-screen target of the
// scene, and a screen-sized target for the probes of what it draws in its pass.
template <class Game, class Pass>
class ViewVariantTest : public FindVariantTest<Game> {
protected:
    void SetUp() override {
        FindVariantTest<Game>::SetUp();
        this->Files()["t/targets.xml"] = kTargets;
        ASSERT_TRUE(g_renderTargets.Load("t/targets.xml"));
        probe_ = g_hge->Target_Create(kScreenW, kScreenH, false);
        ASSERT_NE(probe_, nullptr);
        ASSERT_NE(this->Place("key", kKeyX, kRow), nullptr);
    }
    void TearDown() override {
        g_hge->Target_Free(probe_);
        g_renderTargets.Release();
        g_modalDialogs.clear();
        FindVariantTest<Game>::TearDown();
    }

    // One frame with the pointer at the point, then each probe of what the pass draws alone.
    void ExpectShown(const hgeVector& pointer, const std::vector<Probe>& probes) {
        g_hge->Input_SetMousePos(pointer.x, pointer.y);
        this->Play(1);
        for (const Probe& probe : probes) {
            SCOPED_TRACE(testing::Message() << "probe " << probe.x << "," << probe.y);
            const uint32_t pixel =
                TargetPixelAfter(probe_, kScreenW, probe.x, probe.y, [this] { Pass{}(*this->variant_); });
            EXPECT_EQ(pixel, probe.colour) << std::hex << pixel;
        }
    }

    // A sprite over the blue texture of the objects, with its hot spot at its middle.
    std::unique_ptr<hgeSprite> CentredSprite(const char* name) {
        const hgeSprite* model = g_worldObjectManager.GetObjectSprite(name);
        EXPECT_NE(model, nullptr) << name;
        if (model == nullptr) {
            return nullptr;
        }
        float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
        model->GetTextureRect(&x, &y, &w, &h);
        auto sprite = std::make_unique<hgeSprite>(model->GetTexture(), x, y, w, h);
        sprite->SetHotSpot(w / 2.0f, h / 2.0f);
        return sprite;
    }

    HTARGET probe_ = nullptr;
};

// The window's size and offset, and where the pointer stands.
struct WindowCase {
    const char* label;
    std::vector<std::string> params;
    hgeVector pointer;
    std::vector<Probe> probes;
};

std::vector<std::string> WithWindow(std::vector<std::string> params) {
    params.insert(params.end(), {"width:40", "height:40", "finds:key#1"});
    return params;
}

using GlassTest = ViewVariantTest<CGlassFinding, BackgroundPass>;

// The 40 by 40 window is centred on the pointer (moved by dx, dy) and shows the picture's
// same place there.
TEST_F(GlassTest, TheWindowShowsTheSceneWhereItStands) {
    const WindowCase cases[] = {
        {"on the key", WithWindow({}), {108.0f, 308.0f}, {{104, 304, kBlue}, {120, 304, kBlack}}},
        {"key outside the window", WithWindow({}), {150.0f, 308.0f}, {{104, 304, kBlack}, {140, 304, kBlack}}},
        {"moved onto the key", WithWindow({"dx:30"}), {80.0f, 308.0f}, {{104, 304, kBlue}, {92, 304, kBlack}}},
        {"the same pointer unmoved", WithWindow({}), {80.0f, 308.0f}, {{104, 304, kBlack}}},
        {"moved down past the key", WithWindow({"dy:30"}), {108.0f, 308.0f}, {{104, 304, kBlack}, {104, 340, kBlack}}},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(this->Start(c.params));
        ASSERT_NE(variant_->m_lens.m_target, nullptr);
        EXPECT_FALSE(variant_->HasSearchList());
        ExpectShown(c.pointer, c.probes);
        EXPECT_EQ(g_cursorManager.kind, CCursorManager::kNoPointer);
    }
}

// The window shows the scene as the screen does, the wind drifting over the game included.
TEST_F(GlassTest, TheWindowShowsTheWindOverTheScene) {
    const std::unique_ptr<hgeSprite> leaf = CentredSprite("vase_open");
    ASSERT_NE(leaf, nullptr);
    CWindEffect wind;
    wind.particles.push_back({300.0f, 500.0f, leaf.get(), 0.0f, false, 255.0f});
    g_sceneBackground.wind = &wind;
    ASSERT_TRUE(Start(WithWindow({})));
    ExpectShown({300.0f, 500.0f}, {{300, 500, kGreen}, {330, 500, kBlack}});
    g_sceneBackground.wind = nullptr;
}

// The glass picture is drawn over the window at alpha 100, centred on the pointer.
TEST_F(GlassTest, TheGlassIsDrawnAtAlphaOneHundredOverTheWindow) {
    const std::unique_ptr<hgeSprite> glass = CentredSprite("vase_open");
    ASSERT_NE(glass, nullptr);
    ASSERT_TRUE(Start(WithWindow({})));
    variant_->m_glassSprite = glass.get();
    g_hge->Input_SetMousePos(300.0f, 500.0f);
    Play(1);
    const uint32_t pixel = TargetPixelAfter(probe_, kScreenW, 300, 500, [this] { variant_->RenderBackground(); });
    EXPECT_EQ(pixel & 0x00FF00FFu, 0u) << std::hex << pixel;
    EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), 100, 2) << std::hex << pixel;
    EXPECT_EQ(TargetPixelAfter(probe_, kScreenW, 300, 520, [this] { variant_->RenderBackground(); }), kBlack);
}

TEST_F(GlassTest, NothingIsShownAndTheCursorIsLeftAloneBehindADialog) {
    ASSERT_TRUE(Start(WithWindow({})));
    CXDialog dialog;
    g_modalDialogs.push_back(&dialog);
    g_cursorManager.kind = 7;
    ExpectShown({108.0f, 308.0f}, {{104, 304, kBlack}});
    EXPECT_EQ(g_cursorManager.kind, 0) << "the frame's own choice";
    g_cursorManager.kind = 7;
    static_cast<void>(TargetPixelAfter(probe_, kScreenW, 0, 0, [this] { variant_->RenderBackground(); }));
    EXPECT_EQ(g_cursorManager.kind, 7);
}

using LupaTest = ViewVariantTest<CLupaFinding, HudPass>;

// At scale 2 a region of 20 by 20 texels at the pointer minus (20, 20), moved by the offset
// halved, fills the 40 by 40 window up and left of the pointer, moved by the offset: the key
// shows from x = 92 where it lies from 100.
TEST_F(LupaTest, TheWindowShowsTheSceneEnlargedAtThePointer) {
    const WindowCase cases[] = {
        {"no offset", WithWindow({"scale:2"}), {108.0f, 308.0f},
         {{93, 300, kBlue}, {91, 300, kBlack}, {80, 280, kBlack}, {107, 307, kBlue}, {112, 312, kBlack}}},
        {"moved right", WithWindow({"scale:2", "dx:20"}), {108.0f, 308.0f},
         {{93, 300, kBlue}, {123, 300, kBlue}, {126, 300, kBlack}, {89, 300, kBlack}}},
        {"scale 4", WithWindow({"scale:4"}), {104.0f, 304.0f},
         {{87, 300, kBlack}, {89, 300, kBlue}, {103, 303, kBlue}, {66, 266, kBlack}}},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(this->Start(c.params));
        ExpectShown(c.pointer, c.probes);
        EXPECT_EQ(g_cursorManager.kind, CCursorManager::kNoPointer);
    }
}

// An absent or broken "scale" gives no magnification: the window is left out, the
// magnifier itself still drawn.
TEST_F(LupaTest, WithoutAScaleAboveZeroOnlyTheMagnifierIsDrawn) {
    const std::unique_ptr<hgeSprite> lupa = CentredSprite("vase_open");
    ASSERT_NE(lupa, nullptr);
    for (const char* scale : {"", "scale:0", "scale:-2", "scale:x"}) {
        SCOPED_TRACE(scale);
        ASSERT_TRUE(Start(WithWindow({scale})));
        EXPECT_LE(variant_->m_magnification, 0.0f);
        variant_->m_lupaSprite = lupa.get();
        ExpectShown({200.0f, 308.0f},
                    {{200, 308, kGreen}, {170, 290, kBlack}, {100, 300, kBlack}});
    }
}

TEST_F(LupaTest, NothingIsShownBehindADialog) {
    ASSERT_TRUE(Start(WithWindow({"scale:2"})));
    CXDialog dialog;
    g_modalDialogs.push_back(&dialog);
    ExpectShown({108.0f, 308.0f}, {{93, 300, kBlack}});
}

using LanternTest = ViewVariantTest<CFindObjectLantern, HudPass>;

// The blue 16 by 16 picture, 17 times larger, centred on the pointer: 272 pixels across,
// over the HUD as well.
TEST_F(LanternTest, TheLanternIsDrawnSeventeenTimesLargerCentredOnThePointer) {
    const std::unique_ptr<hgeSprite> lantern = CentredSprite("lamp");
    ASSERT_NE(lantern, nullptr);
    ASSERT_TRUE(Start({"hint_alpha:40", "finds:key#1"}));
    EXPECT_EQ(variant_->GetObjectsAlpha(), 40);
    EXPECT_FALSE(variant_->StoreSceneState(nullptr));
    variant_->m_lanternSprite = lantern.get();
    for (const hgeVector pointer : {hgeVector{400.0f, 400.0f}, hgeVector{990.0f, 50.0f}}) {
        SCOPED_TRACE(testing::Message() << pointer.x << "," << pointer.y);
        const int x = static_cast<int>(pointer.x);
        const int y = static_cast<int>(pointer.y);
        ExpectShown(pointer,
                    {{x - 135, y, kBlue}, {x - 137, y, kBlack}, {x, y + 135, kBlue}, {x, y + 137, kBlack}});
        EXPECT_EQ(variant_->m_lanternPosition.x, pointer.x);
        EXPECT_EQ(variant_->m_lanternPosition.y, pointer.y);
    }
    g_gameParams.finding_with_lantern_alpha = 0;
    ExpectShown({400.0f, 400.0f}, {{400, 400, kBlack}});
    g_gameParams.finding_with_lantern_alpha = TGameParams{}.finding_with_lantern_alpha;
}

TEST_F(LanternTest, AFieldThatLeavesTheCornerFreeGivesThePlainCursorEachFrame) {
    ASSERT_TRUE(Start({"finds:key#1"}));
    field_->left = 10.0f;
    for (int frame = 0; frame < 3; ++frame) {
        g_cursorManager.kind = 5;
        Play(1);
        EXPECT_EQ(g_cursorManager.kind, 0);
    }
}

}  // namespace
