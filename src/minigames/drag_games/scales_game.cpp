/*
 * Runs a balance puzzle: each update derives a target tilt from the weights lying on the pans,
 * swings the beam toward it, moves the pans along and then handles the mouse. A resting weight
 * keeps its level-beam place in position, and PanOffset turns that into the drawn place for
 * picking, dropping and drawing alike. The weight in hand instead holds its real place and stays
 * out of the load until DropWeight snaps it to a pan or sends it home. Init has to fill the cell
 * lists and find the pivot before Update can do this work.
 */
#include "minigames/drag_games/scales_game.h"

#include <algorithm>
#include <cmath>

#include "core/engine/font.h"
#include "core/globals.h"
#include "core/profile_settings.h"
#include "data/records/minigame_save.h"
#include "engine/hge.h"
#include "minigames/save/mini_game_serialize.h"
#include "services/media/approach.h"
#include "services/media/sound_manager.h"

namespace {

enum ScalesRole { kWeight = 1, kBeamPart = 2, kLeftPanCell = 3, kRightPanCell = 4, kLeftCounterCell = 1011, kRightCounterCell = 1012 };

// DropWeight copies a pan spot exactly, so a tiny tolerance is enough to recognise it again.
constexpr float kOnPan = 0.1f;
constexpr float kDropReach = 90.0f;
constexpr float kBaseKick = 200.0f;   // milliradians per second
// A swing as wide as the maximum tilt starts at 200 + 800 = 1000, one from limit to limit at 200 +
// 1600 = 1800.
constexpr float kSwingKick = 800.0f;  // more for a full swing
constexpr float kKickEasing = 400.0f;
// In percentage points of the left share, not in units of mass.
constexpr float kBalanced = 0.01f;
constexpr float kRestartStep = 0.1f;
constexpr char kDropSound[] = "weight_stay";

}  // namespace

// Rotating the arm's end and taking away its level place leaves only the displacement. An arm of
// 100 tilted by 0.1 radians gives about (-0.5, 10), so the pans also draw slightly inward as they
// rise or sink.
hgeVector CScalesGame::PanOffset() const {
    hgeVector arm(m_armLength, 0.0f);
    arm.Rotate(m_beamAngle);
    return arm - hgeVector(m_armLength, 0.0f);
}

// Compares the stored place with the two pan spots in int_vec_array, so the beam's tilt has no
// influence on the answer. Both entries are needed; a cell with fewer counts as off the pans.
int CScalesGame::WhichPan(const TSpriteStates* cell) const {
    if (cell == nullptr || cell->int_vec_array.size() < 2) {
        return 0;
    }
    if ((cell->position - cell->int_vec_array[0].vec_value).Length() < kOnPan) {
        return 1;
    }
    return (cell->position - cell->int_vec_array[1].vec_value).Length() < kOnPan ? 2 : 0;
}

float CScalesGame::LeftSharePercent(float* leftSum, float* rightSum) const {
    float sums[3] = {0.0f, 0.0f, 0.0f};
    for (const TSpriteStates* weight : m_weights) {
        if (weight != m_carriedWeight && !weight->int_vec_array.empty()) {
            // The pan number is the index: slot 0 gathers the weights lying off the pans and never
            // enters the total.
            sums[WhichPan(weight)] += weight->int_vec_array[0].float_value;
        }
    }
    const float total = sums[1] + sums[2];
    // Empty pans count as balanced, which brings the beam level and avoids a division by zero.
    if (total == 0.0f) {
        return 50.0f;
    }
    *leftSum = sums[1];
    *rightSum = sums[2];
    return sums[1] / total * 100.0f;
}

bool CScalesGame::Init() {
    CFindWords::Init();
    // The field game's set-up once more, after the word game's has changed the HUD.
    CFieldMiniGame::Init();
    static_cast<void>(CollectCellsByMutex(kWeight, &m_weights));
    static_cast<void>(CollectCellsByMutex(kBeamPart, &m_beamParts));
    static_cast<void>(FindCellByMutex(kLeftPanCell, &m_leftPan));
    static_cast<void>(FindCellByMutex(kRightPanCell, &m_rightPan));
    static_cast<void>(FindCellByMutex(kLeftCounterCell, &m_leftCounter));
    static_cast<void>(FindCellByMutex(kRightCounterCell, &m_rightCounter));
    if (!m_wordsDesc.int_vec_array.empty()) {
        m_armLength = m_wordsDesc.int_vec_array[0].float_value;
        m_maxTilt = m_wordsDesc.int_vec_array[0].float_value2;
    }
    // Update does nothing of its own without a pivot: the beam stays still and no weight can be
    // picked.
    const auto pivot = std::find_if(m_beamParts.begin(), m_beamParts.end(),
                                    [](const TSpriteStates* part) { return part->second_mutex == 1; });
    m_pivot = pivot != m_beamParts.end() ? *pivot : nullptr;
    return true;
}

