/*
 * Links the inventory strip to the objects of the find game. A click on the strip either combines
 * two elements or records the selected name and its icon, and the target searches then compare
 * that icon with the objects' masks or sprites. When an object is picked up, a dialog shows its
 * picture while the object is taken, and closing the dialog blanks the picture again. The strip's
 * drop_handled flag is shared: it is raised when no state needs the used item any more, and
 * lowered by a click on the locked inventory or when the dialog is cleared.
 */
#include "hidden_object/find_game/find_object.h"

#include <algorithm>

#include "core/engine/resource_manager.h"
#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/localization_table.h"
#include "core/mouse.h"
#include "data/records/world_object_desc.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/background.h"
#include "gui/dialog.h"
#include "gui/globals.h"
#include "gui/gui_layer.h"
#include "gui/gui_manager.h"
#include "gui/multi_element.h"
#include "gui/text.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "hidden_object/hud/inventory_panel.h"
#include "scenes/profile_manager.h"
#include "services/media/alpha_overlap.h"

namespace {

constexpr float kOverlapThreshold = 0.2f;
constexpr float kCombinableHintSeconds = 3.0f;

// Null when the dialog is not found or is of another type, so every caller tests the result.
CXDialog* ObjectDialog() {
    return dynamic_cast<CXDialog*>(g_guiManager.FindGui(kHiddenObjectLayer, "Get_Object"));
}

bool HasLoadedMask(const TStateHidingObjDesc& state) {
    return !state.mask.bytes.empty() || !state.second_mask.bytes.empty();
}

// Some state of the list from first on, not played by itself, takes the item.
bool LaterStateTakes(const std::vector<TStateHidingObjDesc>& states, size_t first, const std::string& item,
                     bool onlyFirst) {
    // Self-playing states are passed over in both modes. With onlyFirst the first remaining state
    // decides alone: if state 3 plays itself and state 4 takes "rope", a search from 3 for "key"
    // ends with false at 4, even if state 5 takes "key". A start past the end of the list gives
    // false.
    for (size_t i = first; i < states.size(); ++i) {
        if (states[i].auto_play) {
            continue;
        }
        if (states[i].inventory_cast_obj == item) {
            return true;
        }
        if (onlyFirst) {
            return false;
        }
    }
    return false;
}

// The clamp matters because of the cast: an index of -1 with offset 0 would become a huge size_t
// and skip every state, while here it becomes 0.
size_t StateStart(const CWorldObject& object, int offset) {
    return static_cast<size_t>(std::max(object.stateIndex + offset, 0));
}

void ResetPress(CBaseGui* control) {
    if (auto* background = dynamic_cast<CBackGround*>(control)) {
        background->was_down = false;
    }
}

}  // namespace

bool CFindObject::SpriteOverlapsObject(hgeSprite* item, const hgeVector& corner, const CWorldObject& object,
                                       const TStateHidingObjDesc& state) {
    const hgeVector at = object.GetPosition();
    // A loaded mask takes precedence over the sprite, so an object that draws nothing can still be
    // hit through its mask. Without a mask, a missing sprite counts as no overlap.
    if (HasLoadedMask(state)) {
        return BuildAlphaPolygonEx(item, corner.x, corner.y, &state, at.x, at.y, 0.0f, kOverlapThreshold);
    }
    hgeSprite* sprite = object.GetRenderSprite();
    return sprite != nullptr &&
           BuildAlphaPolygon(item, corner.x, corner.y, sprite, at.x, at.y, 0.0f, kOverlapThreshold);
}

// The held item's icon: the strip's carried element, else the one it carried when let go.
bool CFindObject::HeldItemIcon(hgeSprite** icon, hgeVector* corner) const {
    const CMultiElement* strip = InventoryStrip();
    hgeSprite* item = strip != nullptr ? CarriedIcon(*strip) : nullptr;
    // The strip lets go of its element in the frame of the release: the icon it had then.
    if (item == nullptr && !g_selectedInventoryItem.empty()) {
        // The remembered icon counts only while an item is selected; without that test an old icon
        // would keep hitting objects after the selection was cleared.
        item = m_heldItemIcon;
    }
    if (item == nullptr) {
        return false;
    }
    // The icon is centred on the mouse: a 64 by 48 icon with the mouse at (300, 200) has its
    // corner at (268, 176). Both outputs are written only when true is returned.
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    *icon = item;
    *corner = mouse - hgeVector(item->GetWidth(), item->GetHeight()) * 0.5f;
    return true;
}

