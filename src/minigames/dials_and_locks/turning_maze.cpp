/*
 * A ball drops straight down while the player turns the maze picture around it, by buttons or by
 * dragging. Walls are found by rotating a point back into the unturned picture and testing its
 * pixel, so the ball and the maze need no other geometry. Each update lets the ball fall first,
 * then tries a turn and takes it back if it would push a wall into the ball. The game is completed
 * when the ball has fallen below the out line.
 */
#include "minigames/dials_and_locks/turning_maze.h"

#include <cmath>

#include "core/engine/sprite.h"
#include "core/engine/texture_utils.h"
#include "core/engine/vector.h"
#include "core/globals.h"
#include "core/mouse.h"
#include "data/records/minigame_save.h"
#include "engine/hge.h"
#include "minigames/save/mini_game_serialize.h"

namespace {

enum MazeRole { kMazeCell = 0, kBallCell = 1, kTurnForward = 3, kTurnBack = 5, kMazeResetButton = 6 };

// The fall is not scaled by elapsed time: 60 updates per second make 180 pixels per second.
constexpr float kFall = 3.0f;  // pixels per frame
constexpr float kOutLine = 700.0f;
constexpr float kWallAlpha = 0.1f;
// The two points above the ball that a turn must keep clear of walls.
constexpr float kClearSide = 3.0f;
constexpr float kClearAbove = 10.0f;
constexpr float kQuarter = 1.5707964f;
constexpr float kThreeQuarters = 4.712389f;

float PointAngle(const hgeVector& point, const hgeVector& centre) {
    // atan2 gives negative angles for points above the centre, as y grows downward; they are moved
    // into 0 to a full turn. A point straight above gives -1.571 and becomes 4.712.
    const float a = std::atan2(point.y - centre.y, point.x - centre.x);
    return a < 0.0f ? a + kTwoPi : a;
}

bool IsTurnButton(const TSpriteStates* cell) {
    return cell->mutex == kTurnForward || cell->mutex == kTurnBack;
}

}  // namespace

CMaze::CMaze() {
    // Starting from the real pointer position keeps the first drag from being measured from the
    // screen's corner.
    GetMousePos(&m_previousMouse.x, &m_previousMouse.y);
}

bool CMaze::Init() {
    CFindWords::Init();
    return true;
}

bool CMaze::LoadDescription(const char* path) {
    if (!CTemplateMiniGame::LoadDescription(path)) {
        return false;
    }
    // Old pointers are dropped before the search, as they point into the cell array. If several
    // cells have the same role, the last one is used.
    m_maze = m_ball = nullptr;
    for (TSpriteStates& cell : Cells()) {
        if (cell.mutex == kMazeCell) {
            m_maze = &cell;
        } else if (cell.mutex == kBallCell) {
            m_ball = &cell;
        }
    }
    if (m_maze == nullptr || m_ball == nullptr || m_wordsDesc.points.empty()) {
        if (g_hge != nullptr) {
            g_hge->System_Log(
                "Maze: \"%s\" lacks the maze cell, the ball cell or its \"points\"; the game is not loaded",
                path);
        }
        // Clearing both pointers makes Update stop right after the template's part, so a
        // half-described maze never runs.
        m_maze = m_ball = nullptr;
        return false;
    }
    return true;
}

bool CMaze::ButtonsEnabled() const {
    // The first of the "points" serves as a pair of switches: nonzero x allows the turn buttons
    // and nonzero y allows dragging. Both may be on.
    return !m_wordsDesc.points.empty() && m_wordsDesc.points[0].x != 0.0f;
}

bool CMaze::DragEnabled() const {
    return !m_wordsDesc.points.empty() && m_wordsDesc.points[0].y != 0.0f;
}

bool CMaze::WallAt(const hgeVector& point) const {
    // The maze's first picture is its walls, whatever hit mask the cell has.
    hgeSprite* walls = m_maze != nullptr && !m_maze->state_sprites.empty() ? m_maze->state_sprites.front() : nullptr;
    if (walls == nullptr) {
        // Without a picture there are no walls, so the ball falls freely.
        return false;
    }
    const hgeVector d = point - m_maze->position;
    const float a = m_maze->current_angle;
    // This is the maze's rotation undone. With the maze turned a quarter, a point 50 pixels below
    // its centre has d = (0, 50) and becomes (50, 0); the hot spot then shifts it from the pivot
    // to picture coordinates.
    hgeVector local(std::cos(a) * d.x + std::sin(a) * d.y, -std::sin(a) * d.x + std::cos(a) * d.y);
    hgeVector hotSpot;
    walls->GetHotSpot(&hotSpot.x, &hotSpot.y);
    return HitTestSpritePixel(walls, local + hotSpot, 0.0f, kWallAlpha, false, false, 0, false, false);
}

