/*
 * Turns wheels on clicks, carries their pegs round with them and reports the game solved when the
 * pair groups have stayed together long enough. BuildLists sorts the cells into lists of pointers
 * on which the rest works. Each Update turns the wheels first, then places the pegs by the new
 * angles, and spins pegs last, since a spin depends on which pegs touch at their new places. Two
 * flags guard the clicks: m_wheelsSettled, renewed by TurnWheels, and m_inputOpen, which IsSolved
 * opens and closes.
 */
#include "minigames/dials_and_locks/wheel_game.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/engine/sprite.h"
#include "core/engine/vector.h"
#include "core/globals.h"
#include "engine/hge.h"
#include "services/media/sound_play.h"

namespace {

// RotateCellToTarget turns by a thousandth of its speed per second.
constexpr float kWheelSpeed = 4.0f * 1000.0f;
constexpr float kSpinSpeed = 2.05f * 1000.0f;
// Far enough that a spinning peg never arrives.
constexpr float kSpinTarget = 100000000.0f;
constexpr float kSettled = 0.001f;
constexpr float kTouchMargin = 8.0f;

float PegWidth(const TSpriteStates* peg) {
    return peg->state_sprites.empty() || peg->state_sprites.front() == nullptr ? 0.0f
                                                                               : peg->state_sprites.front()->GetWidth();
}

}  // namespace

CWheelGame::~CWheelGame() {
    StopSoundDesc(m_spinSound, false);
}

bool CWheelGame::Init() {
    CFieldMiniGame::Init();
    BuildLists();
    m_spinSound.name = m_wordsDesc.user_sound1;
    m_spinSound.loop = true;
    // The pegs take their places on the wheels at once.
    Update(1.0f);
    return true;
}

// The lists hold addresses of the cells themselves, by which OnCellAction recognises a clicked
// wheel, so they are good only while the cells stay where they are in memory. Clearing first lets
// them be built again without doubles.
void CWheelGame::BuildLists() {
    m_wheels.clear();
    m_pegs.clear();
    m_pairPegs.clear();
    m_records.clear();
    m_spinners.clear();
    static_cast<void>(CollectCellsByMutex(kWheel, &m_wheels));
    static_cast<void>(CollectCellsByMutex(kPeg, &m_pegs));
    std::ranges::copy_if(m_pegs, std::back_inserter(m_pairPegs),
                         [](const TSpriteStates* peg) { return peg->third_mutex < kPairGroups; });
    for (TSpriteStates* wheel : m_wheels) {
        WheelRecord& record = m_records.emplace_back();
        record.wheel = wheel;
        std::ranges::copy_if(m_pegs, std::back_inserter(record.pegs),
                             [wheel](const TSpriteStates* peg) { return peg->second_mutex == wheel->second_mutex; });
    }
    std::vector<TSpriteStates*> anchors;
    static_cast<void>(CollectCellsByMutex(kSpinAnchor, &anchors));
    for (const TSpriteStates* anchor : anchors) {
        // An anchor's peg must belong to a pair group as well, because SpinPegs takes its
        // direction from that group.
        std::ranges::copy_if(m_pegs, std::back_inserter(m_spinners), [anchor](const TSpriteStates* peg) {
            return peg->second_mutex == anchor->second_mutex && peg->third_mutex < kPairGroups;
        });
    }
}

void CWheelGame::AdvanceWheel(TSpriteStates* wheel) {
    const std::vector<float>& angles = wheel->angles_float;
    if (angles.empty()) {
        return;
    }
    ++wheel->current_angle_index;
    if (wheel->current_angle_index < 0 || static_cast<size_t>(wheel->current_angle_index) >= angles.size()) {
        wheel->current_angle_index = 0;
    }
    // The old target is compared, not the angle reached so far, so a second call before the wheel
    // moves builds on the first: a lone wheel at 0 with angles 0, 1 and 2 ends up aimed at 2.
    const float next = angles[static_cast<size_t>(wheel->current_angle_index)];
    // A wheel only turns forward: past the full turn it comes round to the listed angle.
    wheel->target_angle = next < wheel->target_angle ? kTwoPi + next : next;
}

void CWheelGame::OnCellAction(int index) {
    if (!m_wheelsSettled || !m_inputOpen || index < 0 || static_cast<size_t>(index) >= Cells().size()) {
        return;
    }
    const auto clicked = std::ranges::find(m_wheels, &Cells()[static_cast<size_t>(index)]);
    if (clicked == m_wheels.end()) {
        return;
    }
    AdvanceWheel(*clicked);
    // The next wheel round the list; a lone wheel is its own next and turns twice.
    const auto next = std::next(clicked) == m_wheels.end() ? m_wheels.begin() : std::next(clicked);
    AdvanceWheel(*next);
}

