/*
 * Runs an inventory strip whose panel opens when it gains elements and closes when it loses the
 * last one, and a variant with a fixed number of slots tied to described objects. Refresh fills
 * the strip from the item store. Each Update then keeps the scroll position in range, sets the
 * description and moves panel_state on, and Render draws the animation or picture that this state
 * calls for over the strip. The variant reads the same store to compare collected counts with
 * needed ones.
 */
#include "gui/inventory.h"

#include <algorithm>

#include "core/engine/resource_manager.h"
#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/inventory_item_store.h"
#include "core/localization_table.h"
#include "core/text.h"
#include "data/records/game_desc.h"
#include "data/records/globals.h"
#include "data/records/world_object_desc.h"
#include "gui/globals.h"
#include "gui/gui_manager.h"
#include "gui/mouse_input.h"
#include "gui/play_hooks.h"
#include "gui/rich_text.h"
#include "gui/text.h"
#include "services/media/animation_manager.h"
#include "services/media/particle_manager.h"
#include "services/translator.h"
#include "vfs/virtual_file_system.h"

namespace {

constexpr const char* kSnapshotFile = "fast_snap.jpg";

// Looked up at each call and not kept, so a reloaded layer leaves no old pointer here. Null when
// the panel or its child is absent.
CBaseGui* DescriptionText() {
    CBaseGui* inventory = g_guiManager.FindGui(kHiddenObjectLayer, "inventory");
    return inventory != nullptr ? inventory->FindChild("template_desc_text") : nullptr;
}

}  // namespace

CInventory::~CInventory() {
    g_animationManager.Release(open_anim, true);
    g_animationManager.Release(close_anim, true);
    g_particleManager.ReleaseEmitter(object_fx);
}

bool CInventory::Load() {
    CMultiElement::Load();
    desc_control = FindChild(GetProperty("desc_name").c_str());
    // The old handles are given back before they are overwritten, so a repeated Load does not pile
    // up animations.
    g_animationManager.Release(open_anim, true);
    g_animationManager.Release(close_anim, true);
    close_anim = g_animationManager.Create(GetProperty("close_anim").c_str());
    open_anim = g_animationManager.Create(GetProperty("open_anim").c_str());
    close_sprite = GlobalSprite(GetProperty("close_spt"));
    anim_delta = {GetPropertyFloat("delta_x_anim"), GetPropertyFloat("delta_y_anim")};
    g_animationManager.Start(open_anim, true, false, false);
    g_animationManager.Start(close_anim, true, false, false);
    desc_delta = {GetPropertyFloat("delta_x_desc"), GetPropertyFloat("delta_y_desc")};
    fx_delta = {GetPropertyFloat("delta_x_fx"), GetPropertyFloat("delta_y_fx")};
    // Released even when the property turns out empty, so an emitter from an earlier Load does not
    // stay behind.
    g_particleManager.ReleaseEmitter(object_fx);
    if (const std::string effect = GetProperty("particle_obj"); !effect.empty()) {
        object_fx = g_particleManager.CreateEmitter(effect.c_str(), nullptr, nullptr);
        g_particleManager.Start(object_fx);
    }
    return true;
}

// ---- update ----

void CInventory::Update(float dt) {
    CMultiElement::Update(dt);
    TakeSnapshotOnKey();
    g_particleManager.Update(dt, object_fx);
    if (CBaseGui* tip = FindChild("template_desc_text")) {
        tip->Update(dt);
    }
    UpdateDescription();
    StepPanel(dt);
}

// A development aid: P saves the screen while the game runs from loose files.
void CInventory::TakeSnapshotOnKey() {
    // Only the change from up to down counts, so holding P saves one picture. The last state is
    // stored on every call, whether or not a picture was taken.
    const bool down = g_hge->Input_GetKeyState('P');
    if (down && !snapshot_key_was_down && g_vfs != nullptr && !g_vfs->IsPackActive()) {
        snapshot_mode = true;
        g_hge->System_Snapshot(kSnapshotFile);
        snapshot_mode = false;
    }
    snapshot_key_was_down = down;
}

// An emptied panel starts again at its first slot, as a strip does whose last element is
// removed: left where it was scrolled to, it kept its back arrow enabled over nothing.
void CInventory::UpdateDescription() {
    auto* text = dynamic_cast<CText*>(desc_control);
    // With 3 elements a first of 5 becomes 2. With none, the inner min gives -1 and the outer max
    // brings it back to 0. This also keeps the index used for the description below in range.
    first = std::max(std::min(first, GetElementCount() - 1), 0);
    if (elements.empty()) {
        if (text != nullptr) {
            text->SetText(g_translator.Translate("inventory_text_empty"));
        }
        return;
    }
    if (text != nullptr) {
        const std::wstring localized = g_localizationTable.Localize(elements[first].name_desc.c_str());
        // The text goes in as an argument, so a percent sign in it is not read as a format.
        text->SetText(FormatTextW(L"%ls", localized.c_str()));
    }
}

