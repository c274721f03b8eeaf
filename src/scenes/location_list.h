// The list of game locations and the global map read from "Data/Scripts/Game/Maps.xml".
#pragma once

class CLocationList {
public:
    // Not built yet: nothing is read.
    void Load(const char* path);
};

// Built before start-up; loaded once by start-up.
extern CLocationList g_locationList;
