// The video module's process-wide objects.
#pragma once

#include <mutex>

class CVideoTheoraManager;

// The module's one manager: created by the first GetModuleDescription, never freed.
extern CVideoTheoraManager* g_videoManagerInstance;
// Guards every texture lock and unlock of frame conversion, across all clips.
extern std::mutex g_textureLock;
