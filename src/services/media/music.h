// The music tracks: started on short-lived threads so that loading a track does not stall
// the frame, and mixed with the default background music.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "os/os.h"

class CSoundManager;

// Starts the named track silent on musicChannel; the mix gives it its volume. The name is
// passed by value: the main thread may already name the next track.
void MusicStartThread(CSoundManager* manager, const std::string& name);

// The track being started or played; main thread only.
extern std::string g_currentMusicName;
// Music-start threads not yet joined, oldest first: a start may be asked for while an
// earlier one still loads, and ShutdownSound joins every one before the sounds are freed.
extern std::vector<std::unique_ptr<os::Thread>> g_musicThread;
// Cleared before a start thread is made, set by it once musicChannel is written.
extern std::atomic<bool> g_musicStartDone;
