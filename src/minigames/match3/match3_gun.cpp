// Gun mode: tiles rise to the top of the board; a gun under the bottom row fires one tile
// at a time up its column, and where the shot lands a group of three or more goes.
#include <algorithm>
#include <cmath>

#include "core/globals.h"
#include "data/records/world_object_desc.h"
#include "engine/hge.h"
#include "game/world_object_manager.h"
#include "gui/gui_manager.h"
#include "minigames/match3/match3.h"
#include "minigames/match3/match3_tile.h"
#include "services/media/animation_manager.h"
#include "services/media/approach.h"

namespace {

constexpr float kShotSpeed = 5.0f;
constexpr float kShotStep = 10.0f;
constexpr int kShotGroup = 3;

bool OffScreen(const hgeVector& p) {
    return p.x < 0.0f || p.x > 1024.0f || p.y < 0.0f || p.y > 768.0f;
}

}  // namespace

bool CMatch3::GunRise() {
    bool moved = false;
    for (int y = 1; y < m_desc.height; ++y) {
        for (int x = 0; x < m_desc.width; ++x) {
            const int cell = CellIndex(x, y);
            const int above = CellIndex(x, y - 1);
            CMatch3WorldObject* tile = TileAt(cell);
            if (tile != nullptr && EffectiveKind(above) == kPlain && TileAt(above) == nullptr) {
                m_tiles.erase(cell);
                m_tiles[above] = tile;
                moved = true;
            }
        }
    }
    m_gunRising = moved;
    return moved;
}

void CMatch3::UpdateGun(float dt) {
    g_animationManager.Update(m_gunAnim, dt);
    const bool runEnded = m_gunAnim == -1 || g_animationManager.HasRunEnded();
    // The reload runs while a shot is in flight too.
    if (m_shotFlying) {
        FlyShot();
    }
    if (!m_gunLoaded) {
        m_reloadTimer -= dt;
        if (m_reloadTimer < 0.0f) {
            g_animationManager.Start(m_gunAnim, true, true, true);
            m_reloadTimer = m_desc.time_gun_spawn;
            m_gunLoaded = true;
            m_gunLatch = false;
        }
        return;
    }
    if (m_shotFlying) {
        return;
    }
    if (runEnded && !m_gunLatch) {
        LoadShot();
    }
    m_gunLatch = m_gunLatch || runEnded;
    if (m_shot == nullptr) {
        return;
    }
    m_shot->position = GunPosition() + m_desc.gun_delta_pos_kernel;
    CBaseGui* control = nullptr;
    const bool overControl = g_guiManager.HitTest(m_screenMouse, kHiddenObjectLayer, -1, &control) && control != nullptr;
    if (m_buttonDown && m_gunLatch && !overControl && TileAt(CellIndex(GunColumn(), m_desc.height - 1)) == nullptr) {
        m_shotFlying = true;
        m_gunLoaded = false;
    }
}

void CMatch3::LoadShot() {
    std::vector<int> candidates;
    for (int colour : RandomColours()) {
        const THidingObjectDesc* desc = g_worldObjectManager.FindObjectDesc(m_desc.random_objects[colour].c_str());
        if (desc != nullptr && !desc->fallen_down) {
            candidates.push_back(colour);
        }
    }
    if (candidates.empty()) {
        return;
    }
    const int colour = candidates[RandomIndex(static_cast<int>(candidates.size()))];
    const std::string& name = m_desc.random_objects[colour];
    WorldField* field = g_worldObjectManager.FindFieldAt(10.0f, 10.0f, this);
    auto* tile = dynamic_cast<CMatch3WorldObject*>(g_worldObjectManager.CreateObject(
        name.c_str(), CWorldObject::kMatch3Tile, field != nullptr ? field : m_tileField, 0, 1));
    if (tile == nullptr) {
        return;
    }
    tile->m_colour = colour;
    tile->SetTileState(CMatch3WorldObject::kBaseDefault, 0, false, false);
    ArmNewTile(tile);
    m_shot = tile;
    m_shot->position = GunPosition() + m_desc.gun_delta_pos_kernel;
}

// The bottom-row column under the mouse, the board taken unturned.
int CMatch3::GunColumn() const {
    const float column = (m_mouse.x - BoardOrigin().x) / static_cast<float>(std::max(m_desc.width_segment, 1));
    return std::clamp(static_cast<int>(std::floor(column)), 0, std::max(m_desc.width - 1, 0));
}

hgeVector CMatch3::GunPosition() const {
    const int column = GunColumn();
    const float x = BoardOrigin().x + (static_cast<float>(column) + 0.5f) * static_cast<float>(m_desc.width_segment);
    const float y = BoardOrigin().y + static_cast<float>(m_desc.height * m_desc.height_segment);
    return hgeVector(x, y) + m_desc.gun_delta_pos;
}

void CMatch3::FlyShot() {
    if (m_shot == nullptr || !g_worldObjectManager.IsRegisteredObject(m_shot)) {
        m_shotFlying = false;
        m_shot = nullptr;
        return;
    }
    // A shot that leaves the screen leaves play: forgotten alone, it would fly on unseen as an
    // object of the board's field for as long as the game lasts.
    if (OffScreen(m_shot->position)) {
        g_worldObjectManager.RemoveObject(m_shot, false);
        m_shotFlying = false;
        m_shot = nullptr;
        return;
    }
    const hgeVector target = m_shot->position - hgeVector(0.0f, kShotStep);
    static_cast<void>(ApproachPoint(&m_shot->position, &target, kShotSpeed));
    const int cell = CellAtPoint(m_shot->position);
    if (cell == -1) {
        return;
    }
    const int above = CellIndex(cell % m_desc.width, cell / m_desc.width - 1);
    const int aboveKind = EffectiveKind(above);
    if (above != -1 && aboveKind != -1 && aboveKind != kNoCell && TileAt(above) == nullptr) {
        return;
    }
    // A cell a rising tile has taken meanwhile is passed: landing there would drop that tile
    // from the board while it stays on the screen.
    if (TileAt(cell) != nullptr) {
        return;
    }
    m_tiles[cell] = m_shot;
    m_shotFlying = false;
    m_shot = nullptr;
    const std::vector<int> group = ConnectedGroup(cell, false);
    m_runs.clear();
    if (static_cast<int>(group.size()) >= kShotGroup) {
        Run run;
        for (int member : group) {
            run.emplace_back(TileAt(member)->m_colour, member);
        }
        m_runs.push_back(run);
        RemoveMatches();
    }
    m_runs.clear();
}