bool CScalesGame::Activate(TLocationState* record, bool /*flag*/) {
    return ActivateWithoutResult(record);
}

void CScalesGame::Update(float dt) {
    CTemplateMiniGame::Update(dt);
    if (m_pivot == nullptr) {
        return;
    }
    const bool pressed = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    const hgeVector mouse = MousePosition();
    const hgeVector delta = mouse - m_previousMouse;
    // The swing comes first so that the pans, the hit test and a drop in this update all work with
    // the same tilt.
    SwingBeam();
    const hgeVector offset = PanOffset();
    if (m_leftPan != nullptr) {
        m_leftPan->position = m_leftPan->home_position - offset;
    }
    if (m_rightPan != nullptr) {
        m_rightPan->position = m_rightPan->home_position + offset;
    }
    for (TSpriteStates* part : m_beamParts) {
        part->current_angle = m_beamAngle;
    }
    switch (m_dragState) {
        case kIdle:
            HoverOrPick(mouse, offset, pressed);
            break;
        case kCarrying:
            Carry(delta, pressed);
            break;
        // kPutDown ends here, so the update after a drop only returns to idle and picks nothing.
        default:
            m_dragState = kIdle;
            break;
    }
    m_previousMouse = mouse;
    m_buttonWasDown = pressed;
}

float CScalesGame::TargetAngle() const {
    float left = 0.0f;
    float right = 0.0f;
    // With 30 on the left and 10 on the right the share is 75, giving (100 - 150) / 100 = -0.5 of
    // the maximum. A load on the right alone gives the full positive tilt, which moves the right
    // pan toward larger y.
    return m_maxTilt * (100.0f - 2.0f * LeftSharePercent(&left, &right)) / 100.0f;
}

void CScalesGame::SwingBeam() {
    m_targetAngle = TargetAngle();
    // The farther the beam has to go, the harder it starts.
    const float kick = (m_maxTilt != 0.0f ? kSwingKick * std::fabs(m_beamAngle - m_targetAngle) / m_maxTilt : 0.0f) +
                       kBaseKick;
    // No usable angles were restored, so the beam jumps to its target and the approach below finds
    // nothing left to cover.
    if (!m_weights.empty() && m_settleAtOnce) {
        m_beamAngle = m_targetAngle;
        m_settleAtOnce = false;
    }
    float milli = m_beamAngle * 1000.0f;
    const bool arrived = !ApproachValue(&milli, m_targetAngle * 1000.0f, m_beamSpeed);
    m_beamAngle = milli / 1000.0f;
    if (arrived) {
        // The exact target is stored because IsSolved compares the two angles for equality, and
        // the trip through milliradians may leave a rounding error.
        m_beamAngle = m_targetAngle;
        m_beamSpeed = 0.0f;
        m_beamMoving = false;
        return;
    }
    if (!m_beamMoving) {
        // The kick is given once, as a swing starts; giving it on each update would undo the
        // easing below. With a limit of 0.4, going from 0.1 to 0.3 starts at 800 * 0.2 / 0.4 + 200
        // = 600.
        m_beamSpeed = kick;
    }
    ApproachValue(&m_beamSpeed, kBaseKick, kKickEasing);
    m_beamMoving = true;
}

hgeVector CScalesGame::DrawnPlace(const TSpriteStates* weight, const hgeVector& offset) const {
    switch (WhichPan(weight)) {
        case 1:
            return weight->position - offset;
        case 2:
            return weight->position + offset;
        default:
            return weight->position;
    }
}

