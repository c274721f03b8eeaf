#include "scenes/damaged_save_notice.h"

#include <algorithm>
#include <string>
#include <mutex>
#include <vector>

#include "gui/dialog.h"
#include "gui/text.h"
#include "scenes/profile_manager.h"

namespace {

std::mutex owedMutex;
std::vector<std::wstring> owedPlayers;

}  // namespace

void NoteDamagedSave(const std::wstring& playerName) {
    std::lock_guard guard(owedMutex);
    if (std::find(owedPlayers.begin(), owedPlayers.end(), playerName) == owedPlayers.end()) {
        owedPlayers.push_back(playerName);
    }
}

void ShowOwedDamagedSaveNotice(int layer) {
    std::lock_guard guard(owedMutex);
    // A player deleted or renamed since has no saved game to tell of.
    std::erase_if(owedPlayers, [](const std::wstring& player) { return g_profileManager.FindProfile(player) == nullptr; });
    if (owedPlayers.empty()) {
        return;
    }
    CXDialog* notice = FindLayerDialog(layer, kDamagedSaveDialog);
    if (notice == nullptr || notice->state != CXDialog::kClosed) {
        return;
    }
    if (auto* name = dynamic_cast<CText*>(notice->FindChild("player_name"))) {
        name->SetText(owedPlayers.front());
    }
    ShowLayerDialog(layer, kDamagedSaveDialog);
    owedPlayers.erase(owedPlayers.begin());
}
