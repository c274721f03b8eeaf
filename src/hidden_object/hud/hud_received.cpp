// The received-object dialog "Get_Object": what a won game (or a finished child game) gives
// the player, entry by entry of its record's inventory_finish list; a press takes the shown
// entry's objects into the inventory and moves on. Also the answers of the level end dialog.
#include <string>
#include <utility>
#include <vector>

#include "core/engine/resource_manager.h"
#include "core/localization_table.h"
#include "data/records/game_desc.h"
#include "game/flight.h"
#include "game/world_object_manager.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/multi_element.h"
#include "gui/text.h"
#include "hidden_object/find_game/find_object.h"
#include "hidden_object/hud/hud_controls.h"
#include "hidden_object/hud/inventory_panel.h"
#include "scenes/globals.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "scenes/scene_gui.h"

namespace {

constexpr char kReceivedDialog[] = "Get_Object";
const hgeVector kScreenCentre{512.0f, 384.0f};
constexpr int kReceivedOpaqueAlpha = 255;
constexpr float kPanelSettleSeconds = 1.0f;

CXDialog* ReceivedDialog() {
    return dynamic_cast<CXDialog*>(HudControl(kReceivedDialog));
}

CBaseGui* DialogChild(CBaseGui* dialog, const char* name) {
    return dialog != nullptr ? dialog->FindChild(name) : nullptr;
}

CInventoryItemStore* LocationStore() {
    CProfile* profile = g_profileManager.GetCurrentProfile();
    return profile != nullptr ? &profile->progress.GetItemStore(g_currentLocationIndex) : nullptr;
}

// The image's current animation starts with a picture.
bool HasPicture(const CBaseGui& image) {
    if (image.cur_anim < 0 || image.cur_anim >= static_cast<int>(image.animations.size())) {
        return false;
    }
    const std::vector<SpriteFrame>& frames = image.animations[static_cast<size_t>(image.cur_anim)].frames;
    return !frames.empty() && frames.front().sprite != nullptr;
}

void RefreshStrip(bool mainOnly) {
    if (auto* strip = dynamic_cast<CMultiElement*>(g_inventoryPanel.control)) {
        strip->Refresh(mainOnly);
    }
}

// The entry due for the record; null when its list is empty or every entry was shown.
const TInventoryFinish* DueEntry(const TGame& record) {
    const int index = CHidingObjectsGame::ReceivedEntryIndex(&record);
    if (index < 0 || index >= static_cast<int>(record.inventory_finish.size())) {
        return nullptr;
    }
    return &record.inventory_finish[static_cast<size_t>(index)];
}

// The kill_inventory names leave the store: the game used them up.
void RemoveUsedItems(const TGame& record) {
    CInventoryItemStore* store = LocationStore();
    if (g_inventoryPanel.control == nullptr || store == nullptr) {
        return;
    }
    for (const std::string& name : record.kill_inventory.list) {
        static_cast<void>(store->RemoveItem(name, true, CInventoryItemStore::kMainList));
        RefreshStrip(false);
    }
}

void ShowEntry(CXDialog& dialog, const TInventoryFinish& entry, bool atDialog) {
    // A button already held counts neither as a press nor as a click of the new entry.
    if (CBaseGui* back = dialog.FindChild("MainBackGround")) {
        back->mouse_was_down = true;
        if (auto* button = dynamic_cast<CButton*>(back)) {
            button->was_down = false;
        }
    }
    CBaseGui* image = dialog.FindChild("MainImage");
    if (image != nullptr && g_locationResources != nullptr) {
        image->SetSprite(g_locationResources->GetSprite(entry.image.c_str()));
        // Setting a sprite leaves the frame alone: a picture never shown has none yet.
        if (image->cur_frame < 0) {
            image->cur_frame = 0;
        }
        image->SetPosV(atDialog ? entry.delta_obj + dialog.pos : entry.delta_obj);
    }
    for (const auto& [control, key] : {std::pair{"title_desc", &entry.title_text}, std::pair{"text_desc", &entry.desc_text}}) {
        if (auto* text = dynamic_cast<CText*>(dialog.FindChild(control))) {
            text->SetText(g_localizationTable.Localize(key->c_str()));
        }
    }
}

}  // namespace

