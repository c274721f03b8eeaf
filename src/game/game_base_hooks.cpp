#include "game/game_base_hooks.h"

#include <algorithm>
#include <optional>

#include "core/globals.h"
#include "data/records/game_desc.h"
#include "engine/hge.h"
#include "game/base_game.h"
#include "game/controller_hooks.h"
#include "game/globals.h"
#include "game/progress_use.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/globals.h"
#include "gui/play_hooks.h"
#include "scenes/menu_hooks.h"
#include "scenes/profile_manager.h"
#include "scenes/progress_hooks.h"
#include "services/media/game_hooks.h"

namespace {

constexpr int kRevertGameKind = 2;

// The records of the current record's child games that have a live game, by game number.
void LiveChildGameRecords(std::vector<const TGame*>& out) {
    const TGame* current = g_controllerHooks.currentGameRecord();
    if (current == nullptr) {
        return;
    }
    for (const auto& [number, child] : current->childGames) {
        if (child != nullptr && child->liveGame != nullptr && std::ranges::find(out, child) == out.end()) {
            out.push_back(child);
        }
    }
}

bool HasFlightOf(const CBaseGame* game, FlightQuery query, const std::string& name) {
    if (game == nullptr) {
        return false;
    }
    const bool named = query == FlightQuery::kNamed || query == FlightQuery::kNamedLanded;
    return std::ranges::any_of(game->m_flyingObjects, [&](const auto& flight) {
        return (!named || flight->type == name) &&
               (query != FlightQuery::kNamedLanded || flight->effect.IsFinished());
    });
}

bool HasFlight(FlightQuery query, const std::string& name) {
    if (HasFlightOf(g_controllerHooks.currentGame(), query, name)) {
        return true;
    }
    if (query == FlightQuery::kCurrentGame) {
        return false;
    }
    std::vector<const TGame*> children;
    LiveChildGameRecords(children);
    return std::ranges::any_of(children,
                               [&](const TGame* child) { return HasFlightOf(child->liveGame, query, name); });
}

// The kind of game the inventory strip serves. A revert game is played in the strip, so one
// open in the mini window rules it as it would as the current game: its items show there,
// and the scene's own wait until the window closes.
int StripGameKind() {
    std::vector<const TGame*> children;
    LiveChildGameRecords(children);
    if (std::ranges::any_of(children, [](const TGame* child) {
            return child->liveGame->GetSpecialGameKind() == kRevertGameKind;
        })) {
        return kRevertGameKind;
    }
    const CBaseGame* game = g_controllerHooks.currentGame();
    return game != nullptr ? game->GetSpecialGameKind() : -1;
}

void FieldObjectDescs(std::vector<const THidingObjectDesc*>& out) {
    for (const auto& [id, field] : g_worldObjectManager.fields) {
        for (const CWorldObject* object : field.objects) {
            if (const THidingObjectDesc* desc = object->GetDescriptor()) {
                out.push_back(desc);
            }
        }
    }
}

bool PaletteOfProfile(PaletteCollection& out) {
    const CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr) {
        return false;
    }
    out = {profile->progress.paletteEnabled != 0, profile->progress.paletteItems,
           profile->progress.paletteItems2};
    return true;
}

// Objects whose state follows their drawing are brought up to date by one drawing at scale 1.
// A capture runs between frames, where the screen takes no drawing: the objects are drawn
// into a target of their own, which nothing shows.
void RenderWorldObjects() {
    const HTARGET target = g_hge->Target_Create(1, 1, false);
    if (target == nullptr) {
        return;
    }
    if (g_hge->Gfx_BeginScene(target)) {
        for (const auto& [id, field] : g_worldObjectManager.fields) {
            for (CWorldObject* object : field.objects) {
                if (object->GetDescriptor() != nullptr) {
                    object->drawScale = 1.0f;
                    object->Render();
                }
            }
        }
        g_hge->Gfx_EndScene();
    }
    g_hge->Target_Free(target);
}

void InstallPlayHooks() {
    g_playHooks.findObjectDesc = [](const std::string& type) -> const THidingObjectDesc* {
        return g_worldObjectManager.FindObjectDescByType(type.c_str());
    };
    g_playHooks.objectSprite = [](const std::string& name) {
        return g_worldObjectManager.GetObjectSprite(name.c_str());
    };
    g_playHooks.fieldObjectDescs = FieldObjectDescs;
    g_playHooks.currentGameRecord = [] { return g_controllerHooks.currentGameRecord(); };
    g_playHooks.specialGameKind = StripGameKind;
    g_playHooks.requiredCount = [](const THidingObjectDesc& object, int* count) {
        CBaseGame* game = g_controllerHooks.currentGame();
        return game != nullptr && game->GetRequiredCount(&object, count);
    };
    g_playHooks.liveChildGameRecords = LiveChildGameRecords;
    g_playHooks.subGameWindowAlpha = [] { return g_subGameWindowAlpha; };
    g_playHooks.hasFlight = HasFlight;
    g_playHooks.itemStore = CurrentItemStore;
    g_playHooks.paletteCollection = PaletteOfProfile;
    // A control with a "game_type" is shown only while a game of that type is played.
    g_guiHooks.currentGameType = []() -> std::optional<int> {
        const TGame* record = g_controllerHooks.currentGameRecord();
        return record != nullptr ? std::optional<int>(record->game_type) : std::nullopt;
    };
}

void InstallProgressHooks() {
    g_progressHooks.currentGameRemainingTime = []() -> std::optional<float> {
        CBaseGame* game = g_controllerHooks.currentGame();
        return game != nullptr ? std::optional<float>(static_cast<float>(game->GetRemainingTime()))
                               : std::nullopt;
    };
    g_progressHooks.capturedGame = [](CBaseGame* game) -> CCapturedGame* {
        return game != nullptr ? &game->m_capture : nullptr;
    };
    g_progressHooks.renderWorldObjects = RenderWorldObjects;
}

}  // namespace

void InstallGameBaseHooks() {
    InstallPlayHooks();
    InstallProgressHooks();
    g_menuHooks.clearWorldObjects = [] { g_worldObjectManager.Clear(); };
    // A conversation that stops the music lets the scene's own sounds be heard instead.
    g_gameHooks.startGameBackSounds = [] {
        if (CBaseGame* game = g_controllerHooks.currentGame()) {
            game->StartBackSounds();
        }
    };
}
