// Any bytes as an effect file: it opens or is refused, and whatever opens runs, moves and
// draws without fault.
#include <cstddef>
#include <cstdint>

#include "particles/mp_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MP_Manager& kit = MP_Manager::GetInstance();
    if (kit.LoadEmittersFromFileInMemory(reinterpret_cast<const char*>(data), size) != MAGIC_ERROR) {
        kit.RefreshAtlas();
        kit.CloseFiles();
        const HM_EMITTER id = kit.DuplicateEmitter(kit.GetLastLoaded());
        MP_Emitter* emitter = kit.GetEmitter(id);
        emitter->SetState(MAGIC_STATE_UPDATE);
        const MAGIC_POSITION to{50.0f, 20.0f};
        Magic_SetEmitterPositionWithTail(id, &to);
        for (int step = 0; step < 3; ++step) {
            emitter->Update(10.0);
        }
        MAGIC_VERTEX_RECTANGLE vertices;
        int drawn = 0;
        while (Magic_GetVertices(id, drawn, &vertices)) {
            ++drawn;
        }
    }
    kit.Destroy();
    return 0;
}
