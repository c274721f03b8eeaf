// Layered movies declared by name.
#pragma once

class CMovieLibrary {
public:
    // Not built yet: no movie is declared.
    bool LoadDefault();
};

// Built before start-up; lives for the whole run.
extern CMovieLibrary g_movieLibrary;
