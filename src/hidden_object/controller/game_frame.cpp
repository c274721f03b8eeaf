/*
 * Reads and advances the frame number the current profile keeps for a game, and classifies the
 * game as being on its play, first or last frame. The predicates combine that number with the
 * views the game's record has. They read g_currentSubLocationNumber through FrameEntry, so it must
 * already name the game's sub-location.
 */
#include "hidden_object/controller/game_frame.h"

#include "data/records/location_desc.h"
#include "game/base_game.h"
#include "hidden_object/controller/globals.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"

namespace {

// The entry of a game's frame in the current sub-location; null when any part is missing.
int* FrameEntry(int gameNumber) {
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr) {
        return nullptr;
    }
    LocationStateMap& states = profile->progress.locationStates;
    // Looked up with find, not the index operator, so that asking for a frame adds no entry to the
    // player's progress.
    const auto state = states.find(g_currentSubLocationNumber);
    if (state == states.end()) {
        return nullptr;
    }
    auto& frames = state->second.gameValues2;
    const auto frame = frames.find(gameNumber);
    return frame == frames.end() ? nullptr : &frame->second;
}

// What the predicates read of a game's record; a game without one has no views.
struct FrameView {
    bool top = false;
    bool inside = false;
    int frame = -1;
};

FrameView ViewOf(const CBaseGame& game) {
    const TGame* record = game.m_owner;
    if (record == nullptr) {
        return {};
    }
    return {!record->path_top.empty(), !record->path_inside.empty(), GetGameFrame(record->n)};
}

}  // namespace

int GetGameFrame(int gameNumber) {
    const int* entry = FrameEntry(gameNumber);
    return entry == nullptr ? -1 : *entry;
}

void AdvanceGameFrame(int gameNumber) {
    if (int* entry = FrameEntry(gameNumber)) {
        // Written through the pointer, so the step from 0 to 1 lands directly in the profile's
        // progress; nothing is saved to disk here.
        ++*entry;
    }
}

bool IsGameOnPlayFrame(CBaseGame* game) {
    if (game == nullptr) {
        return false;
    }
    if (game->IsShiftMode()) {
        return true;
    }
    const FrameView view = ViewOf(*game);
    if ((view.frame == kTopFrame && view.top) || (view.frame == kInsideFrame && view.inside)) {
        return false;
    }
    // With both views, frame 0 or 2 has returned false above and frame 1 gives true. A missing
    // entry, -1, also counts as play when there is a view; without views only a mini-game does.
    return view.inside || view.top || game->IsMiniGame();
}

bool IsGameOnFirstFrame(CBaseGame* game) {
    if (game == nullptr) {
        return false;
    }
    const FrameView view = ViewOf(*game);
    return view.top ? view.frame == kTopFrame : !view.inside;
}

bool IsGameOnLastFrame(CBaseGame* game) {
    if (game == nullptr || IsGameOnPlayFrame(game)) {
        return false;
    }
    const FrameView view = ViewOf(*game);
    // The play frame is already ruled out, so a game with an inside view that is not on the top
    // frame must be on frame 2.
    return (view.frame != kTopFrame && view.inside) || (!view.top && !view.inside);
}

GameFrame GameFrameOf(CBaseGame* game) {
    // The order settles overlaps: a plain game without views is both first and last, and comes out
    // as kFirst. Only a null game falls through to kOther.
    if (IsGameOnPlayFrame(game)) {
        return GameFrame::kPlay;
    }
    if (IsGameOnFirstFrame(game)) {
        return GameFrame::kFirst;
    }
    return IsGameOnLastFrame(game) ? GameFrame::kLast : GameFrame::kOther;
}
