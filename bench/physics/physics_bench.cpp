// The physics step on a pyramid of 20 rows (210 boxes 1 x 1, density 1, friction 0.6, 1.05
// apart, on a static ground box, gravity 10 downwards): 1000 steps of 1/60 s with 10
// iterations and sleeping off, so every step solves the whole stack. Counters: steps per
// second, whether the stack still stands at the end (every box within 0.25 of where it
// started) and the largest drift of a box.
//
// The physics manager's frame beside the bare world's step, on a pyramid at the game's scale
// (boxes 40 units wide, gravity 981, sleeping allowed as in the game): 1000 frames of one
// fixed step each, through UpdatePhysicsWorld with the puzzle mode's entities, against
// b2World::Step(0.01, 12) on the same pyramid without them.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "physics/dynamics/body.h"
#include "physics/dynamics/world.h"
#include "physics/globals.h"
#include "physics/physics_manager.h"
#include "physics/shapes/poly_shape.h"
#include "physics_mode/physics_hooks.h"
#include "services/camera.h"
#include "side_by_side.h"

namespace {

constexpr int kRows = 20;
constexpr int kSteps = 1000;

struct Pyramid {
    std::unique_ptr<b2World> world;
    std::vector<b2Body*> boxes;
    std::vector<b2Vec2> start;
};

Pyramid BuildPyramid() {
    Pyramid pyramid;
    pyramid.world = std::make_unique<b2World>(b2AABB{{-100, -100}, {100, 100}}, b2Vec2{0, -10}, false);
    b2BoxDef ground;
    ground.extents = {50, 1};
    b2BodyDef groundDef;
    groundDef.position = {0, -1};
    groundDef.shapes[0] = &ground;
    pyramid.world->CreateBody(&groundDef);

    b2BoxDef box;
    box.extents = {0.5f, 0.5f};
    box.density = 1;
    box.friction = 0.6f;
    for (int row = 0; row < kRows; ++row) {
        const int count = kRows - row;
        for (int i = 0; i < count; ++i) {
            b2BodyDef def;
            def.position = {(static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * 1.05f,
                            0.5f + static_cast<float>(row)};
            def.shapes[0] = &box;
            pyramid.boxes.push_back(pyramid.world->CreateBody(&def));
            pyramid.start.push_back(pyramid.boxes.back()->m_position);
        }
    }
    return pyramid;
}

float LargestDrift(const Pyramid& pyramid) {
    float drift = 0;
    for (size_t i = 0; i < pyramid.boxes.size(); ++i) {
        drift = b2Max(drift, (pyramid.boxes[i]->m_position - pyramid.start[i]).Length());
    }
    return drift;
}

void PyramidSteps(benchmark::State& state) {
    float drift = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Pyramid pyramid = BuildPyramid();
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) {
            pyramid.world->Step(1.0f / 60.0f, 10);
        }
        state.PauseTiming();
        drift = LargestDrift(pyramid);
        pyramid.world.reset();
        state.ResumeTiming();
    }
    state.counters["steps_per_s"] = benchmark::Counter(
        static_cast<double>(kSteps) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["stands"] = drift < 0.25f ? 1 : 0;
    state.counters["drift"] = drift;
}
BENCHMARK(PyramidSteps)->Unit(benchmark::kMillisecond);

using BodyMaker = std::function<b2Body*(const b2BodyDef&)>;

void BuildGamePyramid(const BodyMaker& make) {
    constexpr float kHalf = 20.0f;
    b2BoxDef ground;
    ground.extents = {2000, 20};
    b2BodyDef groundDef;
    groundDef.position = {0, -20};
    groundDef.shapes[0] = &ground;
    make(groundDef);
    b2BoxDef box;
    box.extents = {kHalf, kHalf};
    box.density = 1;
    box.friction = 0.6f;
    for (int row = 0; row < kRows; ++row) {
        const int count = kRows - row;
        for (int i = 0; i < count; ++i) {
            b2BodyDef def;
            def.position = {(static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * 2.1f * kHalf,
                            kHalf + 2.0f * kHalf * static_cast<float>(row)};
            def.shapes[0] = &box;
            make(def);
        }
    }
}

void BareWorldFrames(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<b2World>(b2AABB{{-5000, -1000}, {5000, 9000}}, b2Vec2{0, -981}, true);
        BuildGamePyramid([&](const b2BodyDef& def) { return world->CreateBody(&def); });
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) {
            world->Step(kPhysicsStep, kPhysicsIterations);
        }
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["steps_per_s"] = benchmark::Counter(
        static_cast<double>(kSteps) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BareWorldFrames)->Unit(benchmark::kMillisecond);

void ManagerFrames(benchmark::State& state) {
    InstallPhysicsModeHooks();
    g_physicsManager.paused = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CreatePhysicsWorld(nullptr);
        BuildGamePyramid([](const b2BodyDef& def) { return CreateBodyWithEntity(&def, false); });
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) {
            UpdatePhysicsWorld(kPhysicsStep);
        }
        state.PauseTiming();
        g_physicsManager.DestroyWorlds(true);
        state.ResumeTiming();
    }
    state.counters["steps_per_s"] = benchmark::Counter(
        static_cast<double>(kSteps) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ManagerFrames)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunSideBySide(
        argc, argv,
        {{{"PyramidSteps", "steps_per_s"}, {"", ""}, "", ""},
         {{"ManagerFrames", "steps_per_s"}, {"BareWorldFrames", "steps_per_s"}, "x bare world", ""}});
}
