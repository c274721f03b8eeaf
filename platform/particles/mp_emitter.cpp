/*
 * Drives one library emitter through its play state and draws its particles. SetState is the one
 * place that changes state_ after construction, so the library's interrupt flag is set along with
 * it. Update goes through it too when the library reports the end.
 */
#include "particles/mp_emitter.h"

#include "particles/mp_device.h"

void MP_Emitter::SetState(int state) {
    // Reads the old state_, so the assignment must stay last: going from 2 to 1 only lifts the
    // interrupt, while 0 to 1 restarts.
    if (state == MAGIC_STATE_STOP || (state == MAGIC_STATE_UPDATE && state_ == MAGIC_STATE_STOP)) {
        Magic_Restart(id_);
    }
    Magic_SetInterrupt(id_, state == MAGIC_STATE_INTERRUPT);
    state_ = state;
}

void MP_Emitter::Update(double ms) {
    if (state_ != MAGIC_STATE_UPDATE && state_ != MAGIC_STATE_INTERRUPT) {
        return;
    }
    if (!Magic_Update(id_, ms)) {
        SetState(MAGIC_STATE_STOP);
    }
}

void MP_Emitter::Move(const MAGIC_POSITION& position) {
    const int mode = Magic_GetEmitterPositionMode(id_);
    // The mode is switched for this one position change and put back below, so ordinary updates
    // keep the emitter's own mode.
    if (mode == MAGIC_CHANGE_EMITTER_ONLY) {
        Magic_SetEmitterPositionMode(id_, MAGIC_CHANGE_EMITTER_AND_PARTICLES);
    }
    Magic_SetEmitterPosition(id_, &position);
    Magic_SetEmitterPositionMode(id_, mode);
}

void MP_Emitter::Render(MP_Device* device, const int* alphaCap) const {
    MAGIC_RENDERING rendering;
    if (device == nullptr || Magic_GetRendering(id_, &rendering) != MAGIC_SUCCESS) {
        return;
    }
    MP_Atlas* atlas = device->GetAtlas(rendering.atlas);
    if (atlas == nullptr || rendering.count == 0) {
        return;
    }
    atlas->SetIntense(rendering.intense);
    atlas->BeginDrawing();
    MAGIC_VERTEX_RECTANGLE vertices;
    for (int i = 0; i < rendering.count && Magic_GetVertices(id_, i, &vertices); ++i) {
        atlas->Draw(vertices, alphaCap);
    }
    atlas->EndDrawing();
}
