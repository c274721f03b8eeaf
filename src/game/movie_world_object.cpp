/*
 * Owns one layered movie: LoadByName creates it from the library, Update and Render pass through
 * to it, and ReleaseResources destroys it. Without a movie, both pass-through calls do nothing.
 */
#include "game/movie_world_object.h"

#include "services/camera.h"
#include "services/media/layered_movie.h"

CMovieWorldObject::~CMovieWorldObject() {
    CMovieWorldObject::ReleaseResources();
}

bool CMovieWorldObject::LoadByName(const char* name) {
    if (name == nullptr) {
        return false;
    }
    movieName = name;
    movie = g_movieLibrary.CreateMovie(name);
    if (movie == nullptr) {
        return false;
    }
    // Read only here, so loopMovie must be set before loading.
    if (loopMovie != 0) {
        movie->SetFlags(CLayeredMovie::kLoop);
    }
    return true;
}

void CMovieWorldObject::ReleaseResources() {
    DestroyLayeredMovie(movie);
    movie = nullptr;
}

void CMovieWorldObject::Render() {
    if (movie != nullptr) {
        movie->Render(WorldToScreen(position));
    }
}

void CMovieWorldObject::Update(float dt) {
    if (movie != nullptr) {
        movie->Update(dt);
    }
}
