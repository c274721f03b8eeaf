// The board's entry and restarts: the pop-in after Init, the restart (also the change of
// play mode by the mode buttons) with its old board flying out and the new one fading in,
// and the restart offer when the prompt finds no move.
#include <algorithm>
#include <array>
#include <cstring>

#include "core/globals.h"
#include "core/profile_settings.h"
#include "engine/hge.h"
#include "game/world_object_manager.h"
#include "gui/base_gui.h"
#include "gui/dialog.h"
#include "gui/gui_manager.h"
#include "hidden_object/controller/globals.h"
#include "minigames/match3/match3.h"
#include "minigames/match3/match3_tile.h"
#include "scenes/globals.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "scenes/scene_gui.h"
#include "scenes/score_keeper.h"
#include "services/media/approach.h"
#include "services/media/sound_manager.h"

namespace {

constexpr std::array<const char*, 5> kAllModeButtons = {"classic_btn", "group_btn", "spend_btn", "stretch_btn", "gun_btn"};
// The pop-in's stages: the board scale x 1000 and the speed toward it.
constexpr std::array<std::pair<float, float>, 4> kPopStages = {{{800.0f, 1400.0f}, {1100.0f, 1200.0f},
                                                                {950.0f, 1100.0f}, {1000.0f, 1100.0f}}};
constexpr float kPopAlphaSpeed = 400.0f;
constexpr float kOldBoardNear = 500.0f;
constexpr float kRestartFadeSpeed = 500.0f;
constexpr float kOfferPause = 15.0f;

bool Within(const hgeVector& a, const hgeVector& b, float distance) {
    const hgeVector way = a - b;
    return way.Dot(way) <= distance * distance;
}

}  // namespace

// True while the pop-in holds the rest of the frame back.
bool CMatch3::UpdatePopIn(float dt) {
    if (!m_popInActive) {
        return false;
    }
    m_popInDelay -= dt;
    if (m_popInDelay > 0.0f) {
        m_boardScale = 0.0f;
        return true;
    }
    float scale = m_boardScale * 1000.0f;
    const auto [target, speed] = kPopStages[m_popInStage];
    if (!ApproachValueSnap(&scale, &target, speed)) {
        ++m_popInStage;
    }
    m_boardScale = scale / 1000.0f;
    static_cast<void>(ApproachValue(&m_boardAlpha, 255.0f, kPopAlphaSpeed));
    if (m_popInStage >= static_cast<int>(kPopStages.size())) {
        m_popInActive = false;
        m_boardScale = 1.0f;
    }
    return false;
}

void CMatch3::SubscribeModeButtons() {
    for (const char* name : kAllModeButtons) {
        SubscribeControl(g_guiManager.FindGui(kHiddenObjectLayer, name), kGuiClick, &CMatch3::OnModeButton, this);
    }
}

// The mode buttons take no click while a restart runs: its old board is still flying out.
void CMatch3::OnModeButton(void* sender, void* game) {
    auto* match3 = static_cast<CMatch3*>(game);
    if (sender != nullptr && match3 != nullptr && match3->m_restartPhase == kPlaying) {
        match3->Restart(static_cast<CBaseGui*>(sender)->GetName().c_str());
    }
}

void CMatch3::Restart() {
    Restart(nullptr);
}

void CMatch3::OnRestartSplash() {
    Restart(nullptr);
}

void CMatch3::Restart(const char* button) {
    int mode = m_mode;
    for (size_t i = 0; button != nullptr && i < kAllModeButtons.size(); ++i) {
        if (std::strcmp(button, kAllModeButtons[i]) == 0) {
            mode = static_cast<int>(i);
        }
    }
    m_restartOffer = false;
    m_currentClicks = 0;
    m_inputLocked = false;
    if (CProfile* profile = g_profileManager.GetCurrentProfile()) {
        profile->progress.GetItemStore(g_currentLocationIndex).trailing3 = mode;
        static_cast<void>(profile->SerializeProgress(true));
    }
    m_selected = nullptr;
    DropGroup();
    DropChain();
    m_dragState = kNotDragging;
    DropShot();
    m_oldTiles.clear();
    for (const auto& [cell, tile] : m_tiles) {
        m_oldTiles.push_back(tile);
    }
    for (const auto& [cell, overlay] : m_overlays) {
        m_oldTiles.push_back(overlay);
    }
    m_tiles.clear();
    m_overlays.clear();
    m_mode = mode;
    m_promptList.clear();
    std::ranges::fill(m_doneHits, 0);
    m_restartPhase = kOldBoardOut;
    m_playTime = 0.0f;
    for (auto& [name, counts] : m_counters) {
        counts.first = 0;
    }
    g_scoreKeeper.score = 0;
    m_acceptedCounter = 0;
    m_restoring = false;
    m_saved = {};
    BuildBoard();
    for (auto& [cell, tile] : m_tiles) {
        tile->alpha = 0.0f;
    }
    g_soundManager.PlaySoundByName("change_game_type", false, SoundVolume(), 0);
}

