/*
 * Turns rings of pieces and judges the field purely by where the pieces lie. A button press finds
 * the cells on the ring's places and hands each the position of the next, either at once or as a
 * glide. Scrambling sends its presses through the same method, with m_instant set. After the base
 * update, each frame compares the positions with the targets again, and from that come both the
 * solved flag and the glow of the indicators.
 */
#include "minigames/press_games/triangles_game.h"

#include <algorithm>

#include "services/media/particle_manager.h"

namespace {

constexpr int kPieceLimit = 100;  // pieces have a "mutex" below this
constexpr float kMovingTolerance = 20.0f;
constexpr float kRestingTolerance = 17.0f;
// How close a cell must lie to a ring place to count as lying on it; a piece stopped between
// places is not found.
constexpr float kOnRing = 0.1f;

bool IsPiece(const TSpriteStates& cell) {
    return cell.mutex < kPieceLimit;
}

}  // namespace

bool CTrianglesGame::LoadDescription(const char* path) {
    // A second load reads nothing: the pieces are not scrambled twice.
    const bool fresh = m_acquiredSprites.empty();
    const bool loaded = CPressButtonsGame::LoadDescription(path);
    if (loaded && fresh) {
        Scramble();
    }
    return loaded;
}

void CTrianglesGame::Restart() {
    // A reset during a glide: the pieces are home already and the glide must not go on.
    for (TSpriteStates& cell : Cells()) {
        cell.moving = false;
    }
    m_groupMoveRunning = 0.0f;
    // Comes after the glide is cleared, because OnCellAction refuses every press while a cell is
    // moving. The rings turn from wherever the pieces lie now, so the order of the calls decides
    // the result.
    Scramble();
}

void CTrianglesGame::Scramble() {
    m_instant = true;
    // Each entry is a cell index. Positions change within the call, so a later press already finds
    // the pieces where the earlier ones put them, which matters when rings share places. An entry
    // that is out of range or names no rotation button does nothing.
    for (const int button : m_wordsDesc.pre_press_array) {
        OnCellAction(button);
    }
    m_instant = false;
}

bool CTrianglesGame::Init() {
    CPressButtonsGame::Init();
    // One burst each that dies out: the base stops them softly on its next frame.
    g_particleManager.Start(m_wordsDesc.user_particle1_handle);
    g_particleManager.Start(m_wordsDesc.user_particle2_handle);
    return true;
}

void CTrianglesGame::OnCellAction(int index) {
    if (index < 0 || index >= static_cast<int>(Cells().size())) {
        return;
    }
    const TSpriteStates& button = Cells()[static_cast<size_t>(index)];
    if (button.mutex != kRotationButton || AnyCellMoving()) {
        return;
    }
    std::vector<TSpriteStates*> ring;
    // Takes the first cell in list order on each place. A place with no cell is skipped and the
    // ring closes over the gap: with the middle of three places empty, the two remaining pieces
    // swap.
    for (const hgeVector& place : button.dep_positions) {
        const auto on = std::find_if(Cells().begin(), Cells().end(), [&](const TSpriteStates& cell) {
            return (cell.position - place).Length() < kOnRing;
        });
        if (on != Cells().end()) {
            ring.push_back(&*on);
        }
    }
    if (ring.size() < 2) {
        return;
    }
    // All targets are copied before any cell moves. For cells at P0, P1 and P2 they are P1, P2 and
    // P0; reading them during the instant loop would give the last cell the first one's new
    // position.
    std::vector<hgeVector> targets;
    for (size_t j = 1; j < ring.size(); ++j) {
        targets.push_back(ring[j]->position);
    }
    targets.push_back(ring.front()->position);
    for (size_t j = 0; j < ring.size(); ++j) {
        TSpriteStates* cell = ring[j];
        if (m_instant) {
            cell->position = cell->work_position = targets[j];
            continue;
        }
        cell->move_target = targets[j];
        cell->move_start = cell->position;
        cell->move_factor = 1.0f;
        cell->moving = true;
    }
    StartGroupMove();
}

bool CTrianglesGame::PiecePlaced(const TSpriteStates& piece) const {
    // A gliding piece is accepted from farther away: 18 pixels from its target it counts as placed
    // while moving, but not at rest.
    const float tolerance = piece.moving ? kMovingTolerance : kRestingTolerance;
    if ((piece.position - piece.need_position).Length() < tolerance) {
        return true;
    }
    const std::vector<TSpriteStates>& cells = m_wordsDesc.Sprites_Desc_States;
    return std::any_of(cells.begin(), cells.end(), [&](const TSpriteStates& other) {
        return &other != &piece && other.mutex == piece.mutex &&
               (piece.position - other.need_position).Length() < tolerance;
    });
}

// Cells that are no pieces and pieces of other groups are passed over, so a group without pieces
// counts as complete.
bool CTrianglesGame::GroupComplete(int group) const {
    const std::vector<TSpriteStates>& cells = m_wordsDesc.Sprites_Desc_States;
    return std::all_of(cells.begin(), cells.end(), [&](const TSpriteStates& cell) {
        return !IsPiece(cell) || cell.second_mutex != group || PiecePlaced(cell);
    });
}

void CTrianglesGame::Update(float dt) {
    CPressButtonsGame::Update(dt);
    const std::vector<TSpriteStates>& cells = Cells();
    // Written anew each frame, so the flag falls back to false when a piece leaves its target.
    m_fieldSolved = std::all_of(cells.begin(), cells.end(),
                                [this](const TSpriteStates& cell) { return !IsPiece(cell) || PiecePlaced(cell); });
    OnChainStep();
}

void CTrianglesGame::OnChainStep() {
    for (TSpriteStates& cell : Cells()) {
        if (cell.mutex == kIndicator) {
            cell.highlight = GroupComplete(cell.second_mutex);
        }
    }
}

void CTrianglesGame::RenderBackground() {
    CPressButtonsGame::RenderBackground();
    // The bursts of Init are drawn once more where the description places them on the screen.
    const hgeVector& at = m_wordsDesc.user_particle_fx_delta;
    const float position[] = {at.x, at.y};
    for (const int handle : {m_wordsDesc.user_particle1_handle, m_wordsDesc.user_particle2_handle}) {
        // A handle of -1 is passed over; the other burst is still drawn.
        if (handle != -1) {
            g_particleManager.MoveTo(handle, position, true);
            g_particleManager.Render(handle, nullptr, false, nullptr, nullptr);
        }
    }
}

std::string CTrianglesGame::Serialize() {
    // Glides are ended before the positions are written. A piece saved between two places would
    // come back off its ring, beyond kOnRing, and no button would pick it up.
    FinishMoves();
    return SerializeTemplateState();
}