void CScalesGame::HoverOrPick(const hgeVector& mouse, const hgeVector& offset, bool pressed) {
    m_hoveredWeight = nullptr;
    for (TSpriteStates* weight : m_weights) {
        // A weight with this flag set is fixed: it can be neither hovered nor picked, though it
        // still counts in the load.
        if (!weight->int_vec_array.empty() && weight->int_vec_array[0].bool_value) {
            continue;
        }
        // The weight is drawn displaced by the offset, so the mouse is moved back by it.
        const hgeVector test = mouse + (weight->position - DrawnPlace(weight, offset));
        // The first hit wins. RenderBackground walks the list backwards, so within one drawing
        // pass the earlier weight is also the one on top.
        if (HitTestCell(weight, nullptr, &test, false)) {
            m_hoveredWeight = weight;
            break;
        }
    }
    if (m_hoveredWeight == nullptr) {
        return;
    }
    SetCellCursor(m_hoveredWeight);
    // Only a fresh press picks; sliding onto a weight with the button already held does not.
    if (pressed && !m_buttonWasDown) {
        // Taking a weight changes the load, so the next swing has to start with a new kick.
        m_beamMoving = false;
        m_carriedWeight = m_hoveredWeight;
        // From here on position is the real place, as the carried weight is drawn without the
        // offset. Otherwise a weight taken from a tilted pan would jump by that offset.
        m_carriedWeight->position = DrawnPlace(m_carriedWeight, offset);
        m_hoveredWeight = nullptr;
        m_dragState = kCarrying;
    }
}

void CScalesGame::Carry(const hgeVector& delta, bool pressed) {
    if (m_carriedWeight == nullptr) {
        m_dragState = kIdle;
        return;
    }
    SetCellCursor(m_carriedWeight);
    m_carriedWeight->position += delta;
    if (!pressed && m_buttonWasDown) {
        // DropWeight works on m_carriedWeight, so the pointer is cleared only afterwards. The
        // weight joins the load again at the next swing.
        DropWeight();
        g_soundManager.PlaySoundByName(kDropSound, false, SoundVolume(), 0);
        m_dragState = kPutDown;
        m_carriedWeight = nullptr;
    }
}

void CScalesGame::DropWeight() {
    TSpriteStates* weight = m_carriedWeight;
    if (weight == nullptr || weight->int_vec_array.empty()) {
        return;
    }
    const hgeVector offset = PanOffset();
    const std::vector<TUniVec>& spots = weight->int_vec_array;
    // The reach is measured to the spot as drawn, but the level spot is stored. With a left spot
    // at (200, 300) and an offset of (0, 20), a drop at (250, 280) is 50 away and is stored as
    // (200, 300). The left pan is tried first and wins if both are in reach.
    if ((weight->position - (spots[0].vec_value - offset)).Length() < kDropReach) {
        weight->position = spots[0].vec_value;
    } else if (spots.size() > 1 && (weight->position - (spots[1].vec_value + offset)).Length() < kDropReach) {
        weight->position = spots[1].vec_value;
    } else {
        weight->position = weight->home_position;
    }
}

bool CScalesGame::IsSolved() {
    // The load as it is now: a weight put down after this frame's swing must not find the
    // beam resting at the old balance's tilt and call that solved.
    if (m_weights.empty() || m_beamAngle != TargetAngle()) {
        return false;
    }
    // Equal sides are not enough: empty pans also give a share of 50, so every weight must lie on
    // a pan.
    if (std::any_of(m_weights.begin(), m_weights.end(), [this](const TSpriteStates* w) { return WhichPan(w) == 0; })) {
        return false;
    }
    float left = 0.0f;
    float right = 0.0f;
    return std::fabs(LeftSharePercent(&left, &right) - 50.0f) <= kBalanced;
}

// RenderCellAlways draws from the cell's own fields, so they are changed for the call and put
// back. Leaving the drawn place in position would make WhichPan lose the weight.
void CScalesGame::RenderWeightAt(TSpriteStates* weight, const hgeVector& place, bool highlight) {
    const hgeVector stored = weight->position;
    const bool lit = weight->highlight;
    weight->position = place;
    weight->highlight = highlight;
    RenderCellAlways(weight);
    weight->position = stored;
    weight->highlight = lit;
}

void CScalesGame::RenderCounter(TSpriteStates* counter, float sum) {
    if (counter == nullptr || counter->font_handle == nullptr) {
        return;
    }
    // The fraction is cut off, not rounded: 12.9 shows as 12.
    const std::wstring text = std::to_wstring(static_cast<int>(sum));
    counter->font_handle->Render(counter->position.x, counter->position.y, HGETEXT_LEFT, text.c_str());
}

