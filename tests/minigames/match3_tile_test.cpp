// The match-3 tile: its state names, the gates of SetTileState, the counter of block looks
// and the end of a run.
#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/headless_engine.h"
#include "data/records/scene_desc.h"
#include "engine/hge.h"
#include "game/world_object_manager.h"
#include "match3_fixture.h"
#include "minigames/match3/match3_tile.h"
#include "services/media/particle_manager.h"

namespace {

using Tile = CMatch3WorldObject;

// The fixture lays a 1024 by 768 tile field over the set-up of Match3Test. Its tests ask for
// states directly through SetTileState and then let Step run the object manager until the
// animation has ended, so a request and its outcome at the end of the run can be checked apart.
class Match3TileTest : public Match3Test {
protected:
    void SetUp() override {
        Match3Test::SetUp();
        TWorldField area;
        area.rect = {0, 0, 1024, 768};
        tileField_ = g_worldObjectManager.AddField(area, nullptr);
    }
    // A tile whose idle variant waits longer than any test runs.
    Tile* Make(const char* name) {
        // The cast gives null both when nothing was created and when the object is of another
        // class, so callers assert on the result before they use it.
        auto* tile =
            dynamic_cast<Tile*>(g_worldObjectManager.CreateObject(name, CWorldObject::kMatch3Tile, tileField_, 0, 1));
        if (tile != nullptr) {
            // Equal limits leave a single delay to pick, 100. They are set before the pick so that
            // the pick draws from them.
            tile->m_idleDelayMin = tile->m_idleDelayMax = 100.0f;
            tile->PickRandomDelay();
        }
        return tile;
    }
    void Step(int frames) {
        Frames(frames, [](float dt) { g_worldObjectManager.UpdateObjects(dt); });
    }
    // The lookup is checked by at(), so a look that the description lacks fails the test instead
    // of reading past the list.
    [[nodiscard]] static int BlockLook(Tile* tile, int counter) {
        return tile->m_kindAnimations.at(Tile::kBaseBlock).first.at(counter);
    }
    WorldField* tileField_ = nullptr;
};

TEST_F(Match3TileTest, StateNamesAreExact) {
    // Names match whole and by case: "base" is only the start of "base_default" and "Accepted"
    // differs by its capital, so both give -1, the answer for an unknown name.
    const struct {
        const char* name;
        int kind;
    } cases[] = {{"base_default", 0}, {"idle", 3}, {"over_artefact", 6}, {"blocked_no_image_free", 11},
                 {"accepted", 12},    {"Accepted", -1}, {"base", -1}, {"", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Tile::StateKindFromName(c.name), c.kind);
    }
}

TEST_F(Match3TileTest, ATileNeedsADefaultLook) {
    // This description has an idle look and a plain animation but no "base_default" entry, and
    // neither of the two stands in for it.
    AddDescription("plain", "<type>plain</type><animation_descs><animation><name>idle</name><states><s>m3_base</s>"
                            "</states></animation></animation_descs><animation>m3_base</animation>");
    g_worldObjectManager.Clear();
    ListDescriptions({"red", "plain"});
    LoadLocation();
    EXPECT_EQ(Make("plain"), nullptr);
    // A tile made from the same fresh list shows that the list was read, so the null for "plain"
    // comes from its description.
    Tile* red = Make("red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->m_baseKind, Tile::kBaseDefault);
    EXPECT_NE(red->mainAnim, -1);
}

TEST_F(Match3TileTest, CountersAreClampedToTheLooks) {
    Tile* stone = Make("stone");
    ASSERT_NE(stone, nullptr);
    const struct {
        // The stone has three block looks, 0 to 2. A counter below 0 takes look 0 and one above 2
        // takes look 2, so -3 gives 0 and 50 gives 2.
        int counter, index;
    } cases[] = {{-3, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 2}, {50, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter);
        EXPECT_EQ(stone->GetStateAnimation(Tile::kBaseBlock, c.counter, false), BlockLook(stone, c.index));
        // GetStateAnimation is more than a lookup: it also makes the kind asked for the current
        // state, even when it finds no animation and returns -1, as the kOver call below shows.
        EXPECT_EQ(stone->m_currentState, Tile::kBaseBlock);
    }
    EXPECT_EQ(stone->GetStateAnimation(Tile::kBaseBlock, 0, true), -1) << "no second layer";
    EXPECT_EQ(stone->GetStateAnimation(Tile::kOver, 0, false), -1) << "no entry";
    EXPECT_EQ(stone->m_currentState, Tile::kOver);
    // The clamped value is what the tile keeps: -4 is stored as 0, so later steps count from a
    // valid look.
    stone->SetTileState(Tile::kBaseBlock, -4, false, false);
    EXPECT_EQ(stone->m_counter, 0);
}

TEST_F(Match3TileTest, ABrokenBlockLayerShowsOneLayerLessAtTheEndOfItsRun) {
    Tile* stone = Make("stone");
    ASSERT_NE(stone, nullptr);
    stone->SetTileState(Tile::kBaseBlock, 2, false, false);
    EXPECT_EQ(stone->mainAnim, BlockLook(stone, 2));
    // The counter starts at 2. The first run ends at 1, the second at 0, and the third stays at 0
    // because there is no layer left to take.
    for (int expected : {1, 0, 0}) {
        SCOPED_TRACE(expected);
        stone->SetTileState(Tile::kBlockedFree, stone->m_counter, false, false);
        EXPECT_EQ(stone->m_currentState, Tile::kBlockedFree);
        // Were this request taken, the counter would be back at 2 and the run would not end one
        // layer lower.
        stone->SetTileState(Tile::kBaseBlock, 2, false, false);
        EXPECT_EQ(stone->m_currentState, Tile::kBlockedFree) << "a freed block takes no request";
        Step(40);
        EXPECT_EQ(stone->m_currentState, Tile::kBaseBlock);
        EXPECT_EQ(stone->m_counter, expected);
        EXPECT_EQ(stone->mainAnim, BlockLook(stone, expected));
    }
}

TEST_F(Match3TileTest, StateGates) {
    Tile* red = Make("red");
    ASSERT_NE(red, nullptr);
    const struct {
        // A request was taken when the last column equals the second, and refused when it equals
        // the first. Selected gives way to kOver but not to the idle look or kOverArtefact, while
        // a fall gives way to kAccepted alone among the requests tried. Kind 13 is one past the 12
        // of "accepted" and changes nothing.
        int from, request, after;
    } cases[] = {
        {Tile::kSelected, Tile::kIdle, Tile::kSelected},
        {Tile::kSelected, Tile::kOverArtefact, Tile::kSelected},
        {Tile::kSelected, Tile::kOver, Tile::kOver},
        {Tile::kFall, Tile::kBaseDefault, Tile::kFall},
        {Tile::kFall, Tile::kOver, Tile::kFall},
        {Tile::kFall, Tile::kFall, Tile::kFall},
        {Tile::kFall, Tile::kAccepted, Tile::kAccepted},
        {Tile::kBaseDefault, Tile::kBlocked, Tile::kBaseDefault},
        {Tile::kBaseDefault, 13, Tile::kBaseDefault},
    };
    for (const auto& c : cases) {
        // Both kinds fit in one number: the last two digits are the request and the digits before
        // them the starting state.
        SCOPED_TRACE(c.from * 100 + c.request);
        // Each case gets a new tile, since a state such as kAccepted would refuse the starting
        // state of the next case.
        Tile* tile = Make("red");
        ASSERT_NE(tile, nullptr);
        tile->SetTileState(c.from, 0, false, false);
        tile->SetTileState(c.request, 4, false, false);
        EXPECT_EQ(tile->m_currentState, c.after);
    }
    red->SetTileState(Tile::kAccepted, 0, false, false);
    EXPECT_TRUE(red->m_accepted);
    // Accepted is final: none of these requests, not even kOver, which a selected tile takes,
    // leads out of it.
    for (int request : {Tile::kBaseDefault, Tile::kFall, Tile::kSelected, Tile::kOver}) {
        red->SetTileState(request, 0, false, false);
        EXPECT_EQ(red->m_currentState, Tile::kAccepted);
    }
    Step(40);
    // The tile is gone by now, so the pointer is only handed to the manager and no member is read
    // through it.
    EXPECT_FALSE(g_worldObjectManager.IsRegisteredObject(red)) << "gone once its accept run ended";
}

TEST_F(Match3TileTest, AHoveredTileEndsNoRunAndZoomsOnce) {
    Tile* red = Make("red");
    ASSERT_NE(red, nullptr);
    red->SetTileState(Tile::kFall, 0, false, false);
    red->SetTileState(Tile::kOver, 0, false, false);
    EXPECT_FALSE(red->m_hoverLatch) << "a falling tile takes no hover";
    Step(40);
    EXPECT_EQ(red->m_currentState, Tile::kBaseDefault) << "the fall ended";
    red->SetTileState(Tile::kOver, 0, false, false);
    EXPECT_TRUE(red->m_hoverLatch);
    red->SetTileState(Tile::kAccepted, 0, false, false);
    EXPECT_FALSE(red->m_hoverLatch);
    // The latch is set by hand because an accepted tile refuses kOver, the request that set it
    // above.
    red->m_hoverLatch = true;  // still under the mouse
    // These 60 frames are more than the 40 that end an accept run without hover, so it is the
    // latch that keeps the tile.
    Step(60);
    EXPECT_TRUE(g_worldObjectManager.IsRegisteredObject(red)) << "no run ends while hovered";
    // The scale is still 1.1 after 60 hovered frames, so the zoom does not add up from frame to
    // frame.
    EXPECT_FLOAT_EQ(red->GetDrawScale(), 1.1f);
    red->ClearHover();
    Step(40);
    EXPECT_FALSE(g_worldObjectManager.IsRegisteredObject(red));
}

}  // namespace

namespace {

// At rest a tile plays its idle look once its delay has run, and returns to its base look
// at the end of that run; under the mouse it never idles.
TEST_F(Match3TileTest, AnIdleRunComesBetweenTheDelaysButNotUnderTheMouse) {
    Tile* red = Make("red");
    ASSERT_NE(red, nullptr);
    red->m_idleDelayMin = red->m_idleDelayMax = 0.5f;
    // The new limits replace the 100 set by Make, and a new pick is needed for them to count.
    red->PickRandomDelay();
    red->SetTileState(Tile::kOver, 0, false, false);
    Step(60);
    EXPECT_FALSE(red->m_idleVariant) << "no idle run while over";
    red->SetTileState(Tile::kBaseDefault, 0, false, false);
    // One frame is enough, because the delay ran out while the tile was under the mouse and only
    // the start of the idle run was held back.
    Step(1);
    EXPECT_TRUE(red->m_idleVariant);
    EXPECT_EQ(red->m_currentState, Tile::kIdle);
    Step(60);
    EXPECT_EQ(red->m_baseKind, Tile::kBaseDefault);
}

}  // namespace

namespace {

// The tiles' move effect: still sparkles of 4 pixels that live 5 s.
constexpr char kTeleportDecl[] = R"(<magic_particles><array>
    <particle><name>TeleportFX</name><dir>t/teleport.ptc</dir><loop>1</loop></particle></array></magic_particles>)";
// With speed 0 and a life of 5 a sparkle stays where it was born for the whole test, so one left
// behind would show.
constexpr char kTeleport[] = R"(magic_particles 1
folder t { emitter TeleportFX { image square 4 rate 100 life 5 5 speed 0 0 size 4 4 loop 1 duration 10 } })";

