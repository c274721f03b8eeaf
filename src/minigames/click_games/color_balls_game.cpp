/*
 * Keeps two places for a ball, its cell on the board and its point on screen, and lets the second
 * chase the first. A press goes from Update to HandlePress, which selects a ball or calls Roll;
 * Roll walks the board cell by cell, stores the end cell at once and sets move_target, and the
 * following Updates bring position there, rescaling the ball on the way. Until it is nearly there
 * no cell is active, and the indicator waits for the arrival. Init must read the board shape
 * before it places a ball, and a successful Deserialize ahead of it keeps the saved cells.
 */
#include "minigames/click_games/color_balls_game.h"

#include <algorithm>
#include <cmath>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "data/records/minigame_save.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "minigames/save/mini_game_serialize.h"
#include "services/media/approach.h"
#include "services/media/particle_manager.h"
#include "services/media/sound_play.h"

namespace {

enum BallsRole { kSelector = 1, kArrow = 2, kBall = 22, kBlock = 24, kIndicator = 30, kEffect = 12345 };

constexpr int kBallChosen = 5;  // the press state of the selector of the selected ball
// Distances left to the target, in the units of position: under the slow one the roll eases toward
// kSlowSpeed, over the fast one toward kFastSpeed, and between them it keeps the speed it has.
constexpr float kSlowDistance = 52.0f;
constexpr float kFastDistance = 152.0f;
constexpr float kSlowSpeed = 35.0f;  // x 100
constexpr float kSlowRate = 380.0f;
constexpr float kFastSpeed = 110.0f;
constexpr float kFastRate = 330.0f;
// The solved test waits for a nearly exact arrival, while clicks are accepted again a little
// earlier, within kActiveRest.
constexpr float kSolvedRest = 0.01f;
constexpr float kActiveRest = 0.2f;
constexpr float kSoundDistance = 3.0f;
const hgeVector kOffBoard(-1.0f, -1.0f);

// Compares whole cells by cutting off the fractions, so (2.9, 1) and (2, 1) are the same cell.
// kOffBoard stays at -1 and never matches a cell on the board.
bool SameCell(const hgeVector& a, const hgeVector& b) {
    return static_cast<int>(a.x) == static_cast<int>(b.x) && static_cast<int>(a.y) == static_cast<int>(b.y);
}

hgeVector Truncated(const hgeVector& cell) {
    return {std::trunc(cell.x), std::trunc(cell.y)};
}

}  // namespace

// The roll sound loops, so a game destroyed in the middle of a roll has to stop it here.
CColorBallsGame::~CColorBallsGame() {
    StopSoundDesc(m_rollSound, false);
}

// The index comes from pointer arithmetic, so the cell must be an element of Cells() itself and
// not a copy. The list grows on demand; a reference obtained earlier dangles if a later call has
// to resize it.
hgeVector& CColorBallsGame::BoardCell(const TSpriteStates* cell) {
    const size_t index = static_cast<size_t>(cell - Cells().data());
    if (m_boardCells.size() < Cells().size()) {
        m_boardCells.resize(Cells().size());
    }
    return m_boardCells[index];
}

void CColorBallsGame::ReadBoardShape() {
    const std::vector<TUniVec>& entries = m_wordsDesc.int_vec_array;
    if (!entries.empty()) {
        m_gridOrigin = entries[0].vec_value;
        m_rowSpacing = entries[0].float_value;
        m_lastRowWidth = entries[0].float_value2;
        m_lastRowShift = entries[0].float_value3;
        m_scaleHeight = entries[0].vec_value2.y;
    }
    if (entries.size() > 1) {
        m_topScale = entries[1].float_value;
        m_bottomScale = entries[1].float_value2;
    }
}

