/*
 * Each update runs one branch of a small state machine: idle waits for a fresh press, turning
 * converts mouse travel into angle, and settling glides to a whole step before going idle again.
 * The pressed ring stays in m_selectedCell for the whole turn, and a linked ring receives the
 * opposite of whatever it receives. IsSolved compares the rings with ring 0 and stores the answer
 * in m_solved, which stops the turning in Update. Description loading must come first, since it
 * gives the rings their starting angles.
 */
#include "minigames/dials_and_locks/magic_circles.h"

#include <algorithm>
#include <cmath>

#include "data/records/minigame_save.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "gui/mouse_input.h"
#include "minigames/save/mini_game_serialize.h"
#include "services/media/approach.h"
#include "services/media/particle_manager.h"
#include "services/media/sound_play.h"

namespace {

constexpr int kMaxAngles = 3600;
constexpr float kFullTurnNear = 0.01f;
// Mouse travel per radian grows with the distance from the centre by this factor.
constexpr float kDragRatio = 1.28f;
constexpr float kCircleSoundHold = 0.04f;
constexpr float kSolvedEffectTime = 2.0f;
// Settling runs on the angle in thousandths at this speed per second.
constexpr float kSettleScale = 1000.0f;
constexpr float kRingSettleSpeed = 1500.0f;
// Saved angles beyond this many radians come from no play.
constexpr float kMaxSavedAngle = 1000.0f;

// An angle a hair short of the full turn is the start of the next one.
void FoldFullTurn(float* angle) {
    // The distance is absolute, so an angle just past the full turn folds too: 6.28 and 6.29 both
    // become 0.
    if (std::fabs(CMagicCircles::kFullTurn - *angle) < kFullTurnNear) {
        *angle = 0.0f;
    }
}

bool SameAngle(float a, float b) {
    // The remainder drops whole turns, and the second test catches a pair on either side of zero:
    // 0.0005 and 6.2830 are 6.2825 apart, which is only about 0.0007 short of a full turn, so they
    // match.
    const double apart = std::fmod(std::fabs(static_cast<double>(a) - b), CMagicCircles::kFullTurn);
    return apart < CMagicCircles::kSameAngle || CMagicCircles::kFullTurn - apart < CMagicCircles::kSameAngle;
}

// The step on either side of the angle that is nearer (the upper one on a tie); the ring's
// target when the angle stands on a step already.
float NearestStep(const TSpriteStates& ring) {
    // The ring must have usable steps, or the walk below might not advance. With 8 angles the step
    // is 0.785; an angle of 1.0 lies between 0.785 and 1.571, is 0.215 from the lower one and
    // 0.571 from the upper, and gives 0.785.
    const float step = CMagicCircles::Step(ring);
    const float angle = ring.current_angle;
    float below = 0.0f;
    for (float above = 0.0f; above <= CMagicCircles::kFullTurn;) {
        above += step;
        // Both comparisons are strict, so an angle exactly on a step, zero included, matches no
        // interval and falls through to the target.
        if (above > angle && below < angle) {
            return std::fabs(angle - above) > std::fabs(angle - below) ? below : above;
        }
        below = above;
    }
    return ring.target_angle;
}

// One settling step toward the target; false once there (the angle then exactly the target).
bool SettleAngle(TSpriteStates* ring) {
    float scaled = ring->current_angle * kSettleScale;
    // The scaled speed comes to 1.5 radians per second. The scaled value is only a working copy,
    // so it has to be divided back after each step.
    const bool moving = ApproachValue(&scaled, ring->target_angle * kSettleScale, kRingSettleSpeed);
    ring->current_angle = moving ? scaled / kSettleScale : ring->target_angle;
    return moving;
}

template <class... Args>
void LogRing(const char* format, Args... args) {
    if (g_hge != nullptr) {
        g_hge->System_Log(format, args...);
    }
}

}  // namespace

CMagicCircles::~CMagicCircles() {
    // The turning sound loops, so destroying the game in the middle of a turn has to stop it.
    StopSoundDesc(m_turnSound, false);
}

bool CMagicCircles::Init() {
    CFindWords::Init();
    return true;
}

