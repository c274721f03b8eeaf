// Progress records with every member set, for the progress file's tests and bench.
#pragma once

#include "scenes/profile_progress.h"

// A location state with every saved member set (auxText, never saved, stays empty); its
// texts are sceneBytes long.
TLocationState FullLocationState(int subLocation, size_t sceneBytes = 40);
// Every member set: locations sub-locations with a state each, values that survive the file
// (whole floats, counts of 0 in no item).
TProfileProgress FullProgress(int locations = 3, size_t sceneBytes = 40);
