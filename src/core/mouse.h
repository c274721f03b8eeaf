// The mouse in logical coordinates. Each function does nothing when a pointer is null.
#pragma once

void GetMousePos(float* x, float* y);
// The system pointer's position in the window.
void GetCursorPosLogical(float* x, float* y);
void SetMousePos(float* x, float* y);