float CMagicCircles::Step(const TSpriteStates& ring) {
    // Callers check HasUsableSteps first, because zero angles would divide to infinity.
    return static_cast<float>(kFullTurn / ring.angles);
}

bool CMagicCircles::HasUsableSteps(const TSpriteStates& ring) {
    return ring.angles >= 1 && ring.angles <= kMaxAngles;
}

bool CMagicCircles::CanRotateCell(TSpriteStates* cell) {
    return cell != nullptr && HasUsableSteps(*cell);
}

TSpriteStates* CMagicCircles::LinkedRing(const TSpriteStates& ring) {
    // The "mutex" is used as an index into the cells, so it is range-checked before the lookup. A
    // ring naming itself counts as unlinked; otherwise its own turn would be added and subtracted
    // at once and it would stand still.
    if (!HasLinkedRing() || ring.mutex < 0 || static_cast<size_t>(ring.mutex) >= Cells().size()) {
        return nullptr;
    }
    TSpriteStates* linked = &Cells()[static_cast<size_t>(ring.mutex)];
    return linked != &ring ? linked : nullptr;
}

bool CMagicCircles::LoadDescription(const char* path) {
    if (!CTemplateMiniGame::LoadDescription(path)) {
        return false;
    }
    // The flag is set only after a successful load, so a failed one can be tried again and still
    // place the rings.
    if (!m_ringsPlaced) {
        m_ringsPlaced = true;
        PlaceRings();
    }
    return true;
}

void CMagicCircles::PlaceRings() {
    // May run on the location-load thread, where the log is the only outside call.
    for (size_t i = 0; i < Cells().size(); ++i) {
        TSpriteStates& ring = Cells()[i];
        if (!HasUsableSteps(ring)) {
            LogRing(
                "Magic circles: ring %zu has \"angles\" %d (1 to %d allowed); it does not turn and "
                "the solution leaves it out",
                i, ring.angles, kMaxAngles);
            continue;
        }
        if (HasLinkedRing() && i > 0 && LinkedRing(ring) == nullptr) {
            LogRing("Magic circles: ring %zu links to \"mutex\" %d, no other ring; it turns alone", i,
                    ring.mutex);
        }
        // "first_angle" counts steps: with 8 angles, 3 gives 2.356 radians, and 8 gives the full
        // turn, which is folded to 0. The target starts equal, so a click without a drag finds
        // nothing to settle.
        ring.current_angle = Step(ring) * static_cast<float>(ring.first_angle);
        FoldFullTurn(&ring.current_angle);
        ring.target_angle = ring.current_angle;
    }
}

void CMagicCircles::Update(float dt) {
    const int effect = m_wordsDesc.user_particle2_handle;
    m_effectTimer -= dt;
    if (m_effectTimer <= 0.0f && effect != -1) {
        g_particleManager.Stop(effect, false);
    }
    // Once solved, neither the turn states nor the template's update run; only the effect is kept
    // moving.
    if (m_solved) {
        if (effect != -1) {
            g_particleManager.Update(dt, effect);
        }
        return;
    }
    // The button and mouse are read once and stored after the switch, so the handlers compare this
    // update with the previous one. Storing them earlier would hide both new presses and mouse
    // travel.
    const bool down = LeftButtonDown();
    const hgeVector mouse = MousePosition();
    switch (m_turnState) {
        case kIdle:
            StartTurn(down, mouse);
            break;
        case kTurning:
            FollowMouse(down, mouse, dt);
            break;
        case kSettling:
            Settle();
            break;
        default:
            break;
    }
    m_previousMouse = mouse;
    CTemplateMiniGame::Update(dt);
    m_buttonWasDown = down;
}

void CMagicCircles::StartTurn(bool down, const hgeVector& mouse) {
    StopSoundDesc(m_turnSound, false);
    // Only the change from up to down starts a turn; a button held while the pointer slides onto a
    // ring does nothing.
    if (!down || m_buttonWasDown) {
        return;
    }
    TSpriteStates* ring = PickCell(mouse, nullptr);
    if (ring == nullptr || !CanRotateCell(ring)) {
        m_selectedCell = nullptr;
        return;
    }
    m_selectedCell = ring;
    m_turnState = kTurning;
    m_turnSound.name = ring->user_sound1;
    m_turnSound.loop = true;
    PlaySoundDesc(m_turnSound);
}

