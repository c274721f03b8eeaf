/*
 * Defines the shared library object; LoadDefault does nothing but return false.
 */
#include "core/media/layered_movie.h"

CMovieLibrary g_movieLibrary;

bool CMovieLibrary::LoadDefault() {
    return false;
}
