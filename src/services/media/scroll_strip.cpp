/*
 * Slides a sprite left and starts again from zero once the approach helper returns false.
 */
#include "services/media/scroll_strip.h"

#include "core/engine/sprite.h"
#include "services/media/approach.h"

void CScrollStrip::Update() {
    if (paused) {
        return;
    }
    const float end = -2048.0f;
    if (!ApproachValueSnap(&offset, &end, 30.0f)) {
        offset = 0.0f;
    }
}

void CScrollStrip::Render() {
    if (sprite == nullptr) {
        return;
    }
    sprite->Render(offset, 0.0f);
    // Below -1024 the strip's right end enters a 1024-wide view: at -1500 the second copy begins
    // at 548.
    if (offset > -2048.0f && offset < -1024.0f) {
        sprite->Render(offset + 2048.0f, 0.0f);
    }
}

void CScrollStrip::Reset() {
    sprite = nullptr;
    offset = 0.0f;
    paused = false;
}
