/*
 * Keeps three waiting lists of player names, one for each kind of damaged file, and turns them
 * into dialogs one at a time. The Note functions append names from any thread; the show function,
 * which holds the same mutex throughout, tries options, then profiles, then saves, and stops at
 * the first notice it can show.
 */
#include "scenes/damaged_save_notice.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "gui/dialog.h"
#include "gui/text.h"
#include "scenes/profile_manager.h"

namespace {

// The players owed one notice, and which of them are owed it still.
struct OwedNotice {
    const char* dialog;
    // Asked again just before showing, so a player deleted or stored again in the meantime drops
    // out.
    bool (*stillOwed)(const std::wstring& player);
    std::vector<std::wstring> players;
};

bool IsStoredPlayer(const std::wstring& player) {
    return g_profileManager.FindProfile(player) != nullptr;
}

bool IsUnstoredPlayer(const std::wstring& player) {
    return !IsStoredPlayer(player);
}

bool AlwaysOwed(const std::wstring&) {
    return true;
}

std::mutex owedMutex;
OwedNotice damagedSaves{kDamagedSaveDialog, IsStoredPlayer, {}};
OwedNotice damagedProfiles{kDamagedProfileDialog, IsUnstoredPlayer, {}};
// The options are nobody's: owed to the one unnamed "player".
OwedNotice damagedOptions{kDamagedOptionsDialog, AlwaysOwed, {}};

void AddOwedPlayer(OwedNotice* notice, const std::wstring& playerName) {
    std::lock_guard guard(owedMutex);
    std::vector<std::wstring>& players = notice->players;
    // A name that is still waiting is not queued twice.
    if (std::find(players.begin(), players.end(), playerName) == players.end()) {
        players.push_back(playerName);
    }
}

bool IsNoticeOpen(int layer, const char* dialog) {
    const CXDialog* shown = FindLayerDialog(layer, dialog);
    return shown != nullptr && shown->state != CXDialog::kClosed;
}

// True when it showed its notice.
bool ShowFirstOwedNotice(int layer, OwedNotice* owed) {
    // The caller holds owedMutex, which is not recursive: nothing called from here may note
    // another damaged file.
    std::erase_if(owed->players, [owed](const std::wstring& player) { return !owed->stillOwed(player); });
    CXDialog* notice = FindLayerDialog(layer, owed->dialog);
    // Without the dialog in this layer the names stay queued for a later call.
    if (owed->players.empty() || notice == nullptr) {
        return false;
    }
    if (auto* name = dynamic_cast<CText*>(notice->FindChild("player_name"))) {
        name->SetText(owed->players.front());
    }
    ShowLayerDialog(layer, owed->dialog);
    owed->players.erase(owed->players.begin());
    return true;
}

}  // namespace

void NoteDamagedSave(const std::wstring& playerName) {
    AddOwedPlayer(&damagedSaves, playerName);
}

void NoteDamagedProfile(const std::wstring& playerName) {
    AddOwedPlayer(&damagedProfiles, playerName);
}

void NoteDamagedOptions() {
    // The empty name is the single entry, so repeated notes before the showing collapse into one.
    AddOwedPlayer(&damagedOptions, {});
}

void ShowOwedDamagedSaveNotice(int layer) {
    std::lock_guard guard(owedMutex);
    for (const char* dialog : {kDamagedSaveDialog, kDamagedProfileDialog, kDamagedOptionsDialog}) {
        if (IsNoticeOpen(layer, dialog)) {
            return;
        }
    }
    // The || chain ends at the first true, so one call opens at most one dialog.
    static_cast<void>(ShowFirstOwedNotice(layer, &damagedOptions) ||
                      ShowFirstOwedNotice(layer, &damagedProfiles) ||
                      ShowFirstOwedNotice(layer, &damagedSaves));
}
