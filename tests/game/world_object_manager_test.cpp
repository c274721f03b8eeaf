/*
 * Checks how the world-object manager keeps objects in fields owned by games, and how it finds,
 * draws, updates and deletes them. Deletion gets the most attention: RemoveObject moves an object
 * from its field to the vanishing set, Unregister queues it, and the next UpdateObjects frees it,
 * while other calls free it at once. The tests call UpdateObjects and RenderObjects themselves in
 * place of the game loop, and count destructor calls to see that nothing is freed twice. Ownership
 * passing from one game to another is covered too.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/globals.h"
#include "data/records/scene_desc.h"
#include "game/controller_hooks.h"
#include "game/globals.h"
#include "game/scene_world_objects.h"
#include "game/sprite_world_object.h"
#include "game/world_object_manager.h"
#include "services/media/particle_manager.h"
#include "services/media/sprite_drawing.h"
#include "test_game.h"
#include "world_fixture.h"

namespace {

// Counts its deletions, so a test sees an object deleted exactly once.
class CountedObject : public CWorldObject {
public:
    // The counter lives outside the object so that it can be read after the deletion; it therefore
    // has to outlive the object.
    explicit CountedObject(int* deletions) : deletions_(deletions) {}
    ~CountedObject() override { ++*deletions_; }
    void Render() override { ++renders; }
    [[nodiscard]] bool HitTest(float, float) override { return true; }
    void Update(float) override { ++updates; }
    // The vanish effect ends at once: the object unregisters itself on its next update.
    void Vanish() override { vanishing = true; }

    int renders = 0;
    int updates = 0;
    bool vanishing = false;

private:
    int* deletions_;
};

// The arguments are edges, not a width and height, and FindFieldAt counts the right and bottom
// edges as inside.
TWorldField Area(int left, int top, int right, int bottom) {
    TWorldField field;
    field.rect = {left, top, right, bottom};
    return field;
}

// The vase (red, left half opaque) and the jar (solid blue), both 32 x 32.
class ManagerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Both descriptions have the type pot, so a search by type finds the two of them while a
        // search by name tells them apart.
        AddDescription("vase",
                       "<type>pot</type>" + States(State("<sprite>vase</sprite>")) + "<sprite>vase</sprite>");
        AddDescription("jar", "<type>pot</type>" + States(State("<sprite>vase_over</sprite>")) +
                                  "<sprite>vase_over</sprite>");
        ListDescriptions({"vase", "jar"});
        LoadLocation();
        field_ = manager().AddField(Area(0, 0, 200, 200), &game_);
    }
    void TearDown() override {
        // Objects refer to descriptions held by the manager, so they are destroyed before the base
        // fixture clears it.
        manager().DestroyAllObjects();
        WorldTest::TearDown();
    }
    static CWorldObjectManager& manager() { return g_worldObjectManager; }
    // The layer is set after creation because CreateObject takes it from the description and not
    // from its argument. The sprites are loaded here so that an object can be picked before it has
    // been drawn.
    CWorldObject* Make(const char* name, float x, float y, int layer) {
        CWorldObject* object = manager().CreateObject(name, CWorldObject::kSpriteObject, field_, -1, 0);
        EXPECT_NE(object, nullptr);
        object->SetPosition(x, y);
        object->layer = layer;
        object->LoadSprites();
        return object;
    }

    TestGame game_;
    WorldField* field_ = nullptr;
};

TEST_F(ManagerTest, CreatesObjectsByKind) {
    // Kind 0 fails only for the name without a description. Kinds 4, 5 and -1 are refused even
    // though the vase has one.
    const struct {
        const char* name;
        int kind;
        bool made;
    } cases[] = {
        {"vase", 0, true},      {"nothing", 0, false}, {"vase", 2, false},  // no match-3 tile outside match-3
        {"no_movie", 3, false}, {"vase", 4, false},    {"vase", 5, false}, {"vase", -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " kind " + std::to_string(c.kind));
        CWorldObject* object = manager().CreateObject(c.name, c.kind, field_, 7, 0);
        EXPECT_EQ(object != nullptr, c.made);
        if (object != nullptr) {
            EXPECT_EQ(object->kind, c.kind);
            EXPECT_EQ(object->layer, 1) << "the description's layer, not the argument";
            EXPECT_EQ(object->baseLayer, 1);
            EXPECT_TRUE(field_->objects.contains(object));
        }
    }
    // Without a field or a name the result is null; no object is left that belongs to no field.
    EXPECT_EQ(manager().CreateObject("vase", 0, nullptr, 0, 0), nullptr);
    EXPECT_EQ(manager().CreateObject(nullptr, 0, field_, 0, 0), nullptr);
}

TEST_F(ManagerTest, FieldsAreFoundByIdAndOwner) {
    TestGame other;
    // The two fields share the area 100..200, so (150, 150) lies in both. A null owner accepts
    // either field, and a given owner narrows the search to its own.
    WorldField* second = manager().AddField(Area(100, 100, 300, 300), &other);
    EXPECT_EQ(second->fieldId, field_->fieldId + 1);
    EXPECT_EQ(manager().FindFieldAt(150, 150, nullptr), field_) << "overlapping: the lower id";
    EXPECT_EQ(manager().FindFieldAt(150, 150, &other), second);
    EXPECT_EQ(manager().FindFieldAt(200, 200, &game_), field_) << "edges belong to the field";
    EXPECT_EQ(manager().FindFieldAt(250, 50, nullptr), nullptr);
    EXPECT_TRUE(manager().ReplaceGame(&other, &game_));
    EXPECT_EQ(second->owner, &game_);
    EXPECT_FALSE(manager().ReplaceGame(nullptr, &game_));
    // After the replacement both fields belong to game_, so this one call empties the list.
    manager().UnregisterGame(&game_);
    EXPECT_TRUE(manager().fields.empty());
}

TEST_F(ManagerTest, LooksObjectsUp) {
    CWorldObject* vase = Make("vase", 10, 10, 1);
    CWorldObject* jar = Make("jar", 50, 10, 1);
    // The lookups read plain members of the objects: FindObjectById goes by hide_mutex_secret and
    // FindObjectByGroupId by receiver_mutex. A hide_object_mutex of -1 is what makes the jar count
    // as unlinked below.
    vase->hide_mutex_secret = 4;
    jar->receiver_mutex = 6;
    jar->hide_object_mutex = -1;
    EXPECT_EQ(manager().FindObjectById(4), vase);
    EXPECT_EQ(manager().FindObjectByGroupId(6), jar);
    std::vector<CWorldObject*> found;
    EXPECT_TRUE(manager().FindObjectsByType("pot", found, &game_));
    EXPECT_EQ(found.size(), 2u);
    TestGame other;
    EXPECT_FALSE(manager().FindObjectsByType("pot", found, &other));
    EXPECT_FALSE(manager().FindObjectsByType("", found, nullptr));
    EXPECT_TRUE(manager().FindGameObjectsByName("jar", found, nullptr));
    // The type search had left two objects in this vector; results of an earlier search do not
    // linger.
    EXPECT_EQ(found, std::vector<CWorldObject*>{jar});
    std::set<CWorldObject*> unlinked;
    manager().CollectUnlinkedObjects(unlinked);
    EXPECT_EQ(unlinked, std::set<CWorldObject*>{jar});
    manager().DestroyUnlinkedObjects(&other);
    EXPECT_TRUE(manager().IsRegisteredObject(jar)) << "another game's objects are left";
    manager().DestroyUnlinkedObjects(nullptr);
    EXPECT_FALSE(manager().IsRegisteredObject(jar));
    EXPECT_TRUE(manager().IsRegisteredObject(vase));
}

TEST_F(ManagerTest, DrawsByLayer) {
    // A higher layer is drawn later and so ends up on top. At (22, 22) the vase's red covers the
    // jar, while at (45, 22) its clear half lets the blue through. With the layers swapped the
    // solid jar hides the red.
    CWorldObject* vase = Make("vase", 20, 20, 2);
    CWorldObject* jar = Make("jar", 20, 20, 1);
    Draw([] { g_worldObjectManager.RenderObjects(nullptr); });
    ExpectProbes({{22, 22, kRed}, {45, 22, kBlue}});
    vase->layer = 1;
    jar->layer = 2;
    Draw([this] { manager().RenderObjects(&game_); });
    ExpectProbes({{22, 22, kBlue}});
    TestGame other;
    Draw([&other] { g_worldObjectManager.RenderObjects(&other); });
    ExpectProbes({{22, 22, kBackground}});  // only the objects of the game asked for
}

TEST_F(ManagerTest, DrawsByTheSceneKeys) {
    // With a hide_object_mutex of 5 the vase is not drawn. With -1 it is drawn, with an alpha that
    // follows the secret's time: half of 255 at 1.7 and full at 3.0. A receiver_mutex of 1 hides
    // it even when the other key is 0.
    const struct {
        int hideObjectMutex;
        int receiverMutex;
        float secretTime;
        bool drawn;
        float alpha;
    } cases[] = {
        {0, 0, 0.0f, true, 255.0f},  {5, 0, 0.0f, false, 255.0f},
        {-1, 0, 1.7f, true, 127.5f},  // fading in over the secret's time
        {-1, 0, 3.0f, true, 255.0f}, {0, 1, 0.0f, false, 255.0f},
    };
    CWorldObject* vase = Make("vase", 20, 20, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hideObjectMutex) + " " + std::to_string(c.receiverMutex));
        vase->hide_object_mutex = c.hideObjectMutex;
        vase->receiver_mutex = c.receiverMutex;
        vase->time_secret_last = c.secretTime;
        // Drawing writes the faded value back into the object, so without this reset the 127.5 of
        // one case would carry over into the next.
        vase->alpha = 255.0f;
        Draw([] { g_worldObjectManager.RenderObjects(nullptr); });
        ExpectProbes({{22, 22, c.drawn ? kRed : kBackground}}, 140);
        EXPECT_NEAR(vase->alpha, c.alpha, 0.01f);
    }
}

TEST_F(ManagerTest, PicksInTheReverseDrawingOrder) {
    // Two solid sprites at one place: both are hit at (30, 30), so the answer depends on the order
    // alone.
    CWorldObject* a = Make("jar", 20, 20, 1);
    CWorldObject* b = Make("jar", 20, 20, 1);
    CWorldObject* later = std::max(a, b);  // a layer's objects are listed by address
    EXPECT_EQ(manager().PickObjectAt({30, 30}, &game_), later);
    // The layer outranks the address: the object that was underneath is now drawn last and picked
    // first.
    std::min(a, b)->layer = 2;
    EXPECT_EQ(manager().PickObjectAt({30, 30}, &game_), std::min(a, b));
    EXPECT_EQ(manager().PickObjectAt({100, 100}, &game_), nullptr);
    EXPECT_EQ(manager().PickObjectAt({250, 30}, &game_), nullptr) << "outside every field";
    // The game's own lookup has to agree with the manager's pick.
    EXPECT_EQ(game_.FindGlobalObjectEntry({30, 30}), std::min(a, b));
}

TEST_F(ManagerTest, AVanishedObjectIsDeletedOnceAtTheNextUpdate) {
    int deletions = 0;
    auto* object = new CountedObject(&deletions);
    // CreateObject cannot make this test class, so the object is put into the field's set
    // directly.
    field_->objects.insert(object);
    // Starts the vanish effect and takes the object out of its field, yet keeps it in the update
    // so that the effect can finish.
    manager().RemoveObject(object, false);
    EXPECT_TRUE(object->vanishing);
    EXPECT_FALSE(manager().IsRegisteredObject(object));
    manager().UpdateObjects(0.1f);
    EXPECT_EQ(object->updates, 1) << "a vanishing object is still updated";
    // Only queues the object. The following update frees it, and the one after that must find
    // nothing left to free.
    object->Unregister();
    EXPECT_EQ(deletions, 0) << "not while the frame may still use it";
    manager().UpdateObjects(0.1f);
    EXPECT_EQ(deletions, 1);
    manager().UpdateObjects(0.1f);
    EXPECT_EQ(deletions, 1);
    EXPECT_TRUE(manager().toDelete.empty());
    EXPECT_TRUE(manager().vanishing.empty());
}

// Deleting an object at once leaves no pending set naming it: the next update and drawing
// would otherwise use it after it is freed (ASan shows that).
// A game that ends while its objects still vanish takes them along: left behind, they would
// keep every later game from completing. Another game's vanishing object stays.
TEST_F(ManagerTest, AnEndingGameTakesItsVanishingObjectsAlong) {
    TestGame other;
    WorldField* otherField = manager().AddField(Area(300, 0, 400, 100), &other);
    int deletions = 0;
    auto* mine = new CountedObject(&deletions);
    auto* theirs = new CountedObject(&deletions);
    field_->objects.insert(mine);
    otherField->objects.insert(theirs);
    // A vanishing object is no longer in a field, so its game cannot be found through one;
    // vanishingOwners keeps that link.
    manager().RemoveObject(mine, false);
    manager().RemoveObject(theirs, false);
    manager().UnregisterGame(&game_);
    // Freed by UnregisterGame itself, with no UpdateObjects in between.
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(manager().vanishing, std::set<CWorldObject*>{theirs});
    manager().UnregisterGame(&other);
    EXPECT_EQ(deletions, 2);
    EXPECT_TRUE(manager().vanishing.empty());
    EXPECT_TRUE(manager().vanishingOwners.empty());
}

TEST_F(ManagerTest, ObjectsDeletedAtOnceLeaveEveryPendingSet) {
    const struct {
        const char* path;
        std::function<void(CWorldObjectManager&, CWorldObject*, CBaseGame*)> remove;
        // Leaving the location frees the vanishing partner too.
        bool partnerKept;
    } cases[] = {
        {"DestroyObject", [](CWorldObjectManager& m, CWorldObject* o, CBaseGame*) { m.DestroyObject(o); },
         true},
        {"UnregisterGame", [](CWorldObjectManager& m, CWorldObject*, CBaseGame* g) { m.UnregisterGame(g); },
         true},
        {"DestroyAllObjects",
         [](CWorldObjectManager& m, CWorldObject*, CBaseGame*) { m.DestroyAllObjects(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The removal of the round before may have taken the field along with the object.
        if (manager().fields.empty()) {
            field_ = manager().AddField(Area(0, 0, 200, 200), &game_);
        }
        int deletions = 0;
        auto* object = new CountedObject(&deletions);
        auto* partner = new CountedObject(&deletions);
        field_->objects.insert(object);
        // Put in by hand, without an entry in vanishingOwners. UnregisterGame leaves such a
        // partner alone, unlike an object that went through RemoveObject, even though drawnByGame
        // names the game.
        manager().vanishing.insert(partner);
        partner->linkedObject = object;
        partner->drawnByGame = &game_;
        manager().toDelete.insert(object);
        manager().toDestroy.insert(object);
        manager().drawOnce.insert(object);
        g_attachedEmitters[object] = g_particleManager.CreateEmitter("none", nullptr, nullptr);
        c.remove(manager(), object, &game_);
        const int deleted = c.partnerKept ? 1 : 2;
        EXPECT_EQ(deletions, deleted);
        if (c.partnerKept) {
            // The partner lives on, so its link to the freed object must be cleared.
            EXPECT_EQ(partner->linkedObject, nullptr);
        }
        EXPECT_FALSE(g_attachedEmitters.contains(object));
        manager().UpdateObjects(0.1f);
        manager().RenderObjects(&game_);
        EXPECT_EQ(deletions, deleted) << "deleted exactly once";
        if (c.partnerKept) {
            // The partner reports to a counter local to this round, so it is taken out of the set
            // and deleted before the round ends.
            manager().vanishing.erase(partner);
            delete partner;
        }
    }
}

TEST_F(ManagerTest, CollectedObjectsOfTheGameLeavePlay) {
    CWorldObject* vase = Make("vase", 10, 10, 1);
    Make("jar", 50, 10, 1);
    TestGame otherGame;
    WorldField* otherField = manager().AddField(Area(300, 0, 500, 200), &otherGame);
    CWorldObject* otherVase = manager().CreateObject("vase", CWorldObject::kSpriteObject, otherField, -1, 0);
    ASSERT_NE(otherVase, nullptr);
    // Takes the collected names grouped by location. The vase is only queued here; it leaves its
    // field with the update that follows.
    manager().ResetGameObjects(&game_, {{"Test", {"vase"}}});
    EXPECT_TRUE(manager().toDelete.contains(vase));
    EXPECT_FALSE(manager().toDelete.contains(otherVase)) << "another game's scene is reset when it starts";
    manager().UpdateObjects(0.1f);
    EXPECT_FALSE(manager().IsRegisteredObject(vase)) << "deleted and out of its field";
    EXPECT_TRUE(manager().IsRegisteredObject(otherVase));
    // Three objects were made and one was deleted: the jar and the other game's vase remain.
    EXPECT_EQ(manager().allObjects.size(), 2u);
}

// The opaque sub-game window leaves its game's objects to that game once what it drew spans the
// logical screen, which the view scales onto any desktop: a full window drawn on a 1920x1080
// desktop covers the screen, and the manager updates those objects no second time.
TEST_F(ManagerTest, AWindowSpanningTheLogicalScreenLeavesItsGamesObjectsToTheGame) {
    // A static variable can be read by a lambda without a capture, which is what the hook is
    // given.
    static CBaseGame* windowGame = nullptr;
    windowGame = &game_;
    const ControllerHooks hooks = g_controllerHooks;
    g_controllerHooks.currentGame = [] { return windowGame; };
    g_subGameWindowAlpha = 255.0f;
    int deletions = 0;
    auto* object = new CountedObject(&deletions);
    field_->objects.insert(object);
    // The drawn area decides, not the pixel size. An area of 1024 x 768 counts as covering on
    // either desktop, so the manager makes no update; from (100, 100) to (900, 700) a border stays
    // free and it makes one.
    const struct {
        int pixelWidth, pixelHeight;
        DrawnArea drawn;
        int updates;
    } cases[] = {{1024, 768, {false, 0, 0, 1024, 768}, 0},
                 {1920, 1080, {false, 0, 0, 1024, 768}, 0},
                 {1920, 1080, {false, 100, 100, 900, 700}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixelWidth << "x" << c.pixelHeight << ", right " << c.drawn.maxX);
        g_screenWidth = c.pixelWidth;
        g_screenHeight = c.pixelHeight;
        g_drawnArea = c.drawn;
        object->updates = 0;
        manager().UpdateObjects(0.1f);
        EXPECT_EQ(object->updates, c.updates);
    }
    // These globals and the hooks outlast the test, so they go back to their earlier or empty
    // values.
    g_screenWidth = g_screenHeight = 0;
    g_drawnArea = {};
    g_subGameWindowAlpha = 0.0f;
    g_controllerHooks = hooks;
}

TEST_F(ManagerTest, TheHandOverPairKeepsTheOldGamesFields) {
    Make("vase", 10, 10, 1);
    TestGame newGame;
    // The pair must be set before UnregisterGame, which otherwise removes the old game's fields
    // together with their objects.
    g_handOverOldGame = &game_;
    g_handOverNewGame = &newGame;
    manager().UnregisterGame(&game_);
    EXPECT_EQ(field_->objects.size(), 1u) << "the old game's objects survive its deletion";
    THOScene scene;
    // The scene asks for a field of its own, but CreateWorldObjects finds the one left by the old
    // game and only changes its owner, so the count stays 1.
    scene.fields.push_back(Area(0, 0, 10, 10));
    CreateWorldObjects(scene, &newGame);
    EXPECT_EQ(manager().fields.size(), 1u) << "handed over, not built again";
    EXPECT_EQ(field_->owner, &newGame);
    // Cleared while newGame still exists, because the globals would otherwise point to a destroyed
    // local.
    g_handOverOldGame = nullptr;
    g_handOverNewGame = nullptr;
}

}  // namespace