// Rows widen linearly from the first to the last. With 5 rows, segments 50 wide, m_lastRowWidth
// 1.2 and m_lastRowShift 20, column 2 lies 2 * 50 = 100 right of the origin in row 0, and 2 * 60 -
// 20 = 100 right of it in row 4. The distance between rows stays constant.
hgeVector CColorBallsGame::BoardPoint(const hgeVector& cell) const {
    // A board of one row has no last row to widen or shift.
    const float rows = static_cast<float>(std::max(1, m_wordsDesc.height - 1));
    const float depth = m_wordsDesc.height > 1 ? cell.y / rows : 0.0f;
    const float spacing = static_cast<float>(m_wordsDesc.width_segment) * (1.0f + depth * (m_lastRowWidth - 1.0f));
    return {m_gridOrigin.x + cell.x * spacing - depth * m_lastRowShift,
            m_gridOrigin.y + cell.y * static_cast<float>(m_wordsDesc.height_segment) * m_rowSpacing};
}

// The scale runs linearly with the ball's height on screen and is not clamped, so it goes on
// changing beyond m_scaleHeight. Between heights 100 and 300 with scales 0.6 and 1.0, a ball at
// 200 gets 0.8; if it is 40 wide, its offset is 20 - 16 = 4, which keeps the smaller picture
// centred. A zero span gives the top scale.
void CColorBallsGame::ScaleBall(TSpriteStates* ball) {
    const float span = m_scaleHeight - m_gridOrigin.y;
    const float share = span != 0.0f ? (ball->position.y - m_gridOrigin.y) / span : 0.0f;
    const float s = m_topScale + (m_bottomScale - m_topScale) * share;
    ball->scale = s;
    ball->draw_offset = hgeVector(m_ballSize.x / 2.0f - s * m_ballSize.x / 2.0f, m_ballSize.y / 2.0f - s * m_ballSize.y / 2.0f);
}

bool CColorBallsGame::Init() {
    CFindWords::Init();
    m_rollSound.name = m_wordsDesc.user_sound1;
    m_rollSound.loop = true;
    m_drawnPieces.clear();
    static_cast<void>(CollectCellsByMutex(kBall, &m_balls));
    static_cast<void>(CollectCellsByMutex(kEffect, &m_effectCells));
    for (TSpriteStates* effect : m_effectCells) {
        // An emitter is created only where the cell has none yet, so a repeated Init does not make
        // a second one.
        if (effect->particle_handle == -1 && !effect->particle_fx.empty()) {
            effect->particle_handle = g_particleManager.CreateEmitter(effect->particle_fx.c_str(), nullptr, nullptr);
        }
        if (effect->particle_handle != -1) {
            g_particleManager.Start(effect->particle_handle);
        }
    }
    ReadBoardShape();
    if (m_balls.empty()) {
        return false;
    }
    // The size has to be known before ScaleBall runs below. The first ball's first picture stands
    // for all the balls.
    if (const hgeSprite* picture = m_balls.front()->state_sprites.empty() ? nullptr : m_balls.front()->state_sprites[0]) {
        m_ballSize = hgeVector(picture->GetWidth(), picture->GetHeight());
    }
    for (TSpriteStates* ball : m_balls) {
        // The save holds board cells only, so the screen point is worked out again from the cell
        // in both cases; only the source of the cell differs.
        if (!m_restored) {
            BoardCell(ball) = ball->home_position;
        }
        ball->position = ball->move_target = BoardPoint(BoardCell(ball));
        ScaleBall(ball);
        m_drawnPieces.push_back(ball);
    }
    std::vector<TSpriteStates*> blocks;
    static_cast<void>(CollectCellsByMutex(kBlock, &blocks));
    for (TSpriteStates* block : blocks) {
        // Blocks do not roll, so their cell comes from the description even after a restore. They
        // join m_drawnPieces because CellFree looks there for obstacles.
        BoardCell(block) = block->home_position;
        block->position = block->need_position;
        m_drawnPieces.push_back(block);
    }
    static_cast<void>(FindCellByMutex(kIndicator, &m_indicator));
    for (TSpriteStates* piece : m_drawnPieces) {
        piece->manual_render = true;
    }
    return true;
}

// No ball counts as a ball at rest, so input is open and the solved test can pass while nothing is
// selected.
bool CColorBallsGame::AtRest(const TSpriteStates* ball, float within) const {
    return ball == nullptr || (ball->move_target - ball->position).Length() <= within;
}

bool CColorBallsGame::IndicatorLit() const {
    return m_indicator != nullptr && m_indicator->current_state == 1;
}

