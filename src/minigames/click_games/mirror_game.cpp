/*
 * Runs a grid puzzle in which clicks turn mirrors and splitters until the beam traced through them
 * completes it. BuildGrid sorts the cells into m_grid and asks UpdateBeam for the first trace, and
 * TurnCell asks for a new one after a turn. Update fades the beam, turns the pictures, takes the
 * click and runs the delay before the solved flag is set. RenderBackground draws the traced m_beam
 * between the cells and the walls. Serialize and Deserialize carry positions and orientations,
 * which the grid, angles and beam take up at the next BuildGrid.
 */
#include "minigames/click_games/mirror_game.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/engine/sprite.h"
#include "core/engine/vector.h"
#include "core/globals.h"
#include "core/mouse.h"
#include "data/records/minigame_save.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "game/world_object_manager.h"
#include "minigames/framework/turns.h"
#include "minigames/save/mini_game_serialize.h"
#include "services/media/approach.h"
#include "services/media/particle_manager.h"
#include "services/media/sprite_drawing.h"

namespace {

// Angles turn at 10 radians a second, moved as hundredths.
constexpr float kMirrorTurnSpeed = 1000.0f;
constexpr float kMirrorTurnScale = 100.0f;
constexpr float kFullTurnSnap = 0.01f;
constexpr float kCompletionDelay = 1.0f;
constexpr float kExtension = 30.0f;
constexpr float kSparkSpacing = 15.0f;
// An exit segment runs this many cells out of the grid.
constexpr float kExitRows = 8.0f;
constexpr float kExitColumns = 10.0f;

// Roles 1 to 7 and 11 take a square of m_grid. Walls and doors must stay out: their position holds
// two cell indices, which read as column and row would land them on an unrelated square.
bool IsGridObject(int role) {
    return (role >= CMirrorGame::kSource && role <= CMirrorGame::kReceiver) || role == CMirrorGame::kObstacle;
}

bool Turns(int role) {
    return role == CMirrorGame::kMirror || role == CMirrorGame::kSplitter;
}

// Alpha goes in the top byte over white: 128 gives 0x80FFFFFF. Without the clamp, 300 would lose
// its upper bit in the shift and come out as 44.
uint32_t WhiteWithAlpha(int alpha) {
    return (static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24) | 0x00FFFFFFu;
}

hgeSprite* FirstPicture(const TSpriteStates& cell) {
    return cell.state_sprites.empty() ? nullptr : cell.state_sprites.front();
}

void LogBadPath(const char* format, const char* path) {
    if (g_hge != nullptr) {
        g_hge->System_Log(format, path);
    }
}

}  // namespace

CMirrorGame::CMirrorGame() : m_beam(std::make_unique<BeamNode>()) {}

CMirrorGame::~CMirrorGame() {
    g_particleManager.ReleaseEmitter(m_lightEmitter);
}

bool CMirrorGame::Init() {
    CFindWords::Init();
    BuildGrid();
    const std::vector<TUniVec>& entries = m_wordsDesc.int_vec_array;
    m_beamSprite = entries.empty() || entries.front().string_value.empty()
                       ? nullptr
                       : g_worldObjectManager.GetObjectSprite(entries.front().string_value.c_str());
    if (m_wordsDesc.user_particle1_handle != -1) {
        g_particleManager.Start(m_wordsDesc.user_particle1_handle);
    }
    return true;
}

// Column and row are checked before they are combined because a bad column can still give a valid
// index: on a grid 5 wide, column 5 of row 0 would come out as 5, which is column 0 of row 1.
int CMirrorGame::CellIndex(int column, int row) const {
    if (column < 0 || column >= m_width || row < 0 || row >= m_height) {
        return -1;
    }
    return column + row * m_width;
}

// Undoes CellIndex, then adds half a cell: on a grid 5 wide, index 7 is column 2, row 1. The
// minimum width of 1 keeps an empty grid from dividing by zero. The index is not checked, so
// callers must pass one inside the grid.
hgeVector CMirrorGame::CellCentre(int index) const {
    const int width = std::max(m_width, 1);
    const hgeVector cell(static_cast<float>(index % width) * m_cellSize.x, static_cast<float>(index / width) * m_cellSize.y);
    return Offset() + m_origin + cell + m_cellSize * 0.5f;
}

int CMirrorGame::CellAt(const hgeVector& point) const {
    if (m_cellSize.x <= 0.0f || m_cellSize.y <= 0.0f) {
        return -1;
    }
    const hgeVector local = point - m_origin - Offset();
    // Floored, so that a point just left of or above the grid is outside it.
    return CellIndex(static_cast<int>(std::floor(local.x / m_cellSize.x)), static_cast<int>(std::floor(local.y / m_cellSize.y)));
}