// The icon of the element the strip carries; null when it carries none.
hgeSprite* CFindObject::CarriedIcon(const CMultiElement& strip) {
    if (strip.held < 0 || strip.held >= strip.GetElementCount()) {
        return nullptr;
    }
    const StripElement& element = strip.elements[static_cast<size_t>(strip.held)];
    // The drag sprite wins over the first layer. With no layers the result is the drag sprite even
    // if null, which keeps front() from being called on an empty vector.
    if (element.drag_sprite != nullptr || element.layers.empty()) {
        return element.drag_sprite;
    }
    return element.layers.front().sprite;
}

CWorldObject* CFindObject::FindDragTarget(CWorldObject* fallback) {
    hgeSprite* icon = nullptr;
    hgeVector corner;
    // The fallback applies only when no icon is held. With an icon held, a search that finds
    // nothing returns null, not the fallback.
    return HeldItemIcon(&icon, &corner) ? FindUseTarget(nullptr) : fallback;
}

// The first object under the held icon whose state needs the held item; the first one that
// needs another item is the wrong target.
CWorldObject* CFindObject::FindUseTarget(CWorldObject** wrong) {
    hgeSprite* icon = nullptr;
    hgeVector corner;
    if (!HeldItemIcon(&icon, &corner)) {
        return nullptr;
    }
    for (CWorldObject* object : ObjectsOfThisGame()) {
        const TStateHidingObjDesc* state = object->GetCurrentState();
        // States that need no item are skipped, so such an object lying over the right one does
        // not block it.
        if (state == nullptr || state->inventory_cast_obj.empty() ||
            (object->GetRenderSprite() == nullptr && !HasLoadedMask(*state)) ||
            !SpriteOverlapsObject(icon, corner, *object, *state)) {
            continue;
        }
        if (state->inventory_cast_obj == g_selectedInventoryItem) {
            return object;
        }
        // The search goes on after a wrong object, since a later one may match; wrong can
        // therefore be set even when a target is returned. The caller must pass it in as null, or
        // nothing is recorded.
        if (wrong != nullptr && *wrong == nullptr) {
            *wrong = object;
        }
    }
    return nullptr;
}

// Unlike FindUseTarget, this uses the strip's own sprite and position, so it needs the strip to be
// in the held or dropped state. It also asks CanUseObject before testing the overlap, and out is
// left untouched on failure.
bool CFindObject::FindDropTarget(CWorldObject** out) {
    CMultiElement* strip = InventoryStrip();
    if (g_selectedInventoryItem.empty() || strip == nullptr ||
        (strip->drag_state != CMultiElement::kHeld && strip->drag_state != CMultiElement::kDropped)) {
        return false;
    }
    hgeSprite* item = strip->GetCurrentElementSprite();
    const hgeVector corner = strip->GetCurrentElementPos();
    for (CWorldObject* object : ObjectsOfThisGame()) {
        const TStateHidingObjDesc* state = object->GetCurrentState();
        if (state == nullptr || state->inventory_cast_obj != g_selectedInventoryItem ||
            !CanUseObject(object, false)) {
            continue;
        }
        if ((object->GetRenderSprite() != nullptr || HasLoadedMask(*state)) &&
            SpriteOverlapsObject(item, corner, *object, *state)) {
            *out = object;
            return true;
        }
    }
    return false;
}

void CFindObject::ReleaseItemIfUnused(CWorldObject* object, const std::string& item) {
    const THidingObjectDesc* desc = object != nullptr ? object->GetDescriptor() : nullptr;
    if (desc == nullptr) {
        return;
    }
    // The object's own search starts one past its current state, the one the item is being used
    // on: at index 2 it looks from 3, and only the next state not played by itself counts.
    if (LaterStateTakes(desc->states, StateStart(*object, 1), item, true)) {
        return;
    }
    for (CWorldObject* other : ObjectsOfThisGame()) {
        const THidingObjectDesc* otherDesc = other->GetDescriptor();
        // Other objects are searched from their current state through to their last, because any
        // of them may still need the item later.
        if (other != object && otherDesc != nullptr &&
            LaterStateTakes(otherDesc->states, StateStart(*other, 0), item, false)) {
            return;
        }
    }
    if (CMultiElement* strip = InventoryStrip()) {
        strip->drop_handled = true;
    }
}

