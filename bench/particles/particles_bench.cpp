// One frame of a particle effect holding 10,000 live particles: the simulation step at the
// fixed frame time, and the step with every particle drawn through the engine's software
// renderer (headless), printed beside the step alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "particles/mp_manager.h"
#include "services/media/mp_device_wrap.h"
#include "side_by_side.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr double kFrameMs = 1000.0 / 60.0;

// 10,000 births a second, each living one second: 10,000 alive once warmed up.
constexpr char kEffect[] = R"(magic_particles 1
emitter field { image disc 16 loop 1 duration 1 rate 10000 life 1 1 speed 40 200 spread 360
                size 12 4 spin -90 90 color FFD080 FF4020 alpha 255 0 additive 1 })";

void Frame(benchmark::State& state, bool draw) {
    setenv("KELMORA_HEADLESS", "1", 1);
    HGE* hge = hgeCreate(HGE_VERSION);
    hge->System_SetState(HGE_SCREENWIDTH, kWidth);
    hge->System_SetState(HGE_SCREENHEIGHT, kHeight);
    hge->System_SetState(HGE_USESOUND, false);
    hge->System_Initiate();
    HTARGET target = hge->Target_Create(kWidth, kHeight, false);

    MP_Manager& kit = MP_Manager::GetInstance();
    kit.Initialization(MP_Settings{}, std::make_unique<MP_Device_WRAP>(kWidth, kHeight, hge),
                       std::make_unique<MP_Platform_WINDOWS>());
    kit.LoadEmittersFromFileInMemory(kEffect, std::strlen(kEffect));
    kit.RefreshAtlas();
    MP_Emitter* emitter = kit.GetEmitter(kit.GetLastLoaded());
    emitter->Move({kWidth / 2.0f, kHeight / 2.0f});
    emitter->SetState(MAGIC_STATE_UPDATE);
    for (int i = 0; i < 120; ++i) {
        emitter->Update(kFrameMs);
    }

    for (auto _ : state) {
        emitter->Update(kFrameMs);
        if (draw) {
            hge->Gfx_BeginScene(target);
            emitter->Render(kit.GetDevice(), nullptr);
            hge->Gfx_EndScene();
        }
    }
    state.counters["particles"] = Magic_GetParticleCount(emitter->GetEmitter());

    kit.Destroy();
    hge->Target_Free(target);
    hge->System_Shutdown();
    hge->Release();
}

void UpdateOnly(benchmark::State& state) {
    Frame(state, false);
}
void UpdateAndDraw(benchmark::State& state) {
    Frame(state, true);
}

}  // namespace

BENCHMARK(UpdateOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(UpdateAndDraw)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::RunSideBySide(argc, argv, {{{"UpdateAndDraw", ""}, {"UpdateOnly", ""}, "x the update alone", ""}});
}
