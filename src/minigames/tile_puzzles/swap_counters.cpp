/*
 * Exchanges two clicked pieces by moving their positions, while their entries in Cells() keep
 * their order. OnCellAction records the first click in m_first and the second in m_second, then
 * raises m_swapping. From then on Update runs Glide each frame until both pieces have arrived, and
 * Glide resets the three fields for the next pair. RenderBackground keeps the two particle trails
 * on the moving pieces, and Serialize puts a running swap at its end so that a save holds plain
 * positions.
 */
#include "minigames/tile_puzzles/swap_counters.h"

#include "core/globals.h"
#include "data/records/minigame_save.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "minigames/save/mini_game_serialize.h"
#include "services/media/approach.h"
#include "services/media/particle_manager.h"

namespace {

constexpr int kCounterIdle = 0;
constexpr int kCounterLocked = 3;

}  // namespace

CSwapCounters::~CSwapCounters() {
    for (int& trail : m_trails) {
        g_particleManager.ReleaseEmitter(trail);
    }
}

bool CSwapCounters::Init() {
    CStrangePuzzleGame::Init();
    for (int& trail : m_trails) {
        // An emitter is made only where the slot still holds -1, so a repeated Init does not
        // replace one that exists.
        if (trail == -1 && !m_wordsDesc.user_particle2.empty()) {
            trail = g_particleManager.CreateEmitter(m_wordsDesc.user_particle2.c_str(), nullptr, nullptr);
        }
    }
    return true;
}

// An index of -1 or past the end gives nullptr, so "no piece selected" and "no such piece" take
// the same branch in the callers.
TSpriteStates* CSwapCounters::CellAt(int index) {
    return index >= 0 && static_cast<size_t>(index) < Cells().size() ? &Cells()[static_cast<size_t>(index)] : nullptr;
}

void CSwapCounters::PlaceTrail(int trail, const TSpriteStates& piece, bool jump) {
    const hgeVector at = m_puzzleDesc.field_data.position + piece.position + m_wordsDesc.user_particle_fx_delta;
    const float point[] = {at.x, at.y};
    g_particleManager.MoveTo(m_trails[trail], point, jump);
}

void CSwapCounters::OnCellAction(int index) {
    TSpriteStates* piece = CellAt(index);
    // Clicks during a glide are dropped, since m_placeA and m_placeB serve one swap at a time.
    if (m_swapping != 0 || piece == nullptr) {
        return;
    }
    // Shown selected: the locked look fades in as any change of look does.
    SetPressState(piece, kCounterLocked);
    TSpriteStates* first = CellAt(m_first);
    if (first == nullptr) {
        m_first = index;
        return;
    }
    // Both places are copied before anything moves, as the pieces' own positions change during the
    // glide. With the first at (10, 20) and the second at (110, 20), the first heads for (110, 20)
    // and the second for (10, 20).
    m_placeA = first->position;
    m_placeB = piece->position;
    m_second = index;
    m_swapping = 1;
    for (int trail : m_trails) {
        g_particleManager.Start(trail);
    }
    PlaceTrail(0, *first, true);
    PlaceTrail(1, *piece, true);
}

void CSwapCounters::Update(float dt) {
    CTemplateMiniGame::Update(dt);
    for (int trail : m_trails) {
        g_particleManager.Update(dt, trail);
    }
    if (m_fieldSolved) {
        ShowSolved();
        return;
    }
    if (m_swapping != 0) {
        Glide();
        return;
    }
    TSpriteStates* selected = CellAt(m_first);
    // Pressing the button on the selected piece drops the selection. This is not reached during a
    // swap, which returns above, so Glide keeps its m_first.
    if (selected != nullptr && g_hge->Input_GetKeyState(HGEK_LBUTTON) && CellIndexUnderMouse() == m_first) {
        SetPressState(selected, kCounterIdle);
        m_first = -1;
    }
}

// Every piece locked, shown at once: the window closes as the board is solved, and a piece
// left mid-fade stayed washed out among solid ones while it closed.
void CSwapCounters::ShowSolved() {
    for (TSpriteStates& cell : Cells()) {
        cell.display_mode = cell.previous_display_mode = kCounterLocked;
        cell.alpha = cell.target_alpha;
    }
}

void CSwapCounters::Glide() {
    TSpriteStates* first = CellAt(m_first);
    TSpriteStates* second = CellAt(m_second);
    if (first == nullptr || second == nullptr) {
        // Without both pieces the swap cannot end by arrival; clearing the flag lets OnCellAction
        // take clicks again.
        m_swapping = 0;
        return;
    }
    const float speed = m_wordsDesc.coeff_swap;
    // Each result goes into its own variable before the test. Calling both inside the || would
    // skip the second piece's step whenever the first was still moving.
    const bool firstMoving = ApproachPoint(&first->position, &m_placeB, speed);
    const bool secondMoving = ApproachPoint(&second->position, &m_placeA, speed);
    if (firstMoving || secondMoving) {
        return;
    }
    SetPressState(first, kCounterIdle);
    SetPressState(second, kCounterIdle);
    m_swapping = 0;
    m_first = m_second = -1;
    for (int trail : m_trails) {
        g_particleManager.Stop(trail, false);
    }
}

void CSwapCounters::RenderBackground() {
    CStrangePuzzleGame::RenderBackground();
    const TSpriteStates* first = CellAt(m_first);
    const TSpriteStates* second = CellAt(m_second);
    // The trails follow the pieces only during a swap, but they are rendered on every call.
    if (m_swapping != 0 && first != nullptr && second != nullptr) {
        PlaceTrail(0, *first, false);
        PlaceTrail(1, *second, false);
    }
    const int alpha = static_cast<int>(g_subGameWindowAlpha);
    for (int trail : m_trails) {
        g_particleManager.Render(trail, &alpha, false, nullptr, nullptr);
    }
}

std::string CSwapCounters::Serialize() {
    TSpriteStates* first = CellAt(m_first);
    TSpriteStates* second = CellAt(m_second);
    if (m_swapping != 0 && first != nullptr && second != nullptr) {
        // This moves the live pieces, not copies. If cell 0 is gliding from A to B and cell 2 from
        // B to A, the save lists B for cell 0 and A for cell 2.
        first->position = m_placeB;
        second->position = m_placeA;
    }
    TSerializeHgeVectorArray record;
    for (const TSpriteStates& cell : Cells()) {
        record.hge_vec_array.push_back(cell.position);
    }
    return WriteSaveRecordWith(record, WriteSerializeHgeVectorArray);
}

bool CSwapCounters::Deserialize(const std::string& text) {
    return DeserializeTemplateState(text);
}