// A missing animation (-1) counts as ended, so a panel without one still moves on. The call also
// advances the animation by dt, so it belongs once in a frame.
bool CInventory::AnimationEnded(int anim, float dt) {
    g_animationManager.Update(anim, dt);
    return anim == -1 || g_animationManager.HasRunEnded();
}

void CInventory::RestartAnimation(int anim) {
    g_animationManager.Start(anim, true, true, true);
}

// Takes at most one step a frame. Elements are looked at only in kClosed and kOpen, so a change
// during an animation waits for its end: an item that arrives while the panel closes lets it close
// fully, and the next frame starts the opening.
void CInventory::StepPanel(float dt) {
    switch (panel_state) {
        case kClosed:
            if (!elements.empty()) {
                PlayGuiSound("open_inventory");
                RestartAnimation(open_anim);
                panel_state = kOpening;
            }
            break;
        case kOpening:
            if (AnimationEnded(open_anim, dt)) {
                panel_state = kOpen;
            }
            break;
        case kOpeningForArrival:
            if (AnimationEnded(open_anim, dt)) {
                panel_state = kOpenedForArrival;
            }
            break;
        case kOpenedForArrival:
            if (g_animationManager.HasRunEnded() || open_anim == -1) {
                panel_state = kOpen;
            }
            break;
        case kOpen:
            if (elements.empty()) {
                RestartAnimation(close_anim);
                panel_state = kClosing;
            }
            break;
        case kClosing:
            if (AnimationEnded(close_anim, dt)) {
                panel_state = kClosed;
            }
            break;
        default:
            break;
    }
}

// ---- the store ----

void CInventory::Refresh(bool mainOnly) {
    // The strip is emptied before the store is tested, so without a store it ends up empty and
    // does not keep old elements.
    CInventoryItemStore* store = g_playHooks.itemStore();
    ClearElements();
    if (store == nullptr) {
        return;
    }
    const TGame* record = g_playHooks.currentGameRecord();
    const InventoryItemList* list = &store->items;
    // A sub-game shows its own group unless mainOnly is set. When it has no group yet, the strip
    // stays empty; the main list does not stand in.
    if (!mainOnly && record != nullptr && record->sub_game) {
        const auto group = store->groups.find(record->n);
        list = group != store->groups.end() ? &group->second : nullptr;
    }
    if (list == nullptr) {
        return;
    }
    // AddElement may add to the store (a general object built from its parts).
    const InventoryItemList items = *list;
    for (const InventoryItem& item : items) {
        AddElement(item.name, item.count, -1, 0, false, false);
    }
}

// ---- drawing ----

void CInventory::Render() {
    CMultiElement::Render();
    if (auto* tip = dynamic_cast<CText*>(FindChild("template_desc_text"))) {
        // The hint is blanked only when the mouse is over no element and none is held.
        if (ElementAtMouse(true) == -1 && held == -1) {
            tip->SetText(L"");
        }
    }
    // While drawing into a target, only the strip is drawn, without the panel's animation or
    // picture.
    if (drawing_into_target) {
        return;
    }
    const hgeVector at = pos + anim_delta;
    const int shown = alpha;
    switch (panel_state) {
        case kOpening:
        case kOpeningForArrival:
            g_animationManager.Render(open_anim, at.x, at.y, 0.0f, nullptr, &shown);
            break;
        case kClosing:
            g_animationManager.Render(close_anim, at.x, at.y, 0.0f, nullptr, &shown);
            break;
        case kClosed:
            if (close_sprite != nullptr) {
                // Alpha goes into the top byte over white: 128 gives 0x80FFFFFF. Without the
                // clamp, 300 would lose its high bit in the shift and come out as 44.
                close_sprite->SetColor(static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24 | 0x00FFFFFFu);
                close_sprite->Render(at.x, at.y);
            }
            break;
        default:
            break;
    }
}

