/*
 * Stores a location's state between two frames while a hook draws a white square over the whole
 * target, then reads a pixel back to see whether the square got through. StoreLocationState
 * reaches the live game and the drawing through g_progressHooks, so both hooks must be set before
 * it is called.
 */
#include <cstdlib>

#include "../core/engine/engine_fixture.h"
#include "data/records/location_desc.h"
#include "scenes/progress_hooks.h"
#include "scenes/profile.h"
#include "scenes/profile_folder.h"

namespace {

// The capture draws the world objects from an update, outside any frame: the engine must drop
// those draw calls rather than let them reach the next frame.
class CaptureDrawingTest : public EngineTest {};

// Reports and stores nothing, because only the drawing done during the capture matters here.
class StillGame final : public CCapturedGame {
public:
    void StoreState(TLocationState*) override {}
    void StoreStateChecked(TLocationState*) override {}
    bool StoreSceneState(TLocationState*) override { return false; }
    [[nodiscard]] bool HasSearchList() const override { return false; }
    [[nodiscard]] std::string GetProgressText() const override { return {}; }
    [[nodiscard]] TCapturedCounters GetCapturedCounters() const override { return {}; }
};

TEST_F(CaptureDrawingTest, WorldObjectsDrawnDuringACaptureReachNoFrame) {
    // The capture below is asked to write its file, so the data folder is pointed at the test's
    // own. The cached path is cleared as well, or an earlier one could still be used.
    setenv("XDG_DATA_HOME", Folder().c_str(), 1);
    g_appDataFolderCache.clear();
    // A static can be used in the hook's lambda without a capture. It is assigned on its own line
    // because an initializer would run only once and keep the first engine if the test is
    // repeated.
    static HGE* hge = nullptr;
    hge = hge_;
    HTARGET target = hge_->Target_Create(kSize, kSize, false);
    // A complete frame gives the target a known colour, so a different pixel later can only come
    // from what follows.
    ASSERT_TRUE(hge_->Gfx_BeginScene(target));
    hge_->Gfx_Clear(kBackground);
    hge_->Gfx_EndScene();

    StillGame live;
    TGame game;
    game.liveGame = reinterpret_cast<CBaseGame*>(&live);
    TSubLocation sub;
    sub.n = 1;
    g_progressHooks.capturedGame = [](CBaseGame* handle) { return reinterpret_cast<StillGame*>(handle); };
    g_progressHooks.renderWorldObjects = [] {
        hgeQuad quad{};
        const float corners[4][2] = {{0, 0}, {kSize, 0}, {kSize, kSize}, {0, kSize}};
        for (int i = 0; i < 4; ++i) {
            quad.v[i] = {corners[i][0], corners[i][1], 0.5f, 0xFFFFFFFF, 0, 0};
        }
        quad.blend = BLEND_DEFAULT;
        hge->Gfx_RenderQuad(&quad);
    };
    CProfile profile;
    profile.name = L"Player";
    profile.StoreLocationState(TLocation{}, &sub, &game, false, false);
    // Shows that the capture took place; otherwise the pixel could be unchanged just because
    // nothing was drawn.
    ASSERT_EQ(profile.progress.locationStates.count(1), 1u);

    // This frame draws nothing itself: a square left over from the capture would come out here.
    ASSERT_TRUE(hge_->Gfx_BeginScene(target));
    hge_->Gfx_EndScene();
    HTEXTURE texture = hge_->Target_GetTexture(target);
    const uint32_t* pixels = hge_->Texture_Lock(texture, true);
    ASSERT_NE(pixels, nullptr);
    // The pixel in the middle of the target, well inside the square: with a kSize of 64 it would
    // be index 2048 + 32 = 2080.
    EXPECT_EQ(pixels[kSize * kSize / 2 + kSize / 2], kBackground);
    hge_->Texture_Unlock(texture);
    hge_->Target_Free(target);
    g_progressHooks = {};
    g_appDataFolderCache.clear();
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
