/*
 * Sets up the worlds and services that ability tests need and puts abilities on bodies. The base
 * fixture is set up first and taken down last, because the object library and the abilities live
 * on top of it; the input script is the exception and has to be in place before. Attached
 * abilities belong to the body's entity, and tests get borrowed pointers.
 */
#include "ability_fixture.h"

#include <cstdlib>
#include <fstream>

#include "physics_mode/entity.h"
#include "physics_mode/globals.h"
#include "physics_mode/level_scoring.h"
#include "physics_mode/object_library.h"
#include "services/camera.h"

void AbilityTest::SetUp() {
    if (const std::string script = InputScript(); !script.empty()) {
        const std::string path = ::testing::TempDir() + "ability_test_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is published. The test's name in the path keeps tests from overwriting each
        // other's scripts.
        std::ofstream(path) << script;
        setenv("KELMORA_INPUT", path.c_str(), 1);
    }
    FrameClockTest::SetUp();
    g_physObjectLibrary = std::make_unique<PhysObjectLibrary>();
    g_camera = {};
    g_physicsManager.paused = 0;
}

void AbilityTest::TearDown() {
    g_physObjectLibrary.reset();
    g_physicsDebugOutlines = false;
    FrameClockTest::TearDown();
    // Otherwise the next test in this process would inherit the script.
    unsetenv("KELMORA_INPUT");
}

b2Body* AbilityTest::AddBox(float x, float y, float rotation) {
    const b2BoxDef box = Box(10.0f, 10.0f, 1.0f);
    b2BodyDef def;
    def.position = {x, y};
    def.rotation = rotation;
    def.shapes[0] = const_cast<b2BoxDef*>(&box);
    // Keeps a box awake that rests without any contact or force.
    def.allowSleep = false;
    return CreateBodyWithEntity(&def, false);
}

// The kind must be one CreateAbility knows, as the result is used unchecked. params[0] is param1;
// texts beyond the ability's own list are dropped.
CBaseAbility* AbilityTest::Attach(b2Body* body, int kind, const std::vector<std::string>& params,
                                  float maxRadius) {
    std::unique_ptr<CBaseAbility> ability = CreateAbility(kind);
    for (size_t i = 0; i < params.size() && i < ability->params.size(); ++i) {
        ability->params[i] = params[i];
    }
    ability->maxRadiusEffect = maxRadius;
    return Attach(body, std::move(ability), kind);
}

CBaseAbility* AbilityTest::Attach(b2Body* body, std::unique_ptr<CBaseAbility> ability, int kind) {
    // Kind and owner are set before Init, which may read them. The body must have an entity.
    ability->kind = kind;
    ability->owner = body;
    CBaseAbility* attached = GetBodyEntity(body)->abilities.emplace_back(std::move(ability)).get();
    attached->Init();
    return attached;
}

void AbilityTest::ClearForces() {
    for (b2Body* body = g_physicsManager.mainWorld->m_bodyList; body != nullptr; body = body->m_next) {
        body->m_force.SetZero();
    }
}

void AbilitySoundTest::SetUp() {
    SoundTest::SetUp();
    g_physObjectLibrary = std::make_unique<PhysObjectLibrary>();
    g_camera = {};
    g_physicsManager.paused = 0;
    g_levelProgress.Reset();
}

void AbilitySoundTest::TearDown() {
    // The abilities stop their sounds as they go, while the engine is still there.
    g_physicsManager.DestroyWorlds(true);
    g_physObjectLibrary.reset();
    SoundTest::TearDown();
}

void AbilitySoundTest::Know(const std::vector<std::string>& names) {
    std::vector<SoundItem> items;
    for (const std::string& name : names) {
        items.push_back({name, 1.0, ""});
    }
    Declare(items);
}

// Adds the one-shot and the looped starts; a name that was not played counts 0.
int AbilitySoundTest::Played(const std::string& name) const {
    const auto once = sounds.onceChannels.find(name);
    const auto looped = sounds.loopChannels.find(name);
    return (once != sounds.onceChannels.end() ? static_cast<int>(once->second.size()) : 0) +
           (looped != sounds.loopChannels.end() ? static_cast<int>(looped->second.size()) : 0);
}
