#include "physics_mode/globals.h"

std::unique_ptr<CInputState> g_inputState;
