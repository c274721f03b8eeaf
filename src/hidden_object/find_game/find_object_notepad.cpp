// The traces a state leaves when an object leaves it: the profile's records of objects other
// rooms change, the inventory's gifts and losses, and the notepad's blocks placed on its
// pages; and the flight of an object's picture to the notepad button.
#include <algorithm>
#include <cstdlib>

#include "data/records/game_desc.h"
#include "data/records/notepad_desc.h"
#include "data/records/world_object_desc.h"
#include "dialogs/hint_behavior.h"
#include "dialogs/notepad_dialog.h"
#include "game/progress_use.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/gui_manager.h"
#include "gui/multi_element.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "hidden_object/find_game/find_object.h"
#include "scenes/profile_manager.h"

namespace {

CNotePadDialog* NotepadDialog() {
    return dynamic_cast<CNotePadDialog*>(g_guiManager.FindGui(kHiddenObjectLayer, "notepad_dialog"));
}

// Writes the three lists into the progress records through CBaseGame, addressed by game number and
// type, so an entry may concern a room other than the one being played.
void RecordStateLists(const TStateHidingObjDesc& state) {
    for (const TActivateObj& entry : state.activated_objects) {
        CBaseGame::ApplyActivatedObject(entry.game_n, entry.type);
    }
    for (const TActivateObj& entry : state.iterated_objects) {
        CBaseGame::ApplyIteratedObject(entry.game_n, entry.type, entry.special_iter);
    }
    for (const TActivateObj& entry : state.accepted_objects) {
        CBaseGame::ApplyAcceptedObject(entry.game_n, entry.type);
    }
}

bool StoreHolds(const CInventoryItemStore& store, const std::string& name, int group) {
    return store.FindInventoryItem(name, group) != nullptr;
}

// Gifts wait while any name of the condition list is an object in play or an item held.
void GiveAndTakeItems(const TStateHidingObjDesc& state, int group) {
    // Without a current store neither list is worked through, so the losses are skipped along with
    // the gifts.
    CInventoryItemStore* store = CurrentItemStore();
    if (store == nullptr) {
        return;
    }
    // One hit withholds every gift: with conditions "a" and "b" and only "b" held, nothing is
    // given. An empty list withholds nothing. The vector only satisfies the lookup's signature;
    // its contents are not read.
    const bool withheld = std::ranges::any_of(state.inventory_objects_condition_without, [&](const std::string& name) {
        std::vector<CWorldObject*> objects;
        return g_worldObjectManager.FindObjectsByType(name, objects, nullptr) || StoreHolds(*store, name, group);
    });
    if (!withheld) {
        for (const std::string& name : state.inventory_objects) {
            // Items already held are passed over, so running the same state again does not add
            // them a second time.
            if (!StoreHolds(*store, name, group)) {
                static_cast<void>(store->AddItem(name, -1, -1, 0, group));
            }
        }
    }
    // Losses do not depend on the condition list. They come after the gifts, so a name in both
    // lists is given first and then taken.
    for (const TActivateObj& entry : state.kill_inventory) {
        static_cast<void>(store->RemoveItemInGroup(entry.type, group));
    }
    if (CMultiElement* strip = CFindObject::InventoryStrip()) {
        strip->Refresh(false);
    }
}

// Finds the profile's record of the block or appends one. The reference points into the profile's
// own list, so nothing may be added to that list while a caller still uses it.
TNotePadPageState& ProfileBlock(TProfileProgress* progress, int block) {
    auto& blocks = progress->notePadState.notePadPages;
    const auto found = std::ranges::find_if(blocks, [block](const TNotePadPageState& b) { return b.page == block; });
    if (found != blocks.end()) {
        return *found;
    }
    TNotePadPageState created;
    created.page = block;
    blocks.push_back(created);
    return blocks.back();
}

// A block goes once into the first free slot (left, then right) of the first open page, or
// onto a new page of its own; a flagged block always gets a page of its own.
void PlaceBlockOnPage(std::vector<TNotePadEntry>* pages, int block, bool flagged) {
    // Both slots of all pages are checked first, so opening a block again for another segment does
    // not place it twice.
    const bool placed = std::ranges::any_of(
        *pages, [block](const TNotePadEntry& page) { return page.valueA == block || page.valueB == block; });
    if (placed) {
        return;
    }
    if (!flagged) {
        for (TNotePadEntry& page : *pages) {
            // A flagged page stays closed to other blocks although its right slot still reads -1.
            if (page.entryFlag != 0) {
                continue;
            }
            // The value -1 marks an empty slot. With pages {3, -1} and {5, -1}, block 7 makes the
            // first {3, 7}, block 8 makes the second {5, 8}, and block 9 starts a new page {9,
            // -1}.
            if (page.valueA == -1) {
                page.valueA = block;
                return;
            }
            if (page.valueB == -1) {
                page.valueB = block;
                return;
            }
        }
    }
    pages->push_back({block, -1, static_cast<uint8_t>(flagged ? 1 : 0)});
}

// The block's only segment when its page has one, else the segment of the state's number.
void OpenSegment(TNotePadPageState* block, const TNotePadPage* page, int segment) {
    // With a single node the state's number is ignored, so a state that leaves it negative still
    // opens the segment.
    if (page != nullptr && page->nodes.size() == 1) {
        block->numbers.insert(page->nodes.front().node_num);
        return;
    }
    // Without a page there is nothing to check the number against, so it is accepted as it stands.
    // With a page of nodes 1, 2 and 3, number 5 opens nothing.
    const bool known = page == nullptr || std::ranges::any_of(page->nodes, [segment](const TNotePadNode& node) {
                           return node.node_num == segment;
                       });
    if (segment >= 0 && known) {
        block->numbers.insert(segment);
    }
}

}  // namespace

