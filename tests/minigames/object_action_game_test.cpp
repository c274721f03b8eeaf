// The object-action game: done when every object stands in its last state, and the mini
// window's buttons; the mini-game types in the game factory.
#include <gtest/gtest.h>

#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/base_gui.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "hidden_object/controller/game_factory.h"
#include "hidden_object/controller/globals.h"
#include "minigame_fixture.h"
#include "minigames/framework/minigame_classes.h"
#include "minigames/framework/object_action_game.h"
#include "minigames/tile_puzzles/tag.h"

namespace {

// Drives one object-action game whose field holds a single object, the lever, so the lever's state
// alone decides whether every object is in its last state.
class ObjectActionTest : public MiniGameTest {
protected:
    void SetUp() override {
        MiniGameTest::SetUp();
        action_ = std::make_unique<CObjectActionGame>();
        // The order matters: AddField takes the game itself, the lever needs the field, and Init
        // runs last, on a game that already has its record and its object.
        action_->SetOwner(&record_);
        TWorldField area;
        area.rect = {0, 0, 1024, 768};
        field_ = g_worldObjectManager.AddField(area, action_.get());
        lever_ = g_worldObjectManager.CreateObject("lever", CWorldObject::kSpriteObject, field_, -1, 0);
        ASSERT_NE(lever_, nullptr);
        action_->Init();
    }
    void TearDown() override {
        // A test may have pointed this global at a TGame on its own stack, which is gone by now;
        // it is cleared before the game and the base fixture are torn down.
        g_currentGameRecord = nullptr;
        action_.reset();
        MiniGameTest::TearDown();
    }
    void Run(int frames) {
        Frames(frames, [this](float dt) { action_->Update(dt); });
    }

    std::unique_ptr<CObjectActionGame> action_;
    // Not owned: the object manager creates it, and the fixture only keeps the pointer.
    CWorldObject* lever_ = nullptr;
};

TEST_F(ObjectActionTest, IsDoneOnceEveryObjectStandsInItsLastState) {
    EXPECT_TRUE(action_->IsJustCompleted());  // until the first frame
    Run(2);
    EXPECT_FALSE(action_->IsJustCompleted());
    CBaseGui* close = g_guiManager.FindGui(2, "CloseMiniWindowBtn");
    CBaseGui* skip = g_guiManager.FindGui(2, "SkipMiniWindowBtn");
    EXPECT_TRUE(close->visible && close->enable);
    EXPECT_FALSE(skip->visible || skip->enable);
    EXPECT_FALSE(action_->HasSearchList());

    // With the lever advanced, the entry in m_flyingObjects is all that holds completion back;
    // clearing it turns the result from false to true.
    lever_->AdvanceState(true);
    action_->m_flyingObjects.push_back(std::make_unique<FlyingObject>());  // still on its way
    Run(2);
    EXPECT_FALSE(action_->IsJustCompleted());
    action_->m_flyingObjects.clear();
    Run(2);
    EXPECT_TRUE(action_->IsJustCompleted());
}

TEST_F(ObjectActionTest, ASubGameSkipsTheObjectTestAndKeepsItsList) {
    // The lever is never advanced here. The same two frames leave an ordinary game undone, so the
    // true below comes from sub_game, not from the objects.
    TGame subGame;
    subGame.sub_game = true;
    g_currentGameRecord = &subGame;
    ASSERT_NE(action_->m_listBox, nullptr);
    action_->m_listBox->SetVisible(true);
    Run(2);
    EXPECT_TRUE(action_->IsJustCompleted());
    EXPECT_TRUE(action_->m_listBox->visible);
}

TEST(MiniGameClasses, AreMadeByTheFactory) {
    // Registration comes first so that CreateGame can find the types 5, 10 and 18. A null result
    // also fails the casts below, since dynamic_cast of null gives null.
    RegisterMiniGameClasses();
    const std::unique_ptr<CBaseGame> puzzle(CreateGame(5));
    const std::unique_ptr<CBaseGame> tag(CreateGame(10));
    const std::unique_ptr<CBaseGame> action(CreateGame(18));
    EXPECT_NE(dynamic_cast<CPuzzleGame*>(puzzle.get()), nullptr);
    EXPECT_NE(dynamic_cast<CTag*>(tag.get()), nullptr);
    EXPECT_NE(dynamic_cast<CObjectActionGame*>(action.get()), nullptr);
    EXPECT_TRUE(puzzle->IsMiniGame());
    EXPECT_FALSE(action->IsMiniGame());
}

}  // namespace