void CMagicCircles::FollowMouse(bool down, const hgeVector& mouse, float dt) {
    // Turning comes before the release check, so travel made in the releasing update still counts
    // toward the snap.
    TurnByMouse(mouse);
    if ((m_previousMouse - mouse).Length() > 0.0f) {
        PlaySoundDesc(m_turnSound);
        m_soundHold = kCircleSoundHold;
    } else {
        // A short rest does not cut the sound: at 60 updates per second the 0.04 seconds run out
        // on the third update without movement.
        m_soundHold -= dt;
        if (m_soundHold <= 0.0f) {
            StopSoundDesc(m_turnSound, false);
        }
    }
    if (down) {
        return;
    }
    // With LinkedRotation true this call has already switched to settling. Otherwise it returns
    // without effect, and the turn ends here with the ring where it was left.
    SyncLinkedRing();
    if (!LinkedRotation()) {
        if (m_selectedCell != nullptr) {
            m_selectedCell->target_angle = m_selectedCell->current_angle;
        }
        EndTurn();
    }
}

void CMagicCircles::TurnByMouse(const hgeVector& mouse) {
    TSpriteStates* ring = m_selectedCell;
    // This points from the new position back to the old one, which decides the signs below. Zero
    // travel must return early because the vector is divided by its length.
    const hgeVector d = m_previousMouse - mouse;
    const float moved = d.Length();
    if (ring == nullptr || LookPicture(*ring, 0) == nullptr || moved == 0.0f) {
        return;
    }
    const hgeVector centre = m_puzzleDesc.field_data.position + ring->position;
    // Right on the centre both parts below are left out, so the infinite w is never used.
    const float w = moved / ((centre - mouse).Length() * kDragRatio);
    const hgeVector u = d / moved;
    TSpriteStates* linked = LinkedRing(*ring);
    float total = 0.0f;
    const auto turn = [&](float increment) {
        ring->current_angle += increment;
        if (linked != nullptr) {
            linked->current_angle -= increment;
        }
        total += increment;
    };
    // With the mouse 100 pixels below the centre after moving 10 pixels left, w is 10 / 128 =
    // 0.078 and the ring gains 0.078, the second part being zero. On a diagonal, a drag straight
    // toward or away from the centre makes the two parts cancel.
    if (centre.y != mouse.y) {
        turn(centre.y < mouse.y ? w * u.x : -w * u.x);
    }
    if (centre.x != mouse.x) {
        turn(centre.x < mouse.x ? -w * u.y : w * u.y);
    }
    // The pressed ring is brought back by one turn and the linked ring is shifted the other way,
    // so the sum of their angles is kept. The linked angle may therefore leave the range of one
    // turn.
    float wrap = 0.0f;
    if (ring->current_angle > kFullTurn) {
        wrap = -static_cast<float>(kFullTurn);
    } else if (ring->current_angle < 0.0f) {
        wrap = static_cast<float>(kFullTurn);
    }
    ring->current_angle = static_cast<float>(ring->current_angle + static_cast<double>(wrap));
    if (linked != nullptr) {
        linked->current_angle = static_cast<float>(linked->current_angle - static_cast<double>(wrap));
    }
    ring->target_angle = ring->current_angle;
    // The reported total leaves out the wrap, so crossing zero does not look like a whole turn.
    OnRotated(total);
}

void CMagicCircles::SyncLinkedRing() {
    TSpriteStates* ring = m_selectedCell;
    if (!LinkedRotation() || ring == nullptr) {
        return;
    }
    if (HasUsableSteps(*ring)) {
        ring->target_angle = NearestStep(*ring);
    }
    // Only a linked ring is given the opposite turn: an unlinked one never settles toward it,
    // and a later click on it without a drag would send it to that stale target.
    if (TSpriteStates* linked = LinkedRing(*ring)) {
        // The linked ring moves by the opposite of the snap: if the ring goes from 1.0 to 0.785, a
        // linked ring at 2.0 is sent to 2.215.
        linked->target_angle = linked->current_angle - (ring->target_angle - ring->current_angle);
    }
    m_turnState = kSettling;
}