void CInventory::DrawHeldElement() {
    const bool carried = (drag_state == kHeld || drag_state == kDropped || drag_state == kReturning) && held != -1;
    // The held index can outlast its element when the list shrinks, so it is checked against the
    // count before use.
    if (!g_modalDialogs.empty() || !carried || held >= GetElementCount()) {
        return;
    }
    StripElement& element = elements[held];
    if (element.layers.empty() || element.layers.front().sprite == nullptr) {
        return;
    }
    const hgeSprite* first_ = element.layers.front().sprite;
    if (drag_state == kHeld) {
        // Only a held element follows the mouse, centred on it: a 64 by 48 sprite with the mouse
        // at (200, 100) is drawn from (168, 76). In the dropped and returning states held_pos is
        // used as it stands. The first layer's size sets the centre even when a drag sprite is
        // drawn.
        held_pos = MousePosition() - hgeVector(first_->GetWidth() * 0.5f, first_->GetHeight() * 0.5f);
    }
    const auto drawFx = [&](ElementLayer& layer) {
        const float at[2] = {held_pos.x + layer.icon_fx_offset.x, held_pos.y + layer.icon_fx_offset.y};
        g_particleManager.MoveTo(layer.icon_fx, at, true);
        g_particleManager.Render(layer.icon_fx, nullptr, false, nullptr, nullptr);
    };
    // A drag sprite stands for all layers, and only the first layer's effect goes with it.
    // Otherwise each layer draws its sprite and its effect at the same point.
    if (element.drag_sprite != nullptr) {
        element.drag_sprite->SetColor(0xFFFFFFFFu);
        element.drag_sprite->Render(held_pos.x, held_pos.y);
        drawFx(element.layers.front());
    } else {
        for (ElementLayer& layer : element.layers) {
            if (layer.sprite != nullptr) {
                layer.sprite->SetColor(0xFFFFFFFFu);
                layer.sprite->Render(held_pos.x, held_pos.y);
            }
            drawFx(layer);
        }
    }
    // The cursor is hidden only while the element is under the mouse, not while it is dropped or
    // returning.
    if (drag_state == kHeld) {
        g_cursorVisible = false;
    }
}

// Entry i of the shift table; in a revert game entry i of its own table stands in where that
// table has one.
void CInventory::ElementOffset(int i, hgeVector& out) {
    const auto entry = [i](const std::vector<hgeVector>& table) -> const hgeVector* {
        return i >= 0 && i < static_cast<int>(table.size()) ? &table[static_cast<size_t>(i)] : nullptr;
    };
    const hgeVector* shift = entry(g_gameParams.inventory_elements_shift);
    if (g_playHooks.specialGameKind() == kRevertXoKind) {
        if (const hgeVector* revert = entry(g_gameParams.inventory_elements_shift_revert_xo)) {
            shift = revert;
        }
    }
    // With 3 common entries and 1 revert entry, a revert game takes entry 0 from its own table and
    // entry 1 from the common one; index 5 is in neither and gives the default vector.
    out = shift != nullptr ? *shift : hgeVector();
}

void CInventory::PlayEffectAt(const hgeVector& point) {
    const float at[2] = {point.x + fx_delta.x, point.y + fx_delta.y};
    g_particleManager.MoveTo(object_fx, at, true);
    // Started only when it is not playing, so calls in successive frames carry on one running
    // effect and do not restart it.
    if (!g_particleManager.IsPlaying(object_fx)) {
        g_particleManager.Start(object_fx);
    }
    g_particleManager.Render(object_fx, nullptr, false, nullptr, nullptr);
}

void CInventory::ShowElementDescription(int i) {
    auto* tip = dynamic_cast<CToolTipText*>(DescriptionText());
    if (tip == nullptr) {
        return;
    }
    // The panel's slide from home is taken off when the point is stored and added when it is
    // drawn, so the tip moves with the panel. A mouse x of 300 at a slide of 20 is stored as 280,
    // and at a slide of 50 draws at 330 plus desc_delta.
    const hgeVector shift = pos - home_pos;
    if (i == -1) {
        desc_point = MousePosition() - shift;
        tip->FadeOut();
        return;
    }
    // The point is taken anew only for another element, so the tip stands still while the mouse
    // moves within one. Off the elements the point follows the mouse but desc_index stays, so
    // coming back to the same element uses the last point stored outside it.
    if (i != desc_index) {
        desc_point = MousePosition() - shift;
    }
    tip->FadeIn();
    desc_index = i;
    if (i < 0 || i >= GetElementCount()) {
        return;
    }
    const THidingObjectDesc* desc = Desc(elements[i].name);
    const std::string& token =
        desc != nullptr && !desc->text_inv_desc.empty() ? desc->text_inv_desc : elements[i].name_desc;
    const std::wstring text = g_localizationTable.Localize(token.c_str());
    if (tip->text != text) {
        tip->SetText(text);
    }
    tip->SetPosV(desc_point + desc_delta + shift);
    tip->Render();
}

// ---- the static inventory ----

bool CStaticInventory::Load() {
    CInventory::Load();
    reserve_elements = GetPropertyInt("reserve_elements");
    ReserveSlots();
    return true;
}

