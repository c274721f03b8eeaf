// One emitter of the kit: the library's emitter with a play state.
#pragma once

#include "particles/magic.h"

class MP_Device;

// 0 stopped (no particles), 1 playing, 2 interrupted (no births; the living ones run out).
constexpr int MAGIC_STATE_STOP = 0;
constexpr int MAGIC_STATE_UPDATE = 1;
constexpr int MAGIC_STATE_INTERRUPT = 2;

class MP_Emitter {
public:
    explicit MP_Emitter(HM_EMITTER id) : id_(id) {}

    [[nodiscard]] HM_EMITTER GetEmitter() const { return id_; }
    [[nodiscard]] int GetState() const { return state_; }
    // Playing after a stop starts over; after an interrupt births resume.
    void SetState(int state);
    // Only while playing or interrupted; an emitter that ends is stopped.
    void Update(double ms);
    // A jump: the particles move along even when the emitter's mode keeps them in place.
    void Move(const MAGIC_POSITION& position);
    // Every particle through the device's atlas of the emitter's image.
    void Render(MP_Device* device, const int* alphaCap) const;

private:
    HM_EMITTER id_;
    int state_ = MAGIC_STATE_STOP;
};
