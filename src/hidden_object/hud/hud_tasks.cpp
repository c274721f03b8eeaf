// The task and map buttons of the HUD: "ButtonTask" shows the first open task in
// "task_dialog", "ButtonGameMap" fills "map_dialog" from the first notepad page and shows it.
#include "core/engine/resource_manager.h"
#include "data/records/notepad_desc.h"
#include "dialogs/globals.h"
#include "dialogs/hint_object_dialog.h"
#include "dialogs/map_dialog.h"
#include "gui/base_gui.h"
#include "gui/button.h"
#include "gui/gui_manager.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "hidden_object/find_game/find_object.h"
#include "hidden_object/hud/task_list.h"

namespace {

constexpr const char* kTaskTemplate = "Data/Maps/task_template.xml";

// The map dialog's own layout on the first notepad page, by node index.
enum MapNode { kMapBackground = 0, kMapLookFirst = 1, kMapLookLast = 3, kMapMask = 4 };

// A page with fewer nodes than the layout uses leaves out the missing ones.
const TNotePadNode* Node(const TNotePadPage& page, int index) {
    return index < static_cast<int>(page.nodes.size()) ? &page.nodes[static_cast<size_t>(index)] : nullptr;
}

hgeSprite* NodeSprite(const TNotePadPage& page, int index, hgeResourceManager* resources) {
    const TNotePadNode* node = Node(page, index);
    return node != nullptr ? resources->GetSprite(node->sprite.c_str()) : nullptr;
}

void DressMapButton(CButton* button, const TNotePadPage& page, hgeResourceManager* resources) {
    button->ClearAnimations();
    for (int look = kMapLookFirst; look <= kMapLookLast; ++look) {
        if (hgeSprite* sprite = NodeSprite(page, look, resources)) {
            button->AddAnimation({sprite});
        }
    }
    // Its normal look starts on its first frame: a button laid out without pictures has no
    // frame chosen, and choosing the normal look again does not rewind it.
    button->cur_frame = 0;
    button->SetMaskSprite(NodeSprite(page, kMapMask, resources));
    if (const TNotePadNode* first = Node(page, kMapLookFirst)) {
        button->SetPosV(first->delta);
    }
}

}  // namespace

// A spent charge runs up again from nothing: the button is ready once it is full, not as soon
// as the movies end.
void CHidingObjectsGame::StartHintChargeMovies() {
    g_hintTimer = 0.0f;
    if (m_hintButton != nullptr) {
        m_hintButton->SetVisible(false);
    }
    // The player may have changed the difficulty since the location loaded.
    SetDifficultyMovies();
    m_hintChargeMovie.Stop(true);
    if (m_hintChargeMovie.Open(m_hintMovieName)) {
        m_hintChargeMovie.Play();
        m_hintChargeMovie.Update(kMovieStep);
    }
    m_hintChargeMovie2.Stop(true);
    if (m_hintChargeMovie2.Open(m_hintDevastationMovie)) {
        m_hintChargeMovie2.SetLoop(false);
        m_hintChargeMovie2.Play();
        m_hintChargeMovie2.Update(kMovieStep);
    }
}

void CHidingObjectsGame::OnTaskButton(CBaseGui*, CHidingObjectsGame* owner) {
    if (owner == nullptr || g_taskList.tasks.empty() || g_taskList.tasks.front().sub_actions.empty()) {
        return;
    }
    owner->StartHintChargeMovies();
    auto* dialog = dynamic_cast<CHintObjectDialog*>(g_guiManager.FindGui(kHiddenObjectLayer, "task_dialog"));
    if (dialog == nullptr) {
        return;
    }
    static_cast<void>(dialog->LoadDesc(kTaskTemplate));
    const TTask& task = g_taskList.tasks.front();
    dialog->SetTextKeys(task.name, task.sub_actions.front());
    dialog->Show();
}

void CHidingObjectsGame::FillMapDialog() {
    StoreCurrentGame(false);
    g_hintMapOpened = true;
    auto* dialog = dynamic_cast<CMapDialog*>(m_mapDialog);
    if (m_notePad->pages.empty() || m_mapResources == nullptr || dialog == nullptr) {
        return;
    }
    const TNotePadPage& page = m_notePad->pages.front();
    hgeResourceManager* resources = m_mapResources.get();
    if (CBaseGui* back = dialog->FindChild("MainBackGround")) {
        if (hgeSprite* sprite = NodeSprite(page, kMapBackground, resources)) {
            // Its one picture is the frame shown: a layout without pictures starts on none.
            back->SetSprite(sprite);
            back->cur_frame = 0;
        }
    }
    if (auto* ok = dynamic_cast<CButton*>(dialog->FindChild("button_ok"))) {
        DressMapButton(ok, page, resources);
    }
    dialog->SetNotePad(*m_notePad, resources);
    dialog->Show();
}

void CHidingObjectsGame::JumpFromMap(int gameNumber, float dt) {
    if (g_currentGame == nullptr) {
        return;
    }
    CloseSubGame();
    g_currentGame->Update(dt);
    g_currentGame->m_pendingSubGame = gameNumber;
    ShowSearchList(true, false);
    // Followed at once: the game's next update forgets a target once no dialog is open, and
    // the map is closing.
    FollowTeleport();
}
