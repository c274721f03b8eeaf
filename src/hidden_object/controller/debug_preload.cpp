// The "cheat_mega_fast" switch: the games marked "pre_cashe_res" are made once with their
// objects' pictures, and what the first sub-location's rooms can show (the particles of their
// objects' states and the animations of their movies) is loaded before play, so that no
// click waits for a file while the game is tried out.
#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/command_line.h"
#include "core/globals.h"
#include "data/records/media_desc.h"
#include "data/records/scene_desc.h"
#include "data/records/world_object_desc.h"
#include "game/base_game.h"
#include "game/world_object_manager.h"
#include "hidden_object/controller/game_factory.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "hidden_object/controller/location_data.h"
#include "hidden_object/find_game/find_object.h"
#include "scenes/profile.h"
#include "services/media/animation_manager.h"
#include "services/media/layered_movie.h"
#include "services/media/particle_manager.h"

namespace {

constexpr int kFirstSubLocation = 0;

// Every state an entry of the rooms' scenes can reach: from the entry's own state to the last
// of its description.
std::set<const TStateHidingObjDesc*> ReachableStates(const std::vector<TWorldField>& fields) {
    std::set<const TStateHidingObjDesc*> states;
    for (const TWorldField& field : fields) {
        for (const THOObject& entry : field.objects) {
            const THidingObjectDesc* desc = g_worldObjectManager.FindObjectDesc(entry.name.c_str());
            const size_t from = static_cast<size_t>(std::max(entry.current_state, 0));
            for (size_t i = from; desc != nullptr && i < desc->states.size(); ++i) {
                states.insert(&desc->states[i]);
            }
        }
    }
    return states;
}

void PreloadParticles(const TStateHidingObjDesc& state) {
    g_particleManager.PreloadEffect(state.particle.c_str());
    for (const TObjectParticles& extra : state.particles_array) {
        g_particleManager.PreloadEffect(extra.particle.c_str());
    }
}

// An instance of each layer's animation is made and let go: the animation's frames are read.
void PreloadMovieAnimations(const std::string& movie) {
    const TTarvicMovie* declaration = g_movieLibrary.FindDeclaration(movie);
    if (declaration == nullptr) {
        return;
    }
    for (const TLayerMovie& layer : declaration->Layers) {
        int handle = g_animationManager.Create(layer.animation.c_str());
        static_cast<void>(g_animationManager.Release(handle, false));
    }
}

}  // namespace

// The rooms' scene descriptions: the cache of the current sub-location's games when it is the
// first one, else the scene files (read, not cached: the cache belongs to the current one).
std::set<const TStateHidingObjDesc*> CHidingObjectsGame::FirstSubLocationStates() {
    std::set<const TStateHidingObjDesc*> states;
    TSubLocation* first = FindSubLocation(kFirstSubLocation);
    if (first == nullptr) {
        return states;
    }
    for (TGame& game : first->Games) {
        // A sub-game's or a mini-game's file is its own description, not a room with objects.
        if (!HasRoomScene(game)) {
            continue;
        }
        const auto cached = m_sceneCache.find(game.n);
        THOScene scene;
        if (g_currentSubLocationNumber == kFirstSubLocation && cached != m_sceneCache.end()) {
            scene.fields = cached->second;
        } else if (!CFindObject::LoadSceneForGame(&game, &scene)) {
            continue;
        }
        states.merge(ReachableStates(scene.fields));
    }
    return states;
}

void CHidingObjectsGame::PreloadStateParticles(const std::set<const TStateHidingObjDesc*>& states) {
    for (const TStateHidingObjDesc* state : states) {
        PreloadParticles(*state);
    }
}

// The states marked "pre_cash_anim": their transition movie, and a "MoviePlay" state's movie.
// The loading bar shows the share done; the progress is written first.
void CHidingObjectsGame::PreloadStateMovies(const std::set<const TStateHidingObjDesc*>& states) {
    if (profile_ != nullptr) {
        static_cast<void>(profile_->SaveProgress());
    }
    g_currentSubLocationNumber = kFirstSubLocation;
    std::vector<const TStateHidingObjDesc*> marked;
    std::ranges::copy_if(states, std::back_inserter(marked),
                         [](const TStateHidingObjDesc* state) { return state->pre_cash_anim; });
    for (size_t done = 0; done < marked.size(); ++done) {
        PreloadMovieAnimations(marked[done]->translate_movie);
        if (marked[done]->mode == "MoviePlay") {
            PreloadMovieAnimations(marked[done]->mode_param);
        }
        const float share = 100.0f * static_cast<float>(done + 1) / static_cast<float>(marked.size());
        g_loadProgressBase = share - g_loadProgressStart - g_descriptionProgress;
    }
}

// Each marked game is made, its scene (and inside view) read, its objects' pictures loaded,
// and let go. Its saved text is not asked for: the games read it as a stored scene, which a
// file name is not.
void CHidingObjectsGame::PreloadAllLocationGames(TLocation& location) {
    for (TSubLocation& sub : location.Location) {
        for (TGame& record : sub.Games) {
            if (!record.pre_cashe_res) {
                continue;
            }
            CBaseGame* game = CreateGame(record.game_type);
            if (game == nullptr) {
                continue;
            }
            static_cast<void>(game->LoadSceneFromGame(&record));
            if (!record.path_inside.empty()) {
                TGame inside = record;
                inside.path = record.path_inside;
                static_cast<void>(game->LoadSceneFromGame(&inside));
            }
            g_worldObjectManager.LoadGameObjectSprites(game);
            DeleteGame(game);
        }
    }
}

void CHidingObjectsGame::PreloadForFastStart() {
    if (!g_switches.cheatMegaFast || !loaded_) {
        return;
    }
    PreloadAllLocationGames(g_location);
    const std::set<const TStateHidingObjDesc*> states = FirstSubLocationStates();
    PreloadStateParticles(states);
    PreloadStateMovies(states);
}
