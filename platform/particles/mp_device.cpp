/*
 * Keeps a list of atlases in step with a stream of changes and can rebuild it after a device loss.
 * Apply carries out a change and then records it in history_. Check replays that record through
 * Follow, which records nothing itself, so the history does not grow while it is being walked.
 * DestroyAtlases empties both lists, leaving nothing to replay.
 */
#include "particles/mp_device.h"

void MP_Device::Check() {
    if (!IsLost()) {
        return;
    }
    Destroy();
    Create();
    for (auto& atlas : atlases_) {
        atlas->Destroy();
    }
    atlases_.clear();
    for (const MAGIC_CHANGE_ATLAS& change : history_) {
        Follow(change);
    }
}

void MP_Device::Apply(const MAGIC_CHANGE_ATLAS& change) {
    Follow(change);
    history_.push_back(change);
}

void MP_Device::Follow(const MAGIC_CHANGE_ATLAS& change) {
    if (change.type == MagicAtlasChange::Create) {
        // Indexes may arrive with gaps: with one atlas held, a Create for 3 grows the list to 4
        // and leaves 1 and 2 null.
        if (change.atlas >= static_cast<int>(atlases_.size())) {
            atlases_.resize(static_cast<size_t>(change.atlas) + 1);
        }
        atlases_[static_cast<size_t>(change.atlas)] = NewAtlas(change.width, change.height, change.file);
        return;
    }
    MP_Atlas* atlas = GetAtlas(change.atlas);
    if (atlas == nullptr) {
        return;
    }
    if (change.type == MagicAtlasChange::Load) {
        atlas->LoadImage(change);
    } else {
        atlas->CleanRectangle(change);
    }
}

MP_Atlas* MP_Device::GetAtlas(int index) const {
    return index >= 0 && index < static_cast<int>(atlases_.size())
               ? atlases_[static_cast<size_t>(index)].get()
               : nullptr;
}

void MP_Device::DestroyAtlases() {
    for (auto& atlas : atlases_) {
        if (atlas) {
            atlas->Destroy();
        }
    }
    atlases_.clear();
    history_.clear();
}
