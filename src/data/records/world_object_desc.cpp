#include "data/records/world_object_desc.h"

void TStateHidingObjDesc::FreeRuntimeBuffers() {
    alpha_mask.bytes = {};
    sprite_mask.bytes = {};
}