// Makes one element per slot even when no object fits, so an index into elements is also the slot
// number, which PosByObject relies on. A positive kind takes its candidates from the game
// parameters, 0 takes them from the play fields, and a negative kind has none and leaves the slots
// without a back picture.
void CStaticInventory::ReserveSlots() {
    ClearElements();
    std::vector<const THidingObjectDesc*> candidates;
    const int kind = g_playHooks.specialGameKind();
    if (kind > 0) {
        for (const std::string& object : g_gameParams.match3_elements_objects_inventory) {
            candidates.push_back(Desc(object));
        }
    } else if (kind == 0) {
        // Of the play fields' objects only those with a back picture are candidates.
        g_playHooks.fieldObjectDescs(candidates);
        std::erase_if(candidates, [](const THidingObjectDesc* desc) { return desc->sprite_icon_back.empty(); });
    }
    for (int slot = 0; slot < reserve_elements; ++slot) {
        StripElement& element = elements.emplace_back();
        element.stackable = false;
        // Desc can give null for a configured name, hence the test. Of two objects with the same
        // slot number, the first candidate supplies the picture.
        const auto found = std::find_if(candidates.begin(), candidates.end(), [&](const THidingObjectDesc* desc) {
            return desc != nullptr && desc->inventory_slot == slot;
        });
        if (found != candidates.end()) {
            element.back_sprite = g_playHooks.objectSprite((*found)->sprite_icon_back);
        }
    }
}

// Writes count and need only when it returns kCounted; for other results the caller's values stay.
// A missing panel is reported before a missing item, and the callers treat the two differently.
CStaticInventory::Progress CStaticInventory::Collected(int i, int* count, int* need) {
    if (i < 0 || i >= GetElementCount()) {
        return Progress::kNoElement;
    }
    const THidingObjectDesc* desc = Desc(elements[i].name);
    if (desc == nullptr) {
        return Progress::kNoDescription;
    }
    if (g_guiManager.FindGui(kHiddenObjectLayer, "inventory") == nullptr) {
        return Progress::kNoPanel;
    }
    CInventoryItemStore* store = g_playHooks.itemStore();
    const InventoryItem* item =
        store != nullptr ? store->FindInventoryItem(elements[i].name, CInventoryItemStore::kMainList) : nullptr;
    if (item == nullptr) {
        return Progress::kNoItem;
    }
    *count = item->count;
    *need = desc->inventory_need_cnt;
    // The described need is already in place here, so the hook can replace it.
    g_playHooks.requiredCount(*desc, need);
    return Progress::kCounted;
}

// An element without a description or a stored item can be taken; one out of range or without a
// panel cannot. With 3 needed, a count of 2 gives false and 3 gives true.
bool CStaticInventory::CanTake(int i) {
    int count = 0;
    int need = 0;
    switch (Collected(i, &count, &need)) {
        case Progress::kNoElement:
        case Progress::kNoPanel:
            return false;
        case Progress::kCounted:
            return count >= need;
        default:
            return true;
    }
}

float CStaticInventory::ElementValue(int i) {
    int count = 0;
    int need = 0;
    switch (Collected(i, &count, &need)) {
        case Progress::kNoElement:
        case Progress::kNoPanel:
            return 0.0f;
        case Progress::kCounted:
            // A need of 0 counts as complete and avoids the division. 2 of 4 gives 50; the result
            // is not capped, so 6 of 4 gives 150.
            return need == 0 ? 100.0f : static_cast<float>(count) / static_cast<float>(need) * 100.0f;
        default:
            return 100.0f;
    }
}

void CStaticInventory::DrawFlyEffects() {
    for (int i = 0; i < GetElementCount(); ++i) {
        hgeVector offset;
        ElementOffset(i, offset);
        // Counted from the first shown element: with a step of 80 and first at 2, element 5 lies
        // 240 along and element 0 lies 160 before the start. The loop also covers elements
        // scrolled out of view.
        const hgeVector slot = pos + hos_spot + SlotStep() * static_cast<float>(i - first) + scroll_anim + offset;
        for (ElementLayer& layer : elements[i].layers) {
            if (layer.sprite == nullptr) {
                continue;
            }
            const float at[2] = {slot.x + layer.fly_offset.x, slot.y + layer.fly_offset.y};
            g_particleManager.MoveTo(layer.fly_fx, at, true);
            g_particleManager.Render(layer.fly_fx, nullptr, false, nullptr, nullptr);
        }
    }
}

void CStaticInventory::PosByObject(hgeVector& out, const std::string& object) {
    const THidingObjectDesc* desc = Desc(object);
    // An object without a description gets the index just past the last element, for example 6 in
    // a strip of 6.
    out = GetElementScreenPos(desc != nullptr ? desc->inventory_slot : GetElementCount());
}