void CFindObject::ShowObjectDialog(const THidingObjectDesc* desc, CWorldObject* object) {
    CXDialog* dialog = ObjectDialog();
    if (dialog == nullptr || desc == nullptr) {
        return;
    }
    CBaseGui* background = dialog->FindChild("MainBackGround");
    CBaseGui* image = dialog->FindChild("MainImage");
    if (background != nullptr && image != nullptr) {
        // The click that opened the dialog must not act on it.
        ResetPress(background);
        ResetPress(image);
        background->mouse_was_down = true;
        // The object's own window picture and offset are used when there is an object; with null
        // the descriptor supplies both.
        hgeSprite* picture = object != nullptr
                                 ? object->GetWindowSprite()
                                 : g_worldObjectManager.GetObjectSprite(desc->window_spt.c_str());
        if (picture == nullptr) {
            picture = g_worldObjectManager.GetObjectSprite("spt_001_intercom_mask");
        }
        const hgeVector delta = object != nullptr ? object->GetWindowSpriteDelta() : desc->window_spt_delta;
        const CGuiLayer* layer = dialog->ChildLayer();
        // The offset is relative to the dialog, so the dialog's position and its child layer's
        // offset are added. The object is later moved to this same point.
        const hgeVector point = delta + dialog->pos + (layer != nullptr ? layer->offset : hgeVector());
        image->SetSprite(picture);
        image->SetPosV(point);
        if (object != nullptr) {
            object->SetEnabled(false);
            object->SetPosition(point.x, point.y);
        }
    }
    if (auto* title = dynamic_cast<CText*>(dialog->FindChild("title_desc"))) {
        title->SetText(g_localizationTable.Localize(desc->on_get_title.c_str()));
    }
    if (auto* text = dynamic_cast<CText*>(dialog->FindChild("text_desc"))) {
        text->SetText(g_localizationTable.Localize(desc->on_get_desc.c_str()));
    }
    dialog->Show();
    // Reached even when the picture controls are missing: the object is taken whether or not its
    // picture could be shown.
    TakeShownObject(desc, object, dialog, 1);
    if (CMultiElement* strip = InventoryStrip()) {
        strip->SetAlpha(255);
        strip->Update(1.0f);
    }
}

void CFindObject::OnGetObjectButton1() {
    CloseObjectDialog(false);
}

void CFindObject::OnGetObjectButton2() {
    CloseObjectDialog(true);
}

void CFindObject::CloseObjectDialog(bool byBackground) {
    CXDialog* dialog = ObjectDialog();
    if (dialog != nullptr) {
        // While an effect runs the call changes nothing, not even m_getObjectResult. With no
        // dialog at all, the result is still recorded.
        if (dialog->effect_active) {
            return;
        }
        ClearObjectDialog();
        dialog->Close(1);
    }
    m_getObjectResult = byBackground;
}

void CFindObject::ClearObjectDialog() {
    CXDialog* dialog = ObjectDialog();
    CBaseGui* image = dialog != nullptr ? dialog->FindChild("MainImage") : nullptr;
    SpriteAnimation* shown = image != nullptr ? image->GetCurrentAnimation() : nullptr;
    // Only the first frame is replaced, so the image stops referring to the shown object's
    // picture. The check for empty frames guards front().
    if (shown != nullptr && !shown->frames.empty() && g_resourceManager != nullptr) {
        shown->frames.front().sprite = g_resourceManager->GetSprite("spt_empty");
    }
    if (CMultiElement* strip = InventoryStrip()) {
        strip->drop_handled = false;
    }
}