// m_grid points into Cells(), so its entries hold only while that list is not reallocated. When
// two grid objects name the same square, the later one in the list takes it.
void CMirrorGame::BuildGrid() {
    const std::vector<hgeVector>& points = m_wordsDesc.points;
    if (points.size() < 2 || points[1].x <= 0.0f || points[1].y <= 0.0f) {
        LogBadPath("Mirror game: \"%s\" gives no grid origin and cell size; the grid stays empty",
            m_owner != nullptr ? m_owner->path.c_str() : "");
        // With both sides at 0, CellIndex answers -1 for every square, so the loop below fills no
        // slot and clicks find no cell.
        m_width = m_height = 0;
    } else {
        m_width = std::max(m_wordsDesc.width, 0);
        m_height = std::max(m_wordsDesc.height, 0);
        m_origin = points[0];
        m_cellSize = points[1];
    }
    const auto size = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    m_grid.assign(size, nullptr);
    m_codes.assign(size, 0);
    m_walls.clear();
    m_doors.clear();
    std::map<int, TSpriteStates*> effects;
    for (TSpriteStates& cell : Cells()) {
        const int column = static_cast<int>(cell.position.x);
        const int row = static_cast<int>(cell.position.y);
        if (IsGridObject(cell.mutex) && CellIndex(column, row) != -1) {
            m_grid[static_cast<size_t>(CellIndex(column, row))] = &cell;
        }
        if (Turns(cell.mutex)) {
            // The picture starts at the orientation the beam meets: first_state 1 is no turn, 3 is
            // two quarter turns. Setting both angles alike keeps a rebuild from setting off a
            // turning animation.
            cell.current_angle = cell.target_angle = static_cast<float>(cell.first_state - 1) * kQuarterTurn;
        } else if (cell.mutex >= kFirstEffect) {
            // Effect cells start hidden. The map keeps one cell per role, the last in the list,
            // and that one alone gets its emitter started below.
            cell.input_enabled = false;
            effects[cell.mutex] = &cell;
        } else if (cell.mutex == kWall || cell.mutex == kDoor) {
            (cell.mutex == kWall ? m_walls : m_doors).emplace_back(column, row);
        }
    }
    std::vector<TSpriteStates*> effectCells;
    for (const auto& [type, cell] : effects) {
        effectCells.push_back(cell);
    }
    StartEffectCells(effectCells);
    // Restart builds again, and without this release the emitter of the previous build would be
    // left behind.
    g_particleManager.ReleaseEmitter(m_lightEmitter);
    m_lightEmitter = g_particleManager.CreateEmitter("light_element", nullptr, nullptr);
    if (m_lightEmitter != -1) {
        g_particleManager.Start(m_lightEmitter);
    }
    UpdateBeam();
}

// The template base releases the cells' emitters with the game.
void CMirrorGame::StartEffectCells(const std::vector<TSpriteStates*>& effects) {
    for (TSpriteStates* cell : effects) {
        if (cell->particle_handle != -1 || cell->particle_fx.empty()) {
            continue;
        }
        cell->particle_handle = g_particleManager.CreateEmitter(cell->particle_fx.c_str(), nullptr, nullptr);
        if (cell->particle_handle != -1) {
            g_particleManager.Start(cell->particle_handle);
        }
    }
}

// input_enabled doubles as the visible flag: DrawCells and DrawWalls skip a cell without it.
void CMirrorGame::SetVisibleByType(int type, bool visible) {
    for (TSpriteStates& cell : Cells()) {
        if (cell.mutex == type) {
            cell.input_enabled = visible;
        }
    }
}

// The template advances the spark and receiver effects already: a second step here would run
// them at twice the pace of time.
void CMirrorGame::Update(float dt) {
    CTemplateMiniGame::Update(dt);
    FadeBeam(m_beam.get(), dt);
    TurnCellsToTarget();
    const bool down = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    SetCellCursor(PickCell(mouse, nullptr));
    // A turn is taken on the frame the button goes down. Holding it does nothing more, because
    // m_leftWasDown is stored at the end of the update, after this test.
    if (down && !m_leftWasDown) {
        const int index = CellAt(mouse);
        if (index != -1 && m_grid[static_cast<size_t>(index)] != nullptr && Turns(m_grid[static_cast<size_t>(index)]->mutex)) {
            PlayCellSound(m_wordsDesc.user_sound1);
            TurnCell(index);
        }
    }
    m_completionTimer -= dt;
    // The timer goes back to 1 second while the beam is incomplete, so m_complete has to hold for
    // the whole delay: losing it after 0.9 seconds starts the wait again.
    if (!m_complete) {
        m_completionTimer = kCompletionDelay;
    }
    m_solved = m_complete && m_completionTimer <= 0.0f;
    m_fieldSolved = m_solved;
    m_leftWasDown = down;
}

