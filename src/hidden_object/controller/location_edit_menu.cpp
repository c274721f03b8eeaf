/*
 * Connects the location-editing controls to the loading and object-making code. Init looks the
 * controls up and subscribes to their events; the callbacks then carry the menu as an untyped
 * pointer and pass control to ConfirmSave or PlaceComponent. ConfirmSave checks the typed names
 * before they become part of a path, while PlaceComponent makes the dropped object in the world.
 * pendingType carries the load mode to the dialog's OK and is reset by either answer.
 */
#include "hidden_object/controller/location_edit_menu.h"

#include <algorithm>
#include <cwchar>

#include "core/engine/vector.h"
#include "core/globals.h"
#include "core/mouse.h"
#include "data/records/world_object_desc.h"
#include "engine/hge.h"
#include "game/world_object_manager.h"
#include "gui/base_gui.h"
#include "gui/edit_field.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "hidden_object/controller/location_data.h"

// Init reads this once. A later change shows only after ShowLocationEditControls is called again.
bool g_locationEditMode = false;

namespace {

// A missing field, or one of another type, reads as empty, which ConfirmSave treats as not filled
// in. The dialog itself must not be null.
std::wstring FieldText(CBaseGui* dialog, const char* name) {
    auto* field = dynamic_cast<CEditField*>(dialog->FindChild(name));
    return field != nullptr ? field->GetText() : std::wstring();
}

// Safe names are ASCII, so each unit is one character.
std::string Narrow(const std::wstring& text) {
    return {text.begin(), text.end()};
}

// The second pointer is the menu Init passed to Subscribe, so the menu has to outlive its
// subscriptions.
void OnSaveConfirmed(void*, void* menu) {
    static_cast<CLocationEditMenu*>(menu)->ConfirmSave();
}

void OnSaveCancelled(void*, void* menu) {
    static_cast<CLocationEditMenu*>(menu)->pendingType = 0;
}

void OnComponentDropped(void* sender, void* menu) {
    if (const auto* list = dynamic_cast<const CBaseListBox*>(static_cast<CBaseGui*>(sender))) {
        static_cast<CLocationEditMenu*>(menu)->PlaceComponent(list->event_item);
    }
}

// Text without leading digits gives 0, so "abc" asks for game 0 and "12ab" for game 12.
int Decimal(const std::wstring& text) {
    return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
}

}  // namespace

void ShowLocationEditControls(bool show) {
    for (const char* name : {"MainBackGround", "list_comp"}) {
        if (CBaseGui* control = g_guiManager.FindGui(kHiddenObjectLayer, name)) {
            control->SetEnabled(show);
            control->SetVisible(show);
        }
    }
}

// Dots and slashes are outside the permitted set, so a name like "../x" cannot lead out of the
// maps folder.
bool IsSafeLocationName(const std::wstring& name) {
    return !name.empty() && std::ranges::all_of(name, [](wchar_t c) {
        return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' ||
               c == L'-';
    });
}

void CLocationEditMenu::Init() {
    rightMenu = g_guiManager.FindGui(kHiddenObjectLayer, "right_menu");
    if (rightMenu == nullptr) {
        return;
    }
    ShowLocationEditControls(g_locationEditMode);
    intersectObject = g_guiManager.FindGui(kHiddenObjectLayer, "intersect_obj");
    components = g_guiManager.FindGui(kHiddenObjectLayer, "list_comp");
    saveDialog = g_guiManager.FindGui(kHiddenObjectLayer, "save_scene_dialog");
    if (saveDialog != nullptr) {
        g_eventDispatcher.Subscribe(0, kGuiDialogOk, saveDialog, this, OnSaveConfirmed);
        g_eventDispatcher.Subscribe(0, kGuiDialogCancel, saveDialog, this, OnSaveCancelled);
    }
    if (components != nullptr) {
        g_eventDispatcher.Subscribe(0, kListItemDropped, components, this, OnComponentDropped);
    }
}

void CLocationEditMenu::ConfirmSave() {
    const int type = pendingType;
    // Reset before any early return, so a mode serves one OK only, even when the names are
    // refused.
    pendingType = 0;
    const std::wstring location = FieldText(saveDialog, "edit_template");
    const std::wstring subLocation = FieldText(saveDialog, "edit_template2");
    const std::wstring game = FieldText(saveDialog, "edit_template3");
    if (location.empty() || subLocation.empty() || game.empty()) {
        return;
    }
    if (!IsSafeLocationName(location) || (subLocation != L"-1" && !IsSafeLocationName(subLocation))) {
        g_hge->System_Log("Location edit: the typed names are refused; use letters, digits, '_' and '-'");
        return;
    }
    // No record is wanted, only what the loading does on the way, so the answer is dropped too.
    static_cast<void>(LoadLocationData(type, Narrow(location), Narrow(subLocation), Decimal(game), nullptr));
}

void CLocationEditMenu::PlaceComponent(const CListBoxBaseElement* item) {
    if (item == nullptr || item->data == 0) {
        return;
    }
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    // A drop that ends over a control of the layer, for instance back on the list, makes nothing.
    if (g_guiManager.HitTest(mouse, kHiddenObjectLayer, -1, nullptr)) {
        return;
    }
    // The item's data is a pointer kept as an integer; the description must still exist when the
    // item is dropped.
    const auto* description = reinterpret_cast<const THidingObjectDesc*>(item->data);
    static_cast<void>(
        g_worldObjectManager.CreateObjectAt(description->name.c_str(), mouse.x, mouse.y, nullptr));
}