void CScalesGame::RenderBackground() {
    CFieldMiniGame::RenderBackground();
    if (m_weights.empty()) {
        return;
    }
    const hgeVector offset = PanOffset();
    // Weights on the pans are drawn before the template's pass and so lie behind what it draws;
    // the loose ones follow after it.
    for (auto weight = m_weights.rbegin(); weight != m_weights.rend(); ++weight) {
        if (*weight != m_carriedWeight && WhichPan(*weight) != 0) {
            RenderWeightAt(*weight, DrawnPlace(*weight, offset), (*weight)->highlight);
        }
    }
    CTemplateMiniGame::RenderBackground();
    // The zeros matter: with no mass on the pans LeftSharePercent leaves them untouched and both
    // counters show 0.
    float left = 0.0f;
    float right = 0.0f;
    static_cast<void>(LeftSharePercent(&left, &right));
    RenderCounter(m_leftCounter, left);
    RenderCounter(m_rightCounter, right);
    for (auto weight = m_weights.rbegin(); weight != m_weights.rend(); ++weight) {
        if (*weight != m_carriedWeight && WhichPan(*weight) == 0) {
            RenderCellAlways(*weight);
        }
    }
    // Drawn a second time, highlighted, so that it stands above its neighbours; the carried weight
    // still goes over it.
    if (m_hoveredWeight != nullptr) {
        RenderWeightAt(m_hoveredWeight, DrawnPlace(m_hoveredWeight, offset), true);
    }
    if (m_carriedWeight != nullptr) {
        RenderWeightAt(m_carriedWeight, m_carriedWeight->position, true);
    }
}

void CScalesGame::Restart() {
    m_dragState = kIdle;
    m_carriedWeight = nullptr;
    for (TSpriteStates* weight : m_weights) {
        weight->position = weight->home_position;
    }
    // One update runs at once, so the beam reacts to the emptied pans and the hovered weight is
    // looked up anew.
    Update(kRestartStep);
}

std::string CScalesGame::Serialize() {
    TSerializeHgeVectorArray record;
    // Positions are matched by index on reading, so the order of the cells is part of the save
    // format.
    for (const TSpriteStates& cell : Cells()) {
        record.hge_vec_array.push_back(cell.position);
    }
    record.float_val = {m_beamAngle, m_targetAngle};
    return WriteSaveRecordWith(record, WriteSerializeHgeVectorArray);
}

bool CScalesGame::Deserialize(const std::string& text) {
    // Whatever cannot be restored, the beam shows its tilt from the first update.
    m_settleAtOnce = true;
    TSerializeHgeVectorArray record;
    if (!ReadSaveRecordWith(text, &record, ReadSerializeHgeVectorArray)) {
        return false;
    }
    // A save with more or fewer cells than the field restores the part both have in common.
    const size_t count = std::min(Cells().size(), record.hge_vec_array.size());
    for (size_t j = 0; j < count; ++j) {
        const hgeVector& place = record.hge_vec_array[j];
        if (!SavedFloatFits(place.x, kMaxSavedCoordinate) || !SavedFloatFits(place.y, kMaxSavedCoordinate)) {
            LogRefusedSave("a cell's position is off the field", std::to_string(j).c_str());
            return false;
        }
    }
    const std::vector<float>& angles = record.float_val;
    // This has to come before the clamping, since std::clamp lets a NaN through.
    if (std::any_of(angles.begin(), angles.end(), [](float a) { return !std::isfinite(a); })) {
        LogRefusedSave("an angle is not a number", "float_val");
        return false;
    }
    // Positions are written only after all checks have passed, so a refused save leaves the cells
    // as they were.
    for (size_t j = 0; j < count; ++j) {
        Cells()[j].position = record.hge_vec_array[j];
    }
    if (angles.size() >= 2) {
        // The beam never tilts beyond the description's limit.
        const float limit = m_wordsDesc.int_vec_array.empty() ? 0.0f : std::fabs(m_wordsDesc.int_vec_array[0].float_value2);
        // With a limit of 0.4 a saved 0.7 becomes 0.4. The limit is made positive because
        // std::clamp needs its lower bound not to exceed the upper.
        m_beamAngle = std::clamp(angles[0], -limit, limit);
        m_targetAngle = std::clamp(angles[1], -limit, limit);
        // The beam goes on from its saved tilt; the next swing works out the target again from the
        // restored load.
        m_settleAtOnce = false;
    }
    return true;
}
