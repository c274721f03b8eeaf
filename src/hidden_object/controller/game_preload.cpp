// Neighbour preloading: the sprites of the games the current game leads to (its doors and
// its sub-games) are taken from the shared sprite cache ahead, one game per frame, so that
// entering one of them finds its pictures loaded and no frame waits for all of them. A
// sub-game's pictures are held by a game of its type made ahead.
#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "core/command_line.h"
#include "core/globals.h"
#include "data/records/scene_desc.h"
#include "data/records/world_object_desc.h"
#include "game/base_game.h"
#include "game/sprite_cache.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "hidden_object/controller/game_factory.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "hidden_object/controller/location_data.h"
#include "hidden_object/find_game/find_object.h"
#include "scenes/globals.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"

namespace {

// The games the current game's objects can still lead to: a state at or after the object's
// own that teleports; games of other sub-locations are not in the list. Not the states before
// it: an object never goes back to a state it has left, so their rooms are out of its reach,
// and taking them in place of the states ahead held their pictures while the room the next
// click opens waited for its own.
void AddTeleportTargets(std::set<TGame*>* out) {
    for (const auto& [id, field] : g_worldObjectManager.fields) {
        if (field.owner != g_currentGame) {
            continue;
        }
        for (const CWorldObject* object : field.objects) {
            const THidingObjectDesc* desc = object->GetDescriptor();
            const size_t first = static_cast<size_t>(std::max(object->stateIndex, 0));
            for (size_t i = first; desc != nullptr && i < desc->states.size(); ++i) {
                if (TGame* target = GameOfCurrentSubLocation(desc->states[i].teleport_to_game)) {
                    out->insert(target);
                }
            }
        }
    }
}

void AddSubGames(std::set<TGame*>* out) {
    for (const TSubGameDesc& sub : g_currentGame->m_subGames) {
        if (TGame* target = GameOfCurrentSubLocation(sub.game)) {
            out->insert(target);
        }
    }
}

}  // namespace

void CHidingObjectsGame::CollectNeighbourGames(TGame* game, int except) {
    m_neighbourGames.clear();
    if (game != nullptr) {
        m_neighbourGames.insert(game);
    } else if (g_currentGame != nullptr && !g_currentGame->IsMiniGame() && g_currentSubLocation != nullptr) {
        AddTeleportTargets(&m_neighbourGames);
        AddSubGames(&m_neighbourGames);
    }
    PreloadNeighbourSprites(except);
}

void CHidingObjectsGame::PreloadNeighbourSprites(int except) {
    m_preloadGameNumbers.clear();
    for (const TGame* neighbour : m_neighbourGames) {
        if (neighbour->n != g_currentGameNumber && neighbour->n != except) {
            m_preloadGameNumbers.insert(neighbour->n);
        }
    }
    ReconcilePreloadSprites();
    // The game just started took its own references: what the preloaded games held may go.
    m_preloadedGames.clear();
}

void CHidingObjectsGame::PreloadNeighbourGames(bool now) {
    while (!m_preloadGameNumbers.empty()) {
        const int number = *m_preloadGameNumbers.begin();
        m_preloadGameNumbers.erase(m_preloadGameNumbers.begin());
        PreloadGameScene(number);
        if (!now) {
            return;
        }
    }
}

void CHidingObjectsGame::PreloadGameScene(int gameNumber) {
    TGame* record = GameOfCurrentSubLocation(gameNumber);
    if (g_switches.cheatMegaFast || record == nullptr) {
        return;
    }
    // A sub-game's or a mini-game's file is its own description, not a room with objects.
    if (!HasRoomScene(*record)) {
        PreloadGame(record);
        return;
    }
    auto cached = m_sceneCache.find(gameNumber);
    if (cached == m_sceneCache.end()) {
        THOScene scene;
        // A scene that cannot be read is remembered as empty: its game logs it when it starts.
        static_cast<void>(CFindObject::LoadSceneForGame(record, &scene));
        cached = m_sceneCache.emplace(gameNumber, std::move(scene.fields)).first;
    }
    for (const TWorldField& field : cached->second) {
        for (const THOObject& object : field.objects) {
            const THidingObjectDesc* desc = g_worldObjectManager.FindObjectDesc(object.name.c_str());
            if (desc == nullptr) {
                continue;
            }
            for (const TStateHidingObjDesc& state : desc->states) {
                PreloadSprite(state.sprite_key, gameNumber);
            }
        }
    }
}

// A player without a record of the sub-location has not played here: nothing is taken ahead.
void CHidingObjectsGame::PreloadGame(TGame* record) {
    const CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr || !profile->progress.locationStates.contains(g_currentSubLocationNumber)) {
        return;
    }
    std::unique_ptr<CBaseGame> game(CreateGame(record->game_type));
    if (PreloadGameResources(game.get(), record)) {
        m_preloadedGames.push_back(std::move(game));
    }
}

// One more reference to the sprite, held for the game; a sprite the cache cannot have is
// left out.
void CHidingObjectsGame::PreloadSprite(uint32_t key, int gameNumber) {
    if (key == 0) {
        return;
    }
    PreloadedSprite& entry = m_preloadedSprites[key];
    if (!AcquireSpriteWorker(key, &entry.sprite)) {
        if (entry.count == 0) {
            m_preloadedSprites.erase(key);
        }
        return;
    }
    ++entry.count;
    entry.game = gameNumber;
}

// A sprite taken for a game that is no neighbour any more goes back; the game now current
// holds its own references through its objects. One map holds each sprite with its count:
// a second per-pass count map, emptied after each preload pass, would leave nothing to give
// back here, and dropping a shared key without releasing it would keep its references for
// good.
void CHidingObjectsGame::ReconcilePreloadSprites() {
    for (auto it = m_preloadedSprites.begin(); it != m_preloadedSprites.end();) {
        const bool wanted = m_preloadGameNumbers.contains(it->second.game) ||
                            std::ranges::any_of(m_neighbourGames, [&](const TGame* game) {
                                return game->n == it->second.game && game->n != g_currentGameNumber;
                            });
        if (wanted) {
            ++it;
            continue;
        }
        ReleaseEntry(it->first, &it->second);
        it = m_preloadedSprites.erase(it);
    }
}

void CHidingObjectsGame::ReleaseEntry(uint32_t key, PreloadedSprite* entry) {
    for (; entry->count > 0; --entry->count) {
        ReleaseSprite(key, &entry->sprite, 0);
    }
}

void CHidingObjectsGame::ReleasePreloadedSprites() {
    for (auto& [key, entry] : m_preloadedSprites) {
        ReleaseEntry(key, &entry);
    }
    m_preloadedSprites.clear();
}

// On leaving the location: what is still cached has no holder left that would give it back,
// and its pictures came from the location's resources, which go next.
void CHidingObjectsGame::ReleaseCachedSprites() {
    std::map<uint32_t, SpriteCache::Sprite> cached;
    {
        std::lock_guard lock(g_spriteCacheLock);
        cached = g_spriteCache.sprites;
    }
    for (auto& [key, entry] : cached) {
        for (int i = 0; i < entry.refs; ++i) {
            ReleaseSprite(key, &entry.sprite, 1);
        }
    }
}

void CHidingObjectsGame::DropPreload() {
    ReleasePreloadedSprites();
    m_preloadedGames.clear();
    m_preloadGameNumbers.clear();
    m_neighbourGames.clear();
    m_sceneCache.clear();
}
