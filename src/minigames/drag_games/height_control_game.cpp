/*
 * Moves sliders up and down under the mouse until each is near its needed place. Update has two
 * modes, told apart by m_carrying: at rest it waits for a click or lets the sliders glide home,
 * and during a carry DragSlider moves the held one, keeps it in its range and passes the motion on
 * to the sliders linked to it. m_previousMouse takes the corrected pointer, so a put-back is not
 * read as motion.
 */
#include "minigames/drag_games/height_control_game.h"

#include <algorithm>

#include "core/globals.h"
#include "core/mouse.h"
#include "engine/hge.h"
#include "minigames/framework/pointer.h"
#include "services/media/approach.h"
#include "services/media/sound_play.h"

namespace {

constexpr float kSliderGlideSpeed = 0.2f;
constexpr float kStillBeforeSilence = 0.05f;
constexpr int kHeightLocked = 3;
constexpr int kHoverLook = 1;

float Distance(const TSpriteStates& cell) {
    return (cell.position - cell.need_position).Length();
}

}  // namespace

// Returns what was cut off, with its sign: for a range of 100 to 300, a slider at 320 is set to
// 300 and gives 20, one at 90 is set to 100 and gives -10.
float ClampSlider(TSpriteStates* slider) {
    const float wanted = slider->position.y;
    slider->position.y = std::max(slider->position.y, slider->min_height);
    slider->position.y = std::min(slider->position.y, slider->max_height);
    return wanted - slider->position.y;
}

CHeightControlGame::~CHeightControlGame() {
    StopSoundDesc(m_sliderSound, false);
}

bool CHeightControlGame::Init() {
    CStrangePuzzleGame::Init();
    m_sliderSound.name = m_wordsDesc.user_sound1;
    m_sliderSound.loop = true;
    CollectCellsByMutex(kSliderKind, &m_sliders);
    m_previousMouse = MousePosition();
    return true;
}

void CHeightControlGame::StopSounds() {
    StopSoundDesc(m_sliderSound, false);
    CStrangePuzzleGame::StopSounds();
}

float CHeightControlGame::SnapDistance() const {
    return m_wordsDesc.int_vec_array.empty() ? 0.0f : m_wordsDesc.int_vec_array.front().float_value;
}

bool CHeightControlGame::AllNear(float distance) const {
    return std::all_of(m_sliders.begin(), m_sliders.end(),
                       [distance](const TSpriteStates* slider) { return Distance(*slider) <= distance; });
}

void CHeightControlGame::Update(float dt) {
    const bool down = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    const bool click = down && !m_leftWasDown;
    hgeVector mouse = MousePosition();
    if (m_carrying == 0) {
        StopSoundDesc(m_sliderSound, false);
        BeforePick();
        // Once all are within the snap distance, clicks are no longer read and the sliders glide
        // the rest of the way. The test for an empty list is needed because AllNear is true for
        // one.
        if (!m_sliders.empty() && AllNear(SnapDistance())) {
            for (TSpriteStates* slider : m_sliders) {
                ApproachPoint(&slider->position, &slider->need_position, kSliderGlideSpeed);
            }
        } else if (click) {
            TakeSlider(mouse);
        }
    } else {
        mouse = DragSlider(mouse, down, dt);
    }
    CTemplateMiniGame::Update(dt);
    if (TSpriteStates* held = CarriedPiece()) {
        SetCellCursor(held);
    }
    m_leftWasDown = down;
    m_previousMouse = mouse;
}

void CHeightControlGame::TakeSlider(const hgeVector& mouse) {
    TSpriteStates* cell = PickCell(mouse, nullptr);
    if (cell == nullptr || cell->mutex != kSliderKind) {
        return;
    }
    if (cell->display_mode == kHeightLocked) {
        cell->display_mode = kHoverLook;
    }
    // The cell and the flag are set together: DragSlider uses m_selectedCell without a null test
    // whenever m_carrying is not 0.
    m_selectedCell = cell;
    m_carrying = 1;
    m_grabPoint = mouse;
}

hgeVector CHeightControlGame::DragSlider(const hgeVector& mouse, bool down, float dt) {
    TSpriteStates* slider = m_selectedCell;
    const float before = slider->position.y;
    slider->position.y += mouse.y - m_previousMouse.y;
    const float cut = ClampSlider(slider);
    // Measured after the clamp, so linked sliders move only as far as this one did. If the mouse
    // moves 30 and 10 are left in the range, delta is 10 and the pointer is put back by 20.
    const float delta = slider->position.y - before;
    if (delta != 0.0f) {
        PlaySoundDesc(m_sliderSound);
        m_stillTime = 0.0f;
    } else {
        m_stillTime += dt;
        if (m_stillTime > kStillBeforeSilence) {
            StopSoundDesc(m_sliderSound, false);
        }
    }
    MoveLinkedSliders(*slider, delta);
    if (!down) {
        EndCarry();
    }
    // The pointer stays on the slider's line: a clamp puts the mouse back by what it cut off,
    // and the cursor is drawn above the grab point however the mouse strays sideways.
    hgeVector pointer = mouse;
    if (cut != 0.0f) {
        pointer = {m_grabPoint.x, mouse.y - cut};
        PutPointer(pointer);
    }
    ShowPointerAt({m_grabPoint.x, pointer.y});
    return pointer;
}

void CHeightControlGame::MoveLinkedSliders(const TSpriteStates& slider, float delta) {
    // Each link names a slider by its "second_mutex" and says whether it moves the same way or the
    // opposite way. The links of a linked slider are not followed, so two sliders may name each
    // other without a loop. What its own clamp cuts off is dropped, and the held slider moves on
    // without it.
    for (const TUniVec& link : slider.int_vec_array) {
        const auto linked = std::find_if(m_sliders.begin(), m_sliders.end(), [&link](const TSpriteStates* other) {
            return other->second_mutex == link.int_value;
        });
        if (linked != m_sliders.end()) {
            (*linked)->position.y += link.bool_value ? delta : -delta;
            ClampSlider(*linked);
        }
    }
}

bool CHeightControlGame::IsSolved() {
    if (m_sliders.empty()) {
        return false;
    }
    return std::all_of(m_sliders.begin(), m_sliders.end(), [](const TSpriteStates* slider) {
        // Each slider has its own tolerance here, separate from the common snap distance that
        // starts the glide.
        return Distance(*slider) <= slider->min_length;
    });
}

void CHeightControlGame::RenderBackground() {
    CFieldMiniGame::RenderBackground();
    CTemplateMiniGame::RenderBackground();
    for (TSpriteStates& cell : Cells()) {
        RenderCellAlways(&cell);
    }
}
