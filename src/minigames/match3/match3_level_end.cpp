// The end of the level while the match-3 board is up: the game counts as solved at once, the
// "bonus_artefact" reward flies to the inventory a moment later, and the board leaves the
// screen: its tiles fly off and fade, then the board shrinks and fades away.
#include <vector>

#include "core/profile_settings.h"
#include "game/flight.h"
#include "hidden_object/controller/globals.h"
#include "minigames/match3/match3.h"
#include "minigames/match3/match3_tile.h"
#include "services/media/approach.h"
#include "services/media/sound_manager.h"

namespace {

constexpr float kRewardDelay = 1.5f;
constexpr float kExitDelay = 1.2f;
constexpr float kShrinkDelay = 0.5f;
constexpr float kTilesGone = 200.0f;
constexpr float kTileFadeSpeed = 400.0f;
constexpr float kShrinkSpeed = 2600.0f;
constexpr float kBoardFadeSpeed = 800.0f;

}  // namespace

void CMatch3::UpdateLevelEnd(float dt) {
    if (!g_levelEndFlag) {
        m_rewardTimer = kRewardDelay;
        return;
    }
    m_fieldSolved = true;
    const bool due = m_rewardTimer >= 0.0f;
    m_rewardTimer -= dt;
    if (!due || m_rewardTimer >= 0.0f || m_bonusArtefact.empty()) {
        return;
    }
    g_soundManager.PlaySoundByName("end_level_artefact", false, SoundVolume(), 0);
    FlightRequest request;
    request.start = BoardToScreen(hgeVector(static_cast<float>(m_desc.width * m_desc.width_segment) / 2.0f,
                                            static_cast<float>(m_desc.height * m_desc.height_segment) / 2.0f));
    request.scale = 1.0f;
    MoveToInventory(m_bonusArtefact, this, request);
}

// The board's tiles a step on their way out, fading; true once all are within the distance.
bool CMatch3::FadeTilesOff(float within) {
    const std::vector<CMatch3WorldObject*> tiles = NewTilesInOrder();
    for (CMatch3WorldObject* tile : tiles) {
        static_cast<void>(ApproachValue(&tile->alpha, 0.0f, kTileFadeSpeed));
    }
    return FlyOff(tiles, within);
}

bool CMatch3::LevelEndExitRuns() const {
    return g_levelEndFlag && m_exitStage != kExitWaiting;
}

// True once the exit has begun: the frame ends with it.
bool CMatch3::UpdateLevelEndExit(float dt) {
    if (!g_levelEndFlag) {
        m_exitStage = kExitWaiting;
        m_exitTimer = kExitDelay;
        return false;
    }
    m_exitTimer -= dt;
    if (m_exitStage == kExitWaiting && m_exitTimer > 0.0f) {
        return false;
    }
    OverlaysFollowTiles();
    switch (m_exitStage) {
        case kExitWaiting:
            m_exitStage = kExitTilesFly;
            [[fallthrough]];
        case kExitTilesFly:
            if (FadeTilesOff(kTilesGone)) {
                m_exitStage = kExitPause;
                m_exitTimer = kShrinkDelay;
            }
            break;
        case kExitPause:
            static_cast<void>(FadeTilesOff(0.0f));
            if (m_exitTimer <= 0.0f) {
                m_exitStage = kExitShrinks;
            }
            break;
        default: {
            float scale = m_boardScale * 1000.0f;
            static_cast<void>(ApproachValue(&scale, 0.0f, kShrinkSpeed));
            m_boardScale = scale / 1000.0f;
            static_cast<void>(ApproachValue(&m_boardAlpha, 0.0f, kBoardFadeSpeed));
            break;
        }
    }
    return true;
}
