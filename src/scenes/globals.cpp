#include "scenes/globals.h"

std::unique_ptr<os::Thread> g_locationLoadThread;
std::atomic<bool> g_locationLoaded{false};
bool g_gameRunning = true;
bool& g_locationReady = g_gameRunning;
bool g_freePlay = false;