// While the selected ball rolls nothing can be clicked, so a roll cannot be redirected halfway.
// Arrows need a selected ball, and the selected ball itself takes no further click.
bool CColorBallsGame::IsCellActive(TSpriteStates* cell) {
    if (cell == nullptr || !AtRest(m_selectedBall, kActiveRest)) {
        return false;
    }
    switch (cell->mutex) {
        case kBall:
            return cell != m_selectedBall;
        case kSelector:
            return true;
        case kArrow:
            return m_selectedBall != nullptr;
        default:
            return false;
    }
}

void CColorBallsGame::OnCellAction(int index) {
    if (index < 0 || static_cast<size_t>(index) >= Cells().size() || Cells()[static_cast<size_t>(index)].mutex != kSelector) {
        return;
    }
    // Clearing the other selectors first leaves just one shown as chosen. Only the look changes
    // here; HandlePress finds the ball that belongs to the selector.
    for (TSpriteStates& cell : Cells()) {
        if (cell.mutex == kSelector) {
            cell.display_mode = 0;
        }
    }
    Cells()[static_cast<size_t>(index)].display_mode = kBallChosen;
}

void CColorBallsGame::Update(float dt) {
    CTemplateMiniGame::Update(dt);
    for (TSpriteStates* effect : m_effectCells) {
        if (effect->particle_handle != -1) {
            g_particleManager.Update(dt, effect->particle_handle);
        }
    }
    const bool pressed = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    if (pressed && !m_buttonWasDown) {
        HandlePress();
    }
    if (m_selectedBall != nullptr && !MoveSelectedBall()) {
        // The button state must be stored on this early way out too, or a button held during the
        // roll would count as a new press in the next frame. Leaving here also keeps the indicator
        // as it was until the ball arrives, although its board cell has already changed.
        m_buttonWasDown = pressed;
        return;
    }
    if (m_indicator != nullptr) {
        const bool lit = std::all_of(m_balls.begin(), m_balls.end(), [this](TSpriteStates* ball) {
            // Exit balls, those with a nonzero third_mutex, do not hold the light back; the others
            // must stand on their need_position cell.
            return ball->third_mutex != 0 || SameCell(BoardCell(ball), ball->need_position);
        });
        m_indicator->current_state = lit ? 1 : 0;
    }
    m_buttonWasDown = pressed;
}

// Only the first active cell under the pointer, in cell order, gets the press. A selector already
// chosen is passed over, and one without a ball of the same second_mutex leaves the selection as
// it is.
void CColorBallsGame::HandlePress() {
    for (TSpriteStates& cell : Cells()) {
        if (cell.display_mode == kBallChosen || !IsCellActive(&cell) || !HitTestCell(&cell, nullptr, nullptr, false)) {
            continue;
        }
        if (cell.mutex == kArrow) {
            Roll(cell.second_mutex);
        } else if (cell.mutex == kSelector) {
            const auto ball = std::find_if(m_balls.begin(), m_balls.end(),
                                           [&cell](const TSpriteStates* b) { return b->second_mutex == cell.second_mutex; });
            if (ball != m_balls.end()) {
                m_selectedBall = *ball;
            }
        } else if (cell.mutex == kBall) {
            SelectBall(&cell);
        }
        return;
    }
}

void CColorBallsGame::SelectBall(TSpriteStates* ball) {
    m_selectedBall = ball;
    for (TSpriteStates& cell : Cells()) {
        if (cell.mutex == kSelector) {
            cell.display_mode = cell.second_mutex == ball->second_mutex ? kBallChosen : 0;
        }
    }
}

// Runs in each frame with a ball selected, resting or not. m_rollSpeed is kept as a hundredth of
// the eased value: a roll starts at 1.0, that is 100, and in the last 52 units falls toward 35,
// that is 0.35. The loop sound ends once ApproachPoint reports no more movement.
bool CColorBallsGame::MoveSelectedBall() {
    TSpriteStates* ball = m_selectedBall;
    const float distance = (ball->move_target - ball->position).Length();
    float speed = m_rollSpeed * 100.0f;
    if (distance < kSlowDistance) {
        ApproachValue(&speed, kSlowSpeed, kSlowRate);
    } else if (distance > kFastDistance) {
        ApproachValue(&speed, kFastSpeed, kFastRate);
    }
    m_rollSpeed = speed / 100.0f;
    const bool moving = ApproachPoint(&ball->position, &ball->move_target, m_rollSpeed);
    ScaleBall(ball);
    if (!moving) {
        StopSoundDesc(m_rollSound, false);
    }
    return !moving;
}