class Match3TileEmitterTest : public Match3TileTest {
protected:
    // The files are in place before the manager reads them, and the manager is ready before a test
    // makes a tile, so that the tile can get its m_moveEmitter.
    void SetUp() override {
        Match3TileTest::SetUp();
        Files()["t/magic.xml"] = kTeleportDecl;
        Files()["t/teleport.ptc"] = kTeleport;
        g_particleManager.Init();
        g_particleManager.LoadDeclarations("t/magic.xml");
    }
    void TearDown() override {
        g_particleManager.Shutdown();
        Match3TileTest::TearDown();
    }
    [[nodiscard]] static uint32_t PixelAfter(int x, int y, const std::function<void()>& draw) {
        HTARGET target = g_hge->Target_Create(1024, 768, false);
        const uint32_t pixel = TargetPixelAfter(target, 1024, x, y, draw);
        g_hge->Target_Free(target);
        // The mask drops the alpha byte, so a pixel without colour compares equal to 0 whatever
        // its alpha.
        return pixel & 0xFFFFFFu;
    }
};

// A moved tile takes its sparkles along: none stay behind.
TEST_F(Match3TileEmitterTest, TheMoveEffectJumpsWithTheTile) {
    Tile* red = Make("red");
    ASSERT_NE(red, nullptr);
    ASSERT_NE(red->m_moveEmitter, -1);
    red->position = hgeVector(200, 200);
    g_particleManager.Start(red->m_moveEmitter);
    for (int i = 0; i < 5; ++i) {
        Frames(1, [red](float dt) { g_worldObjectManager.UpdateObjects(dt); });
        // The tile is drawn after each update because Render is what brings the effect to the
        // tile's position. The pixel itself is of no interest here.
        static_cast<void>(PixelAfter(0, 0, [red] { red->Render(); }));
    }
    // Drawing the emitter alone keeps the tile's own picture from passing for a sparkle.
    const auto sparkles = [red] { g_particleManager.Render(red->m_moveEmitter, nullptr, false, nullptr, nullptr); };
    ASSERT_NE(PixelAfter(200, 200, sparkles), 0u) << "the sparkles shine where the tile stands";
    red->position = hgeVector(600, 500);
    // No frame runs after the move, so this one Render has to carry the living sparkles along. The
    // check below depends on it having been called.
    EXPECT_EQ(PixelAfter(200, 200, [red] { red->Render(); }), 0u) << "nothing left where it stood";
    EXPECT_NE(PixelAfter(600, 500, sparkles), 0u) << "the sparkles went with it";
}

}  // namespace