void CMagicCircles::Settle() {
    TSpriteStates* ring = m_selectedCell;
    if (ring == nullptr) {
        EndTurn();
        return;
    }
    TSpriteStates* linked = LinkedRing(*ring);
    bool moving = SettleAngle(ring);
    if (linked != nullptr) {
        // The call stands before the || so that the linked ring moves even while the first is
        // still moving.
        moving = SettleAngle(linked) || moving;
    }
    if (moving) {
        return;
    }
    for (TSpriteStates* settled : {ring, linked}) {
        if (settled != nullptr) {
            // The target is folded along with the angle. Left at 6.283 with the angle at 0, it
            // would be returned by NearestStep on a click without a drag and send the ring round a
            // full turn.
            FoldFullTurn(&settled->current_angle);
            settled->target_angle = settled->current_angle;
        }
    }
    EndTurn();
}

void CMagicCircles::EndTurn() {
    m_selectedCell = nullptr;
    m_turnState = kIdle;
    StopSoundDesc(m_turnSound, false);
}

float CMagicCircles::SolutionAngle(size_t index) {
    const TSpriteStates& ring = Cells()[index];
    const float step = Step(ring);
    float angle = Cells().front().current_angle;
    // Folding after each step keeps the sum within the turn: from 4.712 with 4 angles and a delta
    // of 2, it reaches 6.283, folds to 0 and ends at 1.571. A zero or negative delta gives ring
    // 0's own angle.
    for (int n = 0; n < ring.need_delta_first_angle; ++n) {
        angle += step;
        FoldFullTurn(&angle);
    }
    return angle;
}

bool CMagicCircles::RingsSolved() {
    // Ring 0 is the reference, so only relative positions count, and a game with fewer than two
    // rings is solved.
    for (size_t i = 1; i < Cells().size(); ++i) {
        if (HasUsableSteps(Cells()[i]) && !SameAngle(SolutionAngle(i), Cells()[i].current_angle)) {
            return false;
        }
    }
    return true;
}

bool CMagicCircles::IsSolved() {
    m_solved = RingsSolved();
    const int effect = m_wordsDesc.user_particle2_handle;
    // The query also starts the effect. The IsPlaying test keeps repeated calls from restarting it
    // and its two seconds, which Update counts down.
    if (m_solved && effect != -1 && !g_particleManager.IsPlaying(effect)) {
        g_particleManager.Start(effect);
        m_effectTimer = kSolvedEffectTime;
    }
    return m_solved;
}

void CMagicCircles::SyncRings() {
    if (IsSolved()) {
        return;
    }
    // Ring 0 stays put and each solution depends on it alone, so the order of the others does not
    // matter.
    for (size_t i = 1; i < Cells().size(); ++i) {
        if (HasUsableSteps(Cells()[i])) {
            Cells()[i].current_angle = SolutionAngle(i);
        }
    }
}

void CMagicCircles::RenderBackground() {
    CFieldMiniGame::RenderBackground();
    // The template draws the cover ("over_back_image") over the rings; a second draw here
    // would darken the cover's see-through parts.
    CTemplateMiniGame::RenderBackground();
    RenderFieldEffect(m_wordsDesc.user_particle2_handle, true);
}

std::string CMagicCircles::Serialize() {
    TSerializeFloatArray record;
    for (const TSpriteStates& cell : Cells()) {
        record.float_array.push_back(cell.current_angle);
    }
    return WriteSaveRecordWith(record, WriteSerializeFloatArray);
}

bool CMagicCircles::Deserialize(const std::string& text) {
    TSerializeFloatArray record;
    if (!ReadSaveRecordWith(text, &record, ReadSerializeFloatArray)) {
        return false;
    }
    // A text with fewer angles leaves the remaining rings as they are, and surplus angles are
    // ignored. Every angle used is checked before the first is written, so a refused text changes
    // nothing.
    const size_t count = std::min(Cells().size(), record.float_array.size());
    for (size_t i = 0; i < count; ++i) {
        if (!SavedFloatFits(record.float_array[i], kMaxSavedAngle)) {
            LogRefusedSave("a ring's angle is out of range", std::to_string(i).c_str());
            return false;
        }
    }
    for (size_t i = 0; i < count; ++i) {
        Cells()[i].current_angle = Cells()[i].target_angle = record.float_array[i];
    }
    return true;
}