// A cell is taken by a ball, a block or a wall point. The board's edges are not tested here; the
// target given to Slide ends the walk.
bool CColorBallsGame::CellFree(int column, int row) {
    const hgeVector cell(static_cast<float>(column), static_cast<float>(row));
    const bool taken = std::any_of(m_drawnPieces.begin(), m_drawnPieces.end(),
                                   [&](const TSpriteStates* piece) { return SameCell(BoardCell(piece), cell); });
    const bool wall = std::any_of(m_wordsDesc.points.begin(), m_wordsDesc.points.end(),
                                  [&](const hgeVector& point) { return SameCell(point, cell); });
    return !taken && !wall;
}

// Columns are walked before rows, and a blocked column ends the walk without trying the rows. From
// (1, 2) toward (5, 2) with a block on (4, 2) the result is (3, 2). The start cell is not tested,
// so the rolling ball does not block itself.
hgeVector CColorBallsGame::Slide(hgeVector from, const hgeVector& to) {
    const int column = static_cast<int>(to.x);
    const int row = static_cast<int>(to.y);
    int c = static_cast<int>(from.x);
    int r = static_cast<int>(from.y);
    while (c != column) {
        const int next = c + (column > c ? 1 : -1);
        if (!CellFree(next, r)) {
            return {static_cast<float>(c), static_cast<float>(r)};
        }
        c = next;
    }
    while (r != row) {
        const int next = r + (row > r ? 1 : -1);
        if (!CellFree(c, next)) {
            break;
        }
        r = next;
    }
    return {static_cast<float>(c), static_cast<float>(r)};
}

void CColorBallsGame::Roll(int direction) {
    TSpriteStates* ball = m_selectedBall;
    if (ball == nullptr || direction < kLeft || direction > kUp) {
        return;
    }
    m_rollSpeed = 1.0f;
    hgeVector from = Truncated(BoardCell(ball));
    const hgeVector exitCell = Truncated(ball->need_position);
    const bool lit = IndicatorLit();
    bool exits = false;
    // third_mutex holds the exit direction plus one, as 0 marks an ordinary ball: 3 means out to
    // the right (kRight is 2). The exit must lie in the same row or column with a free path all
    // the way, otherwise the ball rolls like any other. A ball already on its exit cell leaves at
    // once.
    if (lit && ball->third_mutex == direction + 1 && (exitCell.x == from.x || exitCell.y == from.y)) {
        exits = SameCell(Slide(from, exitCell), exitCell);
    }
    if (BoardCell(ball).x == -1.0f && !exits) {
        // A ball off the board answers to a single direction, again stored plus one, and only
        // while the indicator is lit.
        const bool returns = !ball->int_vec_array.empty() && ball->int_vec_array[0].int_value == direction + 1 && lit;
        if (!returns) {
            return;
        }
        // It comes back through the cell it left by, one step behind it.
        const hgeVector behind[] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
        from = exitCell + behind[direction];
    }
    const float last = static_cast<float>(m_wordsDesc.width - 1);
    const float bottom = static_cast<float>(m_wordsDesc.height - 1);
    // Both this table and the one above are indexed by Direction, so their order must follow the
    // enum: left, down, right, up. Down means a growing row.
    const hgeVector edges[] = {{0, from.y}, {from.x, bottom}, {last, from.y}, {from.x, 0}};
    if (exits) {
        // Leaving the board frees the exit cell for other pieces at once, while the picture still
        // travels to special_position.
        BoardCell(ball) = kOffBoard;
        ball->move_target = ball->special_position;
    } else {
        BoardCell(ball) = Slide(from, edges[direction]);
        ball->move_target = BoardPoint(BoardCell(ball));
    }
    // A ball that is blocked at once has nowhere to go, and then the loop does not start.
    if ((ball->move_target - ball->position).Length() > kSoundDistance) {
        PlaySoundDesc(m_rollSound);
    }
}