// Plays out all that leaving the given state changes. The index names the state being left and is
// checked against the list, so a bad index changes nothing. The records are written before the
// object states are applied, because that last step is meant to show them.
void CFindObject::AddNotepadEntries(const THidingObjectDesc* desc, int stateIndex) {
    if (desc == nullptr || stateIndex < 0 || stateIndex >= static_cast<int>(desc->states.size())) {
        return;
    }
    const TStateHidingObjDesc& state = desc->states[static_cast<size_t>(stateIndex)];
    RecordStateLists(state);
    GiveAndTakeItems(state, ItemGroup());
    if (state.note_book_block >= 0) {
        OpenNotepadBlock(state);
    }
    // The records may concern the game on screen, so when that is another game it restores its
    // objects too; this game is served by the call below.
    if (g_currentGame != nullptr && g_currentGame != this) {
        g_currentGame->RestoreObjectStates(1.0f);
    }
    ApplyStoredObjectStates();
}

void CFindObject::OpenNotepadBlock(const TStateHidingObjDesc& state) {
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr) {
        return;
    }
    CNotePadDialog* notepad = NotepadDialog();
    // The dialog may be absent. The block is then still entered in the profile, as an unflagged
    // one and with its segment number unchecked.
    const TNotePadPage* page = notepad != nullptr ? notepad->FindPage(state.note_book_block) : nullptr;
    // This reference stays in use until OpenSegment. The call between them grows only the separate
    // list of page entries, so it does not disturb the reference.
    TNotePadPageState& block = ProfileBlock(&profile->progress, state.note_book_block);
    PlaceBlockOnPage(&profile->progress.notePadEntries, state.note_book_block, page != nullptr && page->is_turn);
    OpenSegment(&block, page, state.note_book_block_segment);
    if (notepad != nullptr) {
        // A state marked as having no effect passes -1 in place of its block number, and below it
        // requests no notepad effect either.
        notepad->TurnToBlock(state.note_book_no_effect ? -1 : state.note_book_block);
    }
    if (!state.note_book_no_effect) {
        m_notepadEffectRequested = true;
    }
}

void CFindObject::FlyToNotepad(CWorldObject* object) {
    const TStateHidingObjDesc* state = object != nullptr ? object->GetCurrentState() : nullptr;
    hgeSprite* sprite = state != nullptr ? object->GetStateSprite(false) : nullptr;
    const bool hasButton = (m_rightMenu != nullptr && m_rightMenu->FindChild("NotepadBtn") != nullptr) ||
                           g_guiManager.FindGui(kHiddenObjectLayer, "NotepadBtn") != nullptr;
    // Leaving here also skips the state advance at the end, so without a picture or a button the
    // object stays in its present state.
    if (sprite == nullptr || !hasButton) {
        return;
    }
    m_overlayEffect = CScaleFadeEffect(sprite, FlySettings(HudButtonPoint("NotepadBtn")));
    m_overlayEffect.SetPosition(object->GetPosition());
    // Text that is empty or not a number reads as 0 with atof.
    m_overlayEffect.shrinkTarget = static_cast<float>(std::atof(state->mode_param.c_str()));
    // A factor of 0 would never let the picture arrive.
    const float factor = static_cast<float>(std::atof(state->mode_param2.c_str()));
    m_overlayEffect.shrinkSpeedFactor = factor > 0.0f ? factor : 1.0f;
    m_overlayEffectOn = true;
    HintNoteFoundObject(object->GetDescriptor()->type);
    // The advance comes last because the sprite and both parameters above are taken from the state
    // being left.
    AdvanceObjectState(object);
}