// The orientation changes and the beam is traced at once, while the picture follows over later
// frames. The index must name a filled square; Update checks that before calling.
void CMirrorGame::TurnCell(int index) {
    TSpriteStates* cell = m_grid[static_cast<size_t>(index)];
    m_lastTurned = index;
    cell->first_state = cell->first_state >= 4 ? 1 : cell->first_state + 1;
    // Added to, not worked out from first_state, so the piece keeps turning the same way: from 4
    // to 1 the target goes from three to four quarter turns, where a target of 0 would spin the
    // picture back.
    cell->target_angle += kQuarterTurn;
    UpdateBeam();
}

// A full turn comes back to 0, keeping any turn still to go: a click during the last quarter
// would otherwise be dropped from the drawing, and the piece would show another face than the
// one the beam meets.
void CMirrorGame::TurnCellsToTarget() {
    for (TSpriteStates& cell : Cells()) {
        float scaled = cell.current_angle * kMirrorTurnScale;
        static_cast<void>(ApproachValue(&scaled, cell.target_angle * kMirrorTurnScale, kMirrorTurnSpeed));
        cell.current_angle = scaled / kMirrorTurnScale;
        if (std::fabs(kTwoPi - cell.current_angle) < kFullTurnSnap) {
            cell.current_angle = 0.0f;
            cell.target_angle = std::max(cell.target_angle - kTwoPi, 0.0f);
        }
    }
}

void CMirrorGame::Restart() {
    for (TSpriteStates& cell : Cells()) {
        cell.current_state = 0;
    }
    m_lastTurned = -1;
    BuildGrid();
}

void CMirrorGame::RenderBackground() {
    CFieldMiniGame::RenderBackground();
    DrawCells();
    // DrawBeamSegment collects the ends it has met here. Kept from the last frame, the list would
    // suppress the sparks of an unchanged beam.
    m_sparks.clear();
    RenderFieldEffect(m_wordsDesc.user_particle2_handle, false);
    DrawBeamNode(m_beam.get());
    DrawWalls();
}

void CMirrorGame::DrawCells() {
    const uint32_t colour = WhiteWithAlpha(static_cast<int>(g_subGameWindowAlpha));
    for (TSpriteStates& cell : Cells()) {
        hgeSprite* picture = FirstPicture(cell);
        if (picture == nullptr || !cell.input_enabled || cell.mutex == kWall || cell.mutex == kDoor) {
            continue;
        }
        if (cell.mutex == kDecoration) {
            DrawSpriteAt(picture, Offset() + cell.position, 0.0f, 1.0f, 0.0f, &colour);
            continue;
        }
        const int index = CellIndex(static_cast<int>(cell.position.x), static_cast<int>(cell.position.y));
        if (index != -1) {
            DrawSpriteAt(picture, CellCentre(index), cell.current_angle, 1.0f, 0.0f, &colour);
        }
    }
}

// Walls and doors stand between their two cells.
void CMirrorGame::DrawWalls() {
    const uint32_t colour = WhiteWithAlpha(static_cast<int>(g_subGameWindowAlpha));
    for (TSpriteStates& cell : Cells()) {
        hgeSprite* picture = FirstPicture(cell);
        const auto count = static_cast<int>(m_grid.size());
        const int a = static_cast<int>(cell.position.x);
        const int b = static_cast<int>(cell.position.y);
        if (picture == nullptr || !cell.input_enabled || (cell.mutex != kWall && cell.mutex != kDoor) || a < 0 ||
            b < 0 || a >= count || b >= count) {
            continue;
        }
        const hgeVector first = CellCentre(a);
        const hgeVector second = CellCentre(b);
        hgeVector at = second;
        // Cells in one column give exactly equal x, since CellCentre computes both the same way.
        // On a grid 5 wide, a wall at (7, 8) stands between columns 2 and 3 of row 1, one at (7,
        // 12) between rows 1 and 2 of column 2. Cells that share neither put the picture on the
        // second one.
        if (first.x == second.x) {
            at = hgeVector(first.x, (first.y + second.y) / 2.0f);
        } else if (first.y == second.y) {
            at = hgeVector((first.x + second.x) / 2.0f, first.y);
        }
        DrawSpriteAt(picture, at, cell.current_angle, 1.0f, 0.0f, &colour);
    }
}

void CMirrorGame::DrawBeamNode(const BeamNode* node) {
    if (node == nullptr) {
        return;
    }
    for (const BeamSegment& segment : node->segments) {
        DrawBeamSegment(segment);
    }
    for (const std::unique_ptr<BeamNode>& child : node->children) {
        DrawBeamNode(child.get());
    }
}