void CWheelGame::Update(float dt) {
    TurnWheels();
    for (WheelRecord& record : m_records) {
        CarryPegs(record);
    }
    CTemplateMiniGame::Update(dt);
    UpdateSpinSound(SpinPegs());
}

void CWheelGame::TurnWheels() {
    m_wheelsSettled = true;
    for (TSpriteStates* wheel : m_wheels) {
        if (RotateCellToTarget(wheel, kWheelSpeed, nullptr)) {
            m_wheelsSettled = false;
        }
    }
}

void CWheelGame::CarryPegs(WheelRecord& record) {
    const TSpriteStates* wheel = record.wheel;
    for (TSpriteStates* peg : record.pegs) {
        // The arm is taken afresh from the home positions and turned by the wheel's whole angle,
        // so rounding errors do not pile up from frame to frame.
        hgeVector arm = peg->home_position - wheel->home_position;
        peg->position = wheel->position + arm.Rotate(wheel->current_angle);
        // The flag still holds the last frame's answer, so pegs take over the wheel's final angle
        // in the frame it arrives. On a wheel at rest their angle is left alone, which lets
        // SpinPegs turn a partner there.
        if (!record.settled) {
            peg->current_angle = wheel->current_angle;
        }
    }
    record.settled = std::fabs(wheel->target_angle - wheel->current_angle) < kSettled;
}

bool CWheelGame::Touch(const TSpriteStates* a, const TSpriteStates* b) const {
    // With pictures 40 and 60 wide the positions must be less than 20 + 30 + 8 = 58 pixels apart.
    return (a->position - b->position).Length() < PegWidth(a) / 2.0f + PegWidth(b) / 2.0f + kTouchMargin;
}

TSpriteStates* CWheelGame::TouchingOther(const TSpriteStates* peg) {
    const auto found = std::ranges::find_if(m_pegs, [&](const TSpriteStates* other) {
        return other->second_mutex != peg->second_mutex && Touch(peg, other);
    });
    return found != m_pegs.end() ? *found : nullptr;
}

bool CWheelGame::SpinPegs() {
    bool spun = false;
    for (TSpriteStates* spinner : m_spinners) {
        // Only the first touching peg in list order counts. One of another group holds the spinner
        // still for this frame; one of the same group is driven along.
        TSpriteStates* partner = TouchingOther(spinner);
        if (partner != nullptr && partner->third_mutex != spinner->third_mutex) {
            continue;
        }
        const bool forward = spinner->third_mutex == 1 || spinner->third_mutex == 2;
        spinner->target_angle = forward ? kSpinTarget : -kSpinTarget;
        static_cast<void>(RotateCellToTarget(spinner, kSpinSpeed, nullptr));
        if (partner != nullptr) {
            // The partner turns the opposite way, as meshed gears do.
            partner->target_angle = -spinner->target_angle;
            static_cast<void>(RotateCellToTarget(partner, kSpinSpeed, nullptr));
        }
        spun = true;
    }
    return spun;
}

void CWheelGame::UpdateSpinSound(bool spun) {
    if (m_spinSoundPlaying && !spun) {
        StopSoundDesc(m_spinSound, false);
        m_spinSoundPlaying = false;
    } else if (!m_spinSoundPlaying && spun) {
        PlaySoundDesc(m_spinSound);
        m_spinSoundPlaying = true;
    }
}

bool CWheelGame::PairsTogether() const {
    for (size_t i = 0; i < m_pairPegs.size(); ++i) {
        for (size_t j = i + 1; j < m_pairPegs.size(); ++j) {
            const TSpriteStates* a = m_pairPegs[i];
            const TSpriteStates* b = m_pairPegs[j];
            // Three pegs 20 wide in a row, 25 pixels apart, fail: neighbours are within the limit
            // of 28, but the two ends are 50 apart. A group of one peg passes.
            if (a->third_mutex == b->third_mutex && !Touch(a, b)) {
                return false;
            }
        }
    }
    return true;
}

// Asking also moves the game on: while the pairs touch, each call takes a frame's time off the
// delay, so two calls in a frame would run it down twice as fast.
bool CWheelGame::IsSolved() {
    // PairsTogether finds nothing apart in an empty list, so without this test a game with no pair
    // pegs would count as solved.
    if (m_pairPegs.empty()) {
        return false;
    }
    // Pegs that met only in passing part again: the wheels are the player's once more.
    if (!PairsTogether()) {
        m_solveTimer = kSolveDelay;
        m_inputOpen = true;
        return false;
    }
    m_inputOpen = false;
    m_solveTimer -= g_hge->Timer_GetDelta();
    return m_solveTimer <= 0.0f;
}

void CWheelGame::RenderBackground() {
    CFieldMiniGame::RenderBackground();
    CTemplateMiniGame::RenderBackground();
}
