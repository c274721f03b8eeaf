/*
 * Undoes one subsystem start, then ends SDL if none remains.
 */
#include "window/sdl_subsystem.h"

#include <SDL.h>

void QuitSdlSubsystem(uint32_t subsystem) {
    SDL_QuitSubSystem(subsystem);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit();
    }
}