bool CHidingObjectsGame::ShowReceivedObject(TGame* game, bool take, bool atDialog) {
    if (game == nullptr || g_freePlay) {
        return true;
    }
    RemoveUsedItems(*game);
    g_receivedObjectTaken = false;
    const TInventoryFinish* entry = DueEntry(*game);
    if (entry == nullptr) {
        return true;
    }
    PlayHudSound("get_inventory_obj_after_hiden");
    CXDialog* dialog = ReceivedDialog();
    if (dialog == nullptr) {
        return true;
    }
    ShowEntry(*dialog, *entry, atDialog);
    CInventoryItemStore* store = LocationStore();
    if (take && !game->sub_game && store != nullptr) {
        for (const std::string& name : entry->list) {
            static_cast<void>(store->AddItem(name, -1, 1, 0, CInventoryItemStore::kMainList));
        }
    }
    if (!dialog->enable) {
        dialog->Show();
        if (g_inventoryPanel.control != nullptr) {
            g_inventoryPanel.control->SetAlpha(kReceivedOpaqueAlpha);
            g_inventoryPanel.control->Update(kPanelSettleSeconds);
        }
    }
    return true;
}

bool CHidingObjectsGame::ContinueReceivedObjects(bool close, bool atDialog) {
    CXDialog* dialog = ReceivedDialog();
    if (close) {
        if (dialog != nullptr) {
            dialog->Close(1);
        }
        return true;
    }
    if (g_currentGameRecord != nullptr) {
        AdvanceReceivedEntry(&g_currentGameRecord->n);
    }
    ShowReceivedObject(g_currentGameRecord, true, atDialog);
    if (dialog != nullptr) {
        dialog->close_locked = true;
    }
    return true;
}

bool CHidingObjectsGame::TakeReceivedObjects(bool atDialog) {
    CXDialog* dialog = ReceivedDialog();
    CBaseGui* image = DialogChild(dialog, "MainImage");
    if (g_receivedObjectTaken || g_currentGame == nullptr || g_currentGameRecord == nullptr || image == nullptr) {
        return true;
    }
    const std::vector<TInventoryFinish>& entries = g_currentGameRecord->inventory_finish;
    const int index = ReceivedEntryIndex(g_currentGameRecord);
    if (index < 0 || index >= static_cast<int>(entries.size())) {
        return true;
    }
    const TInventoryFinish& entry = entries[static_cast<size_t>(index)];
    hgeSprite* sprite = g_locationResources != nullptr ? g_locationResources->GetSprite(entry.image.c_str()) : nullptr;
    for (const std::string& name : entry.list) {
        if (g_worldObjectManager.FindObjectDescByType(name.c_str()) == nullptr) {
            continue;
        }
        FlightRequest request;
        request.start = kScreenCentre;
        if (HasPicture(*image)) {
            request.start = atDialog ? image->pos + dialog->pos : image->pos;
        }
        request.useStateSprite = true;
        request.sprite = sprite;
        request.scale = 1.0f;
        request.landingRefresh = true;
        // Mended: the dialog's show already counted the entry's items for a game that is not
        // a sub-game (ShowReceivedObject), so counting the flight too gave every gift twice
        // (the jetty's one key made two). The flight then only carries the item to the strip,
        // whose rebuild at the landing shows it.
        request.countItem = g_currentGameRecord->sub_game;
        MoveToInventory(name, g_currentGame, request);
    }
    RefreshStrip(true);
    g_receivedObjectTaken = true;
    return index >= static_cast<int>(entries.size()) - 1;
}

void CHidingObjectsGame::OnGetObjectPressed(CBaseGui* /*sender*/, CHidingObjectsGame* owner) {
    if (CXDialog* dialog = ReceivedDialog()) {
        dialog->close_locked = false;
    }
    const bool last = TakeReceivedObjects(true);
    owner->ContinueReceivedObjects(last, false);
}

void CHidingObjectsGame::OnExitSplashOk(void* /*sender*/, void* controller) {
    static_cast<CHidingObjectsGame*>(controller)->EndLevel(true);
}

void CHidingObjectsGame::OnExitSplashCancel(void* /*sender*/, void* controller) {
    static_cast<CHidingObjectsGame*>(controller)->EndLevel(false);
}

void CHidingObjectsGame::SubscribeReceivedObjects() {
    SubscribeControl(DialogChild(ReceivedDialog(), "MainBackGround"), kGuiPress,
                     [](void* sender, void* owner) {
                         OnGetObjectPressed(static_cast<CBaseGui*>(sender), static_cast<CHidingObjectsGame*>(owner));
                     },
                     this);
    const LayerHandler splash[] = {
        {"exit_splash", kGuiDialogOk, OnExitSplashOk},
        {"exit_splash", kGuiDialogCancel, OnExitSplashCancel},
    };
    SubscribeLayerHandlers(kHiddenObjectLayer, splash, this);
}
