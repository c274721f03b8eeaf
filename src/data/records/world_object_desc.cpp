/*
 * Empties both click masks of one state, keeping their rectangles.
 */
#include "data/records/world_object_desc.h"

void TStateHidingObjDesc::FreeRuntimeBuffers() {
    mask.bytes = {};
    second_mask.bytes = {};
}