void CMaze::DropBall() {
    // The wall is tested before the step, so the ball comes to rest with its own point up to 3
    // pixels inside the wall.
    if (m_maze != nullptr && m_ball != nullptr && !WallAt(m_ball->position)) {
        m_ball->position.y += kFall;
    }
}

void CMaze::ResetMaze() {
    if (m_maze != nullptr && m_ball != nullptr) {
        m_maze->current_angle = 0.0f;
        m_ball->position = m_ball->home_position;
    }
}

bool CMaze::BallOut() const {
    return m_ball != nullptr && m_ball->position.y > kOutLine;
}

float CMaze::DragTurn(const hgeVector& mouse) const {
    // The mouse is in screen coordinates, so the field's origin is added to the maze's position.
    // The caller must have made sure that the maze exists.
    const hgeVector centre = m_puzzleDesc.field_data.position + m_maze->position;
    float now = PointAngle(mouse, centre);
    float before = PointAngle(m_previousMouse, centre);
    // Across the zero line the two angles are compared on the same turn.
    if (before < kQuarter && now > kThreeQuarters) {
        before += kTwoPi;
    }
    if (now < kQuarter && before > kThreeQuarters) {
        now += kTwoPi;
    }
    // Only the direction of the drag counts; its speed does not change the size of the turn.
    return now > before ? m_turnStep : now < before ? -m_turnStep : 0.0f;
}

bool CMaze::TurnByPress(const hgeVector& mouse) {
    if (m_pressedCell == nullptr) {
        return false;
    }
    if (IsTurnButton(m_pressedCell) && ButtonsEnabled()) {
        // The button stays disabled until ReleaseButtons finds the mouse button up.
        m_pressedCell->input_enabled = false;
        m_maze->current_angle += m_pressedCell->mutex == kTurnForward ? m_turnStep : -m_turnStep;
        return true;
    }
    if (m_pressedCell == m_maze && DragEnabled()) {
        m_maze->current_angle += DragTurn(mouse);
        return true;
    }
    // The reset returns false like an idle press, so the caller does not test for walls and cannot
    // put the old angle back.
    if (m_pressedCell->mutex == kMazeResetButton) {
        ResetMaze();
    }
    return false;
}

void CMaze::ReleaseButtons() {
    for (TSpriteStates& cell : Cells()) {
        if (IsTurnButton(&cell)) {
            cell.input_enabled = true;
        }
    }
    m_pressedCell = nullptr;
}

void CMaze::Update(float dt) {
    CTemplateMiniGame::Update(dt);
    if (m_maze == nullptr || m_ball == nullptr) {
        return;
    }
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    DropBall();
    if (g_hge->Input_GetKeyState(HGEK_LBUTTON)) {
        const float saved = m_maze->current_angle;
        m_pressedCell = PickCell(mouse, nullptr);
        // The ball's own point may already be in the wall it rests on, so the turn is judged by
        // two points 10 pixels above it, 3 to either side. If either hits a wall, the saved angle
        // is restored.
        const hgeVector ball = m_ball->position;
        if (TurnByPress(mouse) && (WallAt(ball + hgeVector(-kClearSide, -kClearAbove)) ||
                                   WallAt(ball + hgeVector(kClearSide, -kClearAbove)))) {
            m_maze->current_angle = saved;
        }
    } else {
        ReleaseButtons();
    }
    // The position is stored after the turn, because DragTurn needs the one from the previous
    // update.
    m_previousMouse = mouse;
    m_completed = BallOut();
}

void CMaze::RenderBackground() {
    CFieldMiniGame::RenderBackground();
    CTemplateMiniGame::RenderBackground();
}

bool CMaze::Deserialize(const std::string& text) {
    TSerializeHgeVectorArray record;
    if (!ReadSaveRecordWith(text, &record, ReadSerializeHgeVectorArray)) {
        return false;
    }
    for (size_t j = 0; j < Cells().size() && j < record.hge_vec_array.size(); ++j) {
        Cells()[j].work_position = Cells()[j].position;
    }
    return true;
}
