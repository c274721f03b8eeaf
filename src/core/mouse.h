// The mouse in logical coordinates. Each function does nothing when a pointer is null.
#pragma once

void GetMousePos(float* x, float* y);
// The system pointer's position, which is the engine's mouse: the same as GetMousePos.
void GetCursorPosLogical(float* x, float* y);
// Moves the engine's mouse to a logical point, which the pointers then hold in the engine's
// units; nothing with the switch "no_mouse_set".
void SetMousePos(float* x, float* y);
// A logical point in the engine's mouse units, where the cursor manager's container keeps the
// pointer it draws: the exact inverse of GetMousePos.
void LogicalToEngineMouse(float* x, float* y);
