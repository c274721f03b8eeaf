/*
 * Swaps two pieces by clicks, as a small state machine that Update steps once a frame: Choose
 * picks the first piece, Exchange the second, and Glide runs until both have arrived. A swap
 * exchanges the "position" of the pieces at once, while "work_position" follows frame by frame.
 */
#include "minigames/drag_games/collect_right_game.h"

#include <utility>

#include "core/globals.h"
#include "engine/hge.h"
#include "services/media/approach.h"

namespace {

enum SwapState { kNothingChosen = 0, kChosen = 1, kGliding = 2 };

// In units of 333 pixels a second.
constexpr float kGlideSpeed = 1.0f;

}  // namespace

bool CCollectRightGame::Init() {
    CStrangePuzzleGame::Init();
    return true;
}

void CCollectRightGame::Update(float dt) {
    CTemplateMiniGame::Update(dt);
    const bool left = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    const hgeVector mouse = MousePosition();
    // Only the frame in which the button goes down counts. If a held button were read instead, one
    // click would choose a piece and cancel it again in the next frame.
    const bool pressed = left && !m_previousLeft;
    if (m_swapState == kNothingChosen && pressed) {
        Choose(mouse);
    } else if (m_swapState == kChosen && pressed) {
        Exchange(mouse);
    } else if (m_swapState == kGliding) {
        Glide();
    }
    m_previousLeft = left;
}

// The places are exchanged as the swap begins: read alone, they would end the game on the
// solving swap's first frame, and its window would close before the pieces got there.
bool CCollectRightGame::IsSolved() {
    return m_swapState != kGliding && CStrangePuzzleGame::IsSolved();
}

void CCollectRightGame::Choose(const hgeVector& mouse) {
    TSpriteStates* first = PickCell(mouse, nullptr);
    if (first != nullptr) {
        m_selectedCell = first;
        m_lastPressPoint = mouse;
        m_swapState = kChosen;
    }
}

void CCollectRightGame::Exchange(const hgeVector& mouse) {
    TSpriteStates* second = PickCell(mouse, nullptr);
    if (second != nullptr && second != m_selectedCell && m_selectedCell != nullptr) {
        m_swapA = m_selectedCell;
        m_swapB = second;
        std::swap(m_swapA->position, m_swapB->position);
        m_swapState = kGliding;
    } else {
        m_swapState = kNothingChosen;
    }
    m_selectedCell = nullptr;
}

void CCollectRightGame::Glide() {
    if (m_swapA == nullptr || m_swapB == nullptr) {
        m_swapState = kNothingChosen;
        return;
    }
    // Both steps are taken before the test. Joined in one condition, the second piece would wait
    // until the first had arrived.
    const bool aMoving = ApproachPoint(&m_swapA->work_position, &m_swapA->position, kGlideSpeed);
    const bool bMoving = ApproachPoint(&m_swapB->work_position, &m_swapB->position, kGlideSpeed);
    if (!aMoving && !bMoving) {
        m_swapA = m_swapB = nullptr;
        m_swapState = kNothingChosen;
    }
}