// The beam picture is widened to the segment's length and turned along it.
void CMirrorGame::DrawBeamSegment(const BeamSegment& segment) {
    if (m_beamSprite == nullptr || (segment.from == segment.to && segment.exitDirection == -1) || segment.from == -1) {
        return;
    }
    const hgeVector start = CellCentre(segment.from);
    hgeVector end = segment.to == -1 ? start : CellCentre(segment.to);
    // An exit direction overrides the end cell. With cells 50 pixels wide, an exit to the right
    // ends 500 pixels from the centre of the starting cell.
    switch (segment.exitDirection) {
        case kDown: end = start + hgeVector(0.0f, kExitRows * m_cellSize.y); break;
        case kUp: end = start - hgeVector(0.0f, kExitRows * m_cellSize.y); break;
        case kLeft: end = start - hgeVector(kExitColumns * m_cellSize.x, 0.0f); break;
        case kRight: end = start + hgeVector(kExitColumns * m_cellSize.x, 0.0f); break;
        default: break;
    }
    const hgeVector way = end - start;
    const float length = way.Length() + (segment.extended ? kExtension : 0.0f);
    const float angle = std::atan2(way.y, way.x);
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    m_beamSprite->GetTextureRect(&x, &y, &w, &h);
    // The segments share one sprite from the world object manager, so its texture rectangle is set
    // back after the draw; otherwise it would keep this segment's length.
    m_beamSprite->SetTextureRect(x, y, length, h);
    const uint32_t colour = WhiteWithAlpha(static_cast<int>(segment.alpha * 2.55f));
    DrawSpriteAt(m_beamSprite, start, angle, 1.0f, 0.0f, &colour);
    m_beamSprite->SetTextureRect(x, y, w, h);
    const hgeVector reach = start + hgeVector(length, 0.0f).Rotate(angle);
    const int spark = m_wordsDesc.user_particle1_handle;
    if (spark == -1) {
        return;
    }
    // The sparks fade with the window, as the cells do: drawn opaque they would stay lit over a
    // window fading in or out.
    const auto sparkAt = [spark](const hgeVector& at) {
        const float position[] = {at.x, at.y};
        g_particleManager.MoveTo(spark, position, true);
        const int alpha = static_cast<int>(g_subGameWindowAlpha);
        g_particleManager.Render(spark, &alpha, false, nullptr, nullptr);
    };
    if (m_sparks.empty()) {
        sparkAt(start);
    }
    // Two branches ending 10 pixels apart share one spark. The end is remembered even when it got
    // none, so later ends are measured against it too.
    if (std::ranges::none_of(m_sparks, [&](const hgeVector& p) { return (p - reach).Length() < kSparkSpacing; })) {
        sparkAt(reach);
    }
    m_sparks.push_back(reach);
}

std::string CMirrorGame::Serialize() {
    TSerializeFloatArray record;
    // Three floats a cell in list order, without role or count, so a save fits only while the
    // order of the cells stays the same.
    for (const TSpriteStates& cell : Cells()) {
        record.float_array.insert(record.float_array.end(),
                                  {cell.position.x, cell.position.y, static_cast<float>(cell.first_state)});
    }
    return WriteSaveRecordWith(record, WriteSerializeFloatArray);
}

bool CMirrorGame::Deserialize(const std::string& text) {
    TSerializeFloatArray record;
    if (!ReadSaveRecordWith(text, &record, ReadSerializeFloatArray)) {
        return false;
    }
    const std::vector<float>& values = record.float_array;
    // The record may be shorter or longer than the cell list: 7 values restore two cells, and the
    // odd one is ignored.
    const size_t restored = std::min(Cells().size(), values.size() / 3);
    for (size_t i = 0; i < restored; ++i) {
        const float state = values[i * 3 + 2];
        const bool turns = Turns(Cells()[i].mutex);
        // The whole record is checked before a cell is changed, so a refused save leaves the cells
        // as they were. A turning piece may hold 1 up to just under 5, because the cast below cuts
        // 4.9 down to 4, the last orientation.
        if (!SavedFloatFits(values[i * 3], kMaxSavedCoordinate) || !SavedFloatFits(values[i * 3 + 1], kMaxSavedCoordinate) ||
            !SavedFloatFits(state, kMaxSavedCoordinate) || (turns && (state < 1.0f || state >= 5.0f))) {
            LogRefusedSave("a cell's place or orientation is out of range", std::to_string(i).c_str());
            return false;
        }
    }
    // m_grid, the angles and the beam are not touched here; BuildGrid has to run afterwards for
    // them to follow the restored cells.
    for (size_t i = 0; i < restored; ++i) {
        TSpriteStates& cell = Cells()[i];
        cell.position = hgeVector(values[i * 3], values[i * 3 + 1]);
        cell.first_state = static_cast<int>(values[i * 3 + 2]);
    }
    return true;
}
