// The program-wide objects of the physics puzzle mode, each with who makes it and when.
#pragma once

#include <memory>

#include "physics_mode/input_state.h"

// Created by start-up after the engine starts, deleted by shutdown.
extern std::unique_ptr<CInputState> g_inputState;
