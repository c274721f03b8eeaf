/*
 * Connects the hook tables of lower layers to the dialogs, so those layers can ask questions and
 * pass on events without knowing the dialog classes. InstallDialogHooks assigns the hooks; the
 * helpers above it answer those that need more than a line. Most questions are answered from the
 * modal dialog stack, whose last entry is the top, or from the dialog handed in, which is cast to
 * the class the hook expects.
 */
#include "dialogs/media_hooks.h"

#include <algorithm>
#include <memory>

#include "dialogs/comics_dialog.h"
#include "dialogs/dialogs_dialog.h"
#include "dialogs/global_map_rules.h"
#include "dialogs/global_object_find_dialog.h"
#include "dialogs/hint_behavior.h"
#include "dialogs/new_profile_dialog.h"
#include "dialogs/player_progress.h"
#include "dialogs/promt_dialog.h"
#include "dialogs/sub_sub_location_dialog.h"
#include "game/controller_hooks.h"
#include "gui/globals.h"
#include "gui/gui_layer.h"
#include "gui/gui_manager.h"
#include "gui/play_hooks.h"
#include "scenes/menu_hooks.h"
#include "services/media/game_hooks.h"

namespace {

constexpr int kPanelShownAlpha = 255;

bool HoldsMusic(CXDialog* dialog) {
    const auto* conversation = dynamic_cast<const CDialogsDialog*>(dialog);
    const bool keepMusic = conversation != nullptr && conversation->keepMusic != 0;
    // The conversation's keepMusic cancels only the first condition; a dialog whose
    // ConversationFlag is set holds the music regardless. For other kinds of dialog keepMusic
    // counts as false.
    return (dialog->ObjectModeReady() && !keepMusic) || dialog->ConversationFlag();
}

// The open chooser's window, while it shows a category; null otherwise. The record lives
// until the next call.
const SubViewRecord* ChooserView(CXDialog* dialog) {
    // The static copy gives the returned pointer something to point at after the call; the next
    // chooser view overwrites it.
    static SubViewRecord view;
    const auto* chooser = dynamic_cast<const CSubSubLocationDialog*>(dialog);
    if (chooser == nullptr || chooser->category == CSubSubLocationDialog::kNoCategory) {
        return nullptr;
    }
    view = chooser->View();
    return &view;
}

// The conversation's cut-scene panel stands fully shown: the world objects under it hold still.
bool ObjectPanelShown() {
    auto* panel = dynamic_cast<CXDialog*>(g_guiManager.FindGui(kHiddenObjectLayer, "dialog_dialogs_obj"));
    if (panel == nullptr || !panel->visible || !panel->IsObjectMode()) {
        return false;
    }
    const CGuiLayer* elements = panel->ChildLayer();
    // A panel without a child layer, or with an empty one, counts as fully shown. Otherwise a
    // single element at alpha 254 is enough for false, so the objects are held only after the last
    // one has faded in.
    return elements == nullptr || std::ranges::all_of(elements->controls, [](const std::unique_ptr<CBaseGui>& element) {
               return element->GetAlpha() >= kPanelShownAlpha;
           });
}

}  // namespace

void InstallDialogHooks() {
    g_gameHooks.modalDialogOnTop = [] {
        // Only the top dialog is looked at: one in object mode there gives false even if an
        // ordinary modal dialog lies beneath it.
        return !g_modalDialogs.empty() && !g_modalDialogs.back()->IsObjectMode();
    };
    g_gameHooks.settingsDialogOnTop = [] {
        return !g_modalDialogs.empty() && g_modalDialogs.back()->GetName() == "setting_dialog";
    };
    g_gameHooks.dialogsHoldMusic = [] {
        // Unlike the two hooks above, this one asks the whole stack, so a dialog that is covered
        // can still hold the music.
        return std::any_of(g_modalDialogs.begin(), g_modalDialogs.end(), HoldsMusic);
    };
    g_guiHooks.dialogShown = HintNoteDialogShown;
    g_guiHooks.dialogClosed = HintNoteDialogClosed;
    g_guiHooks.buttonClicked = HintNoteClickedButton;
    g_playHooks.inventoryObjectGiven = [](const std::string& name) { g_hintGivenInventoryObject = name; };
    g_playHooks.inventoryObjectsCombined = HintNoteCombinedInventoryObject;
    g_menuHooks.setFirstRunMode = [](CXDialog* dialog) {
        // A dialog of another class, or null, fails the cast and the call does nothing; the other
        // hooks that take a dialog work the same way.
        if (auto* newProfile = dynamic_cast<CNewProfileDialog*>(dialog)) {
            newProfile->replace_profiles = true;
        }
    };
    g_controllerHooks.fillPromptDialog = [](CXDialog* dialog, const TPromt& prompt) {
        if (auto* promptDialog = dynamic_cast<CPromtDialog*>(dialog)) {
            promptDialog->SetPrompt(prompt);
        }
    };
    g_controllerHooks.showObjectEffect = [](CXDialog* dialog, const std::string& effect, const hgeVector& offset) {
        if (auto* popup = dynamic_cast<CGlobalObjectFindDialog*>(dialog)) {
            popup->ShowObjectEffect(effect, offset);
        }
    };
    g_controllerHooks.subViewOf = ChooserView;
    g_controllerHooks.objectPanelShown = ObjectPanelShown;
    g_controllerHooks.isLastGameOfSubLocation = [](int subLocation) {
        const TProfileProgress* progress = CurrentPlayerProgress();
        const TLocationState* state = progress != nullptr ? progress->FindLocationState(subLocation) : nullptr;
        // Without a player's progress or a saved state for the sub-location the answer is false.
        return state != nullptr && IsLastGameOfSubLocation(subLocation, *state);
    };
    g_menuHooks.setComicsPages = [](CXDialog* dialog, const std::vector<std::string>& pages,
                                    hgeResourceManager* resources) {
        if (auto* comics = dynamic_cast<CComicsDialog*>(dialog)) {
            comics->SetPages(pages, resources);
        }
    };
}