void CMatch3::DropShot() {
    if (m_shot != nullptr && g_worldObjectManager.IsRegisteredObject(m_shot)) {
        g_worldObjectManager.DestroyObject(m_shot);
    }
    m_shot = nullptr;
    m_shotFlying = false;
    m_gunLoaded = false;
}

// Off the board on the side of the tile: right or left of the middle, below or above it.
hgeVector CMatch3::ExitPoint(const hgeVector& at) const {
    const hgeVector middle = BoardOrigin() + hgeVector(static_cast<float>(m_desc.width * m_desc.width_segment) / 2.0f,
                                                       static_cast<float>(m_desc.height * m_desc.height_segment) / 2.0f);
    return {at.x > middle.x ? 1030.0f : -30.0f, at.y > middle.y ? 800.0f : -30.0f};
}

// Every tile a step on its way out; true once all are within the distance.
bool CMatch3::FlyOff(const std::vector<CMatch3WorldObject*>& tiles, float within) {
    bool near = true;
    for (CMatch3WorldObject* tile : tiles) {
        const hgeVector target = ExitPoint(tile->position);
        static_cast<void>(ApproachPoint(&tile->position, &target, 2.0f * m_restartSpeed));
        near = near && Within(tile->position, target, within);
    }
    return near;
}

std::vector<CMatch3WorldObject*> CMatch3::NewTilesInOrder() const {
    std::vector<CMatch3WorldObject*> tiles;
    for (const auto& [cell, tile] : m_tiles) {
        tiles.push_back(tile);
    }
    return tiles;
}

void CMatch3::PlaceNewOnOld() {
    const std::vector<CMatch3WorldObject*> fresh = NewTilesInOrder();
    for (size_t i = 0; i < fresh.size() && i < m_oldTiles.size(); ++i) {
        fresh[i]->position = m_oldTiles[i]->position;
    }
}

void CMatch3::UpdateRestart() {
    std::erase_if(m_oldTiles, [](CMatch3WorldObject* tile) { return !g_worldObjectManager.IsRegisteredObject(tile); });
    switch (m_restartPhase) {
        case kOldBoardOut:
            if (FlyOff(m_oldTiles, kOldBoardNear)) {
                SetUpGauges();
                PlaceNewOnOld();
                m_restartPhase = kNewBoardIn;
            }
            break;
        case kNewBoardIn: {
            static_cast<void>(FlyOff(m_oldTiles, 1.0e9f));
            PlaceNewOnOld();
            bool fading = false;
            for (CMatch3WorldObject* tile : m_oldTiles) {
                fading = ApproachValue(&tile->alpha, 0.0f, kRestartFadeSpeed) || fading;
            }
            for (CMatch3WorldObject* tile : NewTilesInOrder()) {
                fading = ApproachValue(&tile->alpha, 255.0f, kRestartFadeSpeed) || fading;
            }
            if (!fading) {
                for (CMatch3WorldObject* tile : m_oldTiles) {
                    g_worldObjectManager.RemoveObject(tile, true);
                }
                m_oldTiles.clear();
                m_restartPhase = kNewBoardSettles;
            }
            break;
        }
        case kNewBoardSettles:
            m_restartSpeed = 2.0f;
            if (!SettleTiles()) {
                m_restartPhase = kPlaying;
            }
            break;
        default:
            break;
    }
}

// The offer waits while the prompt has none to show; never with a click limit, and never on a
// won board, whose tiles leave it with no move left while its result is on the way: a board
// in a window over a scene is won without a level end, and the offer would otherwise open over
// the scene once its window has closed.
void CMatch3::UpdateRestartOffer(float dt) {
    if (g_levelEndFlag || m_fieldSolved) {
        m_restartOffer = false;
        return;
    }
    if (m_moveState != kIdleState || m_clickLimit > 0) {
        return;
    }
    m_offerTimer -= dt;
    if (!m_restartOffer || m_offerTimer > 0.0f) {
        return;
    }
    if (auto* dialog = dynamic_cast<CXDialog*>(g_guiManager.FindGui(kHiddenObjectLayer, "restart_splash"))) {
        dialog->Show();
    }
    m_offerTimer = kOfferPause;
    m_restartOffer = false;
}