void CFindObject::OnInventoryClick(CMultiElement* panel) {
    g_inventoryClicked = true;
    if (panel == nullptr) {
        return;
    }
    // With the inventory locked, the click keeps the element held and neither combines nor changes
    // the selection.
    if (g_inventoryLocked) {
        panel->drag_state = CMultiElement::kHeld;
        panel->drop_handled = false;
        return;
    }
    int a = -1;
    int b = -1;
    std::string result;
    if (TryCombineInventoryItems(panel, &a, &b, &result)) {
        CombineInventoryItems(panel, a, b, result);
    } else {
        // Also reached when a combination fails, so a click on a mismatched pair still selects the
        // carried element.
        g_selectedInventoryItem = panel->GetSelectedName();
        // Remembered now because the strip may have let go of the element by the time HeldItemIcon
        // asks for it.
        m_heldItemIcon = CarriedIcon(*panel);
    }
}

bool CFindObject::TryCombineInventoryItems(CMultiElement* panel, int* a, int* b, std::string* result) {
    *a = -1;
    *b = -1;
    result->clear();
    const std::string nameA = panel->GetSelectedName();
    const int under = panel->ElementAtMouse(true);
    const std::string nameB = under != -1 ? panel->GetElementName(under) : std::string();
    if (nameB.empty()) {
        return false;
    }
    *a = panel->held;
    *b = under;
    // Both indexes are already set here, so they can hold real elements even when false is
    // returned; only a true return makes them a valid pair.
    const THidingObjectDesc* descA = g_worldObjectManager.FindObjectDescByType(nameA.c_str());
    const THidingObjectDesc* descB = g_worldObjectManager.FindObjectDescByType(nameB.c_str());
    if (descA == nullptr || descB == nullptr) {
        return false;
    }
    // One side naming the other is enough. The result then comes from the element under the mouse
    // if it has one, otherwise from the carried one, whichever side made the match.
    if (descA->inventory_combi != nameB && descB->inventory_combi != nameA) {
        PlayGuiSound("WrongCombineInvObjs");
        return false;
    }
    *result = !descB->combi_result.empty() ? descB->combi_result : descA->combi_result;
    return true;
}

void CFindObject::CombineInventoryItems(CMultiElement* panel, int a, int b, const std::string& result) {
    if (panel != nullptr && a != -1 && b != -1) {
        panel->StoreElementAlpha(a);
        panel->StoreElementAlpha(b);
        // The result takes over slot b, the element under the mouse; for slot a only the alpha is
        // stored here.
        panel->SetElementDescFromObject(result, b);
    }
    PlayGuiSound("combine_inv_objs");
}

// Every element with a description is tried against the others, not only the first such one:
// tried on the first alone, a pair among the later items was never hinted while the first item
// combined with nothing. An element's type is its name, with or without a description.
bool CFindObject::HintCombinableItems(int kind) {
    CMultiElement* strip = InventoryStrip();
    // A first hint index other than -1 means a hint is already set, and it is not replaced.
    if (g_profileManager.GetCurrentProfile() == nullptr || strip == nullptr || strip->hint_index[0] != -1) {
        return false;
    }
    const int count = strip->GetElementCount();
    for (int i = 0; i < count; ++i) {
        const THidingObjectDesc* first =
            g_worldObjectManager.FindObjectDescByType(strip->GetElementName(i).c_str());
        if (first == nullptr) {
            continue;
        }
        // Starts at 0 rather than i + 1 because an element without a description is skipped as the
        // first of a pair. If element 2 names such an element 0, the pair is found only with i = 2
        // and j = 0.
        for (int j = 0; j < count; ++j) {
            if (j == i) {
                continue;
            }
            const std::string type = strip->GetElementName(j);
            const THidingObjectDesc* second = g_worldObjectManager.FindObjectDescByType(type.c_str());
            if (first->inventory_combi == type || (second != nullptr && second->inventory_combi == first->type)) {
                ShowCombinableHint(strip, i, j, kind);
                return true;
            }
        }
    }
    return false;
}

void CFindObject::ShowCombinableHint(CMultiElement* strip, int i, int j, int kind) {
    strip->hint_time = kCombinableHintSeconds;
    strip->hint_index = {i, j};
    CBaseGui* button = g_guiManager.FindGui(kHiddenObjectLayer, "InventoryBtn2");
    CBaseGui* back = g_guiManager.FindGui(kHiddenObjectLayer, "back_inv");
    // The panel is toggled only when back_inv is at its target. If either control is missing, the
    // hint still runs without the toggle.
    if (button != nullptr && back != nullptr && back->IsAtTarget()) {
        ToggleInventoryPanel(button);
    }
    strip->RestartHintEffects(kind != 0);
}
