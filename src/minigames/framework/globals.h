// The program-wide objects of the mini-games, each with who makes it and when.
#pragma once

#include "os/os.h"

// Held while a mini-game description or its template cells load. Lives for the whole run.
extern os::CriticalSection g_descriptionLock;

// True on the thread that started the program. A description loaded on the location-load
// thread leaves what only the main thread may touch (resource sprites, emitters, controls)
// for the game's first call there.
[[nodiscard]] bool OnMainThread();