// Roll marks the ball as off the board when the exit begins, so the rest test is what delays the
// solution until it has arrived. One exit ball outside is enough.
bool CColorBallsGame::IsSolved() {
    if (!IndicatorLit() || !AtRest(m_selectedBall, kSolvedRest)) {
        return false;
    }
    return std::any_of(m_balls.begin(), m_balls.end(), [this](const TSpriteStates* ball) {
        return ball->third_mutex != 0 && BoardCell(ball).x == -1.0f;
    });
}

void CColorBallsGame::RenderBackground() {
    CFieldMiniGame::RenderBackground();
    CTemplateMiniGame::RenderBackground();
    const int alpha = static_cast<int>(g_subGameWindowAlpha);
    for (TSpriteStates* effect : m_effectCells) {
        if (effect->particle_handle == -1) {
            continue;
        }
        hgeVector at;
        GetCellDrawPosition(effect, &at, false);
        at += effect->particle_fx_delta;
        const float position[] = {at.x, at.y};
        g_particleManager.MoveTo(effect->particle_handle, position, true);
        g_particleManager.Render(effect->particle_handle, &alpha, false, nullptr, nullptr);
    }
    // Lower pieces are nearer the player; a stable sort keeps the order of pieces level.
    std::stable_sort(m_drawnPieces.begin(), m_drawnPieces.end(),
                     [](const TSpriteStates* a, const TSpriteStates* b) { return a->position.y < b->position.y; });
    for (TSpriteStates* piece : m_drawnPieces) {
        RenderCellAlways(piece);
        // With ordinary alpha blending the second drawing makes half-transparent pixels denser,
        // which sets the selected ball off.
        if (piece == m_selectedBall) {
            RenderCellAlways(piece);
        }
    }
}

void CColorBallsGame::Restart() {
    for (TSpriteStates* ball : m_balls) {
        BoardCell(ball) = ball->home_position;
        ball->position = ball->move_target = BoardPoint(BoardCell(ball));
        ScaleBall(ball);
    }
    for (TSpriteStates* piece : m_drawnPieces) {
        if (piece->mutex == kBlock) {
            piece->position = piece->need_position;
        }
    }
    // With no selected ball MoveSelectedBall no longer runs, so a roll sound still playing must be
    // stopped here.
    m_selectedBall = nullptr;
    StopSoundDesc(m_rollSound, false);
}

std::string CColorBallsGame::Serialize() {
    TSerializeOnlyHgeVectorArray record;
    // Cells that are neither ball nor block are written too, so the position in the list is the
    // cell index on reading.
    for (const TSpriteStates& cell : Cells()) {
        record.hge_vec_array.push_back(BoardCell(&cell));
    }
    return WriteSaveRecordWith(record, WriteSerializeOnlyHgeVectorArray);
}

bool CColorBallsGame::Deserialize(const std::string& text) {
    // Cleared first, so that after a refused save Init puts the balls on their home cells.
    m_restored = false;
    TSerializeOnlyHgeVectorArray record;
    if (!ReadSaveRecordWith(text, &record, ReadSerializeOnlyHgeVectorArray)) {
        return false;
    }
    // A cell off the board would make the cell-by-cell walk of the next roll endless.
    const float last = static_cast<float>(std::max(0, m_wordsDesc.width - 1));
    const float bottom = static_cast<float>(std::max(0, m_wordsDesc.height - 1));
    // A list of another length is accepted: surplus entries are ignored, and cells without one
    // keep what they had. Everything is checked before anything is written, so a refusal changes
    // no board cell.
    const size_t count = std::min(Cells().size(), record.hge_vec_array.size());
    for (size_t j = 0; j < count; ++j) {
        const hgeVector& cell = record.hge_vec_array[j];
        const bool onBoard = cell.x >= 0.0f && cell.x <= last && cell.y >= 0.0f && cell.y <= bottom;
        if (!onBoard && cell != kOffBoard) {
            LogRefusedSave("a board cell is off the board", std::to_string(j).c_str());
            return false;
        }
    }
    for (size_t j = 0; j < count; ++j) {
        BoardCell(&Cells()[j]) = record.hge_vec_array[j];
    }
    m_restored = true;
    return true;
}
