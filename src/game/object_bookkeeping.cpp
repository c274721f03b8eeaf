// The game base's lookups on objects: descriptions of a type, the objects waiting for a
// transition, the sub-games an object opens, and the results of finished child games.
#include <algorithm>

#include "data/records/game_desc.h"
#include "data/records/world_object_desc.h"
#include "game/base_game.h"
#include "game/controller_hooks.h"
#include "game/progress_use.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "scenes/globals.h"
#include "scenes/profile_manager.h"

namespace {

// Type and state must both match: a record for state 1 does not open while the object is in state
// 0. An object without a description opens nothing.
bool OpensSubGame(const TSubGameDesc& record, const CWorldObject& object) {
    const THidingObjectDesc* desc = object.GetDescriptor();
    return desc != nullptr && record.clk_object == desc->type && record.state == object.stateIndex;
}

// The first match in list order wins. The pointer leads into the given vector, so it holds only as
// long as that vector is not changed.
const TSubGameDesc* FindRecord(const std::vector<TSubGameDesc>& records, auto matches) {
    const auto found = std::ranges::find_if(records, matches);
    return found != records.end() ? &*found : nullptr;
}

// Turns a record into the lookups' common answer: the game number, or -1 for none. Block and
// record are each optional, and on -1 they are left unwritten, so a caller must check the result
// before using them.
int Answer(const TSubGameDesc* record, const TSubGameBlock** block, const TSubGameDesc** out) {
    if (record == nullptr) {
        return -1;
    }
    if (block != nullptr) {
        *block = &record->sub_game_block;
    }
    if (out != nullptr) {
        *out = record;
    }
    return record->game;
}

}  // namespace

bool IsObjectForCurrentRank(const CWorldObject* object) {
    const THidingObjectDesc* desc = object != nullptr ? object->GetDescriptor() : nullptr;
    if (desc == nullptr || g_profileManager.GetCurrentProfile() == nullptr) {
        return false;
    }
    // Both ends of the range count: with 2 to 4, the values 2 and 4 pass and 5 does not.
    const int emotion = CurrentEmotionValue();
    return desc->min_emotion <= emotion && emotion <= desc->max_emotion;
}

int CBaseGame::GetInventorySlotOfType(const std::string& type) const {
    const THidingObjectDesc* desc = g_worldObjectManager.FindObjectDescByType(type.c_str());
    return desc != nullptr ? desc->inventory_slot : -1;
}

bool CBaseGame::IsReturnObject(const CWorldObject* object) {
    const THidingObjectDesc* desc = object != nullptr ? object->GetDescriptor() : nullptr;
    return desc != nullptr && desc->is_return;
}

// Looks only through fields owned by this game and stops at the first object that is in mode
// WaitTime and whose previous state names a translate movie or avi. On false, out is not written.
bool CBaseGame::FindWaitingObject(CWorldObject** out) {
    for (const auto& [id, field] : g_worldObjectManager.fields) {
        if (field.owner != this) {
            continue;
        }
        for (CWorldObject* object : field.objects) {
            const TStateHidingObjDesc* previous = object->GetPreviousState();
            if (object->GetStateMode() == kModeWaitTime && previous != nullptr &&
                (!previous->translate_movie.empty() || !previous->translate_avi.empty())) {
                *out = object;
                return true;
            }
        }
    }
    return false;
}

// Besides looking up, this sets the object's active flag: true when this game lists it, false when
// only the parent game does, unchanged when neither does. The answer comes from this game's
// records alone, so an object that only the parent lists still gives -1. In free play the flag is
// not touched.
int CBaseGame::FindSubGameForObject(CWorldObject* object, const TSubGameBlock** block, const TSubGameDesc** record) {
    if (object == nullptr || g_freePlay) {
        return -1;
    }
    const auto opens = [object](const TSubGameDesc& r) { return OpensSubGame(r, *object); };
    // A return_to_game_n of -1 means there is no parent game to ask.
    const TGame* parent = m_owner != nullptr && m_owner->return_to_game_n != -1
                              ? g_controllerHooks.findGameRecord(m_owner->return_to_game_n)
                              : nullptr;
    const bool parentLists = parent != nullptr && FindRecord(parent->subgames, opens) != nullptr;
    const TSubGameDesc* own = FindRecord(m_subGames, opens);
    if (own != nullptr) {
        object->active = true;
    } else if (parentLists) {
        object->active = false;
    }
    return Answer(own, block, record);
}

// Finds by type and state, without an object, and accepts only records marked inventory_link. This
// game's own records come first; the games of the current location are searched only when those
// have no match.
int CBaseGame::FindSubGameByName(const std::string& type, const TSubGameBlock** block, const TSubGameDesc** record,
                                 int state) const {
    if (type.empty() || g_freePlay) {
        return -1;
    }
    const auto linked = [&type, state](const TSubGameDesc& r) {
        return r.clk_object == type && r.inventory_link && r.state == state;
    };
    const TSubGameDesc* found = FindRecord(m_subGames, linked);
    if (const TLocation* location = g_controllerHooks.currentLocation(); found == nullptr && location != nullptr) {
        for (const TSubLocation& subLocation : location->Location) {
            for (const TGame& game : subLocation.Games) {
                // The loops run on after a match, but the first one is kept: if the second and the
                // fifth game both match, the second one's record is the answer.
                found = found != nullptr ? found : FindRecord(game.subgames, linked);
            }
        }
    }
    return Answer(found, block, record);
}

int CBaseGame::FindSubGameByObjectId(const CWorldObject* object, const TSubGameBlock** block) const {
    if (object == nullptr || g_freePlay) {
        return -1;
    }
    // Here the link is the block's category_mutex matched against the object's sub_object; neither
    // type nor state is compared.
    const TSubGameDesc* found = FindRecord(
        m_subGames, [object](const TSubGameDesc& r) { return r.sub_game_block.category_mutex == object->sub_object; });
    return Answer(found, block, nullptr);
}

// Returns the record's sublocation, not its game number as the lookups above do. The object's
// state is ignored, so with several records for one type the first decides.
int CBaseGame::GetSubGameIndexForObject(const CWorldObject* object) const {
    const THidingObjectDesc* desc = object != nullptr ? object->GetDescriptor() : nullptr;
    if (desc == nullptr || g_freePlay) {
        return -1;
    }
    const TSubGameDesc* found =
        FindRecord(m_subGames, [desc](const TSubGameDesc& r) { return r.clk_object == desc->type; });
    return found != nullptr ? found->sublocation : -1;
}
