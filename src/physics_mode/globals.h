// The program-wide objects of the physics puzzle mode, each with who makes it and when.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "data/records/physics_level_desc.h"
#include "physics_mode/input_state.h"

class PhysObjectLibrary;
class ExplodeCrashStore;
class CLevelProgress;
class CToolTip;
struct b2Body;

// Created by start-up after the engine starts, deleted by shutdown.
extern std::unique_ptr<CInputState> g_inputState;
// Built before start-up: the one body tool; the editor's Init registers it with the input state.
extern CBodyDescInterface g_bodyTool;
// The left-button state at the end of the previous input update.
extern uint8_t g_prevLeftButton;
// Made and loaded by the physics scene's initialisation, deleted by its release; null outside.
extern std::unique_ptr<PhysObjectLibrary> g_physObjectLibrary;
// Built before start-up; loaded by the physics scene's initialisation, freed by its release.
extern ExplodeCrashStore g_explodeCrashStore;
// Built before start-up: index = action key of a body.
extern const std::array<const char*, 6> g_editorActionNames;
// Built before start-up: the points of the current level attempt.
extern CLevelProgress g_levelProgress;
// The physics scene's debug switch: body entities draw their outline strips.
extern bool g_physicsDebugOutlines;
// The quest pointer: a copy of the running level's lesson, its step (0 none, 1 start, 2 take,
// 3 place, 4 use, 5 finish), the instrument the use step points at, the timer of the timed
// steps, and the control "tool_tip2" of layer 0 that the editor's Init finds (null without it).
extern TLevelQuest g_currentQuest;
extern int g_questStep;
extern b2Body* g_questTarget;
extern float g_questTimer;
extern CToolTip* g_questPointer;
// The category the component list opens at its next filling; -1 for none.
extern int g_openCategory;
// The ring buttons' hover tool-tip, "tool_tip" of layer 0, found by the editor's Init.
extern CToolTip* g_toolTip;
