// Putting the pointer back where a game wants it: the system mouse and the cursor that the
// cursor manager draws, so a game that pulls the pointer back sees no jump on the next frame.
#pragma once

#include "core/engine/vector.h"

void PutPointer(const hgeVector& point);
// The cursor that the cursor manager draws, alone: the system mouse stays where it is.
void ShowPointerAt(const hgeVector& point);
