/*
 * Clicks only move an element's target angle; the update of each frame turns the elements towards
 * their targets, tests the groups and stores the verdict that the solved query hands on. Init
 * gathers the elements, the signals and the symmetric elements as pointers to cells, so these hold
 * only while the cell list stays in place. Saving bypasses those pointers and works on the cell
 * list by position.
 */
#include "minigames/press_games/medical_puzzle_game.h"

#include <algorithm>
#include <cmath>

#include "data/records/minigame_save.h"
#include "minigames/framework/turns.h"
#include "minigames/save/mini_game_serialize.h"
#include "services/media/approach.h"

namespace {

constexpr float kRightWithin = 0.05f;
// Four quarter turns added in floats may land a hair below a full turn.
constexpr float kWrapSlack = 0.0001f;
// Angles turn in thousandths of a radian, 8 radians per second.
constexpr float kAngleScale = 1000.0f;
// At this speed a quarter turn, about 1571 thousandths, takes roughly 0.2 seconds.
constexpr float kMedicalTurnSpeed = 8000.0f;
constexpr int kGroupCount = 3;
constexpr int kGroupStep = 1000;  // the groups are 1000, 2000 and 3000
// The order matters: ShowGroup finds indicators in the first three slots and lamps in the last
// three.
constexpr int kSignalKinds[] = {10, 11, 12, 20, 21, 22};
// Saved angles beyond this many radians come from no play.
constexpr float kMedicalMaxSavedAngle = 1000.0f;

bool InGroup(const TSpriteStates& element, int group) {
    const int id = (group + 1) * kGroupStep;
    return element.second_mutex == id || element.third_mutex == id;
}

bool Near(float a, float b) {
    return std::fabs(a - b) < kRightWithin;
}

}  // namespace

bool CMedicalPuzzleGame::Init() {
    CPressButtonsGame::Init();
    static_cast<void>(CollectCellsByMutex(kElement, &m_elements));
    // A signal that is not found leaves its slot unfilled, and ShowGroup skips null slots.
    for (size_t i = 0; i < m_signals.size(); ++i) {
        static_cast<void>(FindCellByMutex(kSignalKinds[i], &m_signals[i]));
    }
    const std::vector<std::string>& symmetric = m_wordsDesc.user_data_string_array1;
    m_symmetric.clear();
    for (const TSpriteStates* element : m_elements) {
        // The test for an empty list must come first, since front() on an empty vector is
        // undefined.
        if (!element->States.empty() &&
            std::find(symmetric.begin(), symmetric.end(), element->States.front()) != symmetric.end()) {
            m_symmetric.push_back(element);
        }
    }
    return true;
}

bool CMedicalPuzzleGame::IsSymmetric(const TSpriteStates* cell) const {
    return std::find(m_symmetric.begin(), m_symmetric.end(), cell) != m_symmetric.end();
}

// Angles are compared as plain numbers, without wrapping; this works because Update brings a full
// turn back to 0. The half turn is tried both ways: with a need of 0 an element at 3.14 matches by
// subtracting, with a need of 3.14 one at 0 matches by adding.
bool CMedicalPuzzleGame::AngleRight(const TSpriteStates& element) const {
    const float angle = element.current_angle;
    const float need = element.need_rotate;
    if (Near(angle, need)) {
        return true;
    }
    return IsSymmetric(&element) && (Near(angle + kHalfTurn, need) || Near(angle - kHalfTurn, need));
}

// Clicks add up: two quick ones put the target half a turn ahead, and Update covers it in one
// movement. The press game's input list is not touched.
void CMedicalPuzzleGame::OnCellAction(int index) {
    if (index >= 0 && static_cast<size_t>(index) < Cells().size()) {
        Cells()[static_cast<size_t>(index)].target_angle += kQuarterTurn;
    }
}

void CMedicalPuzzleGame::Update(float dt) {
    CPressButtonsGame::Update(dt);
    for (TSpriteStates* element : m_elements) {
        float scaled = element->current_angle * kAngleScale;
        const bool turning = ApproachValue(&scaled, element->target_angle * kAngleScale, kMedicalTurnSpeed);
        // On arrival the exact target is taken, so scaling up and down leaves no rounding error
        // behind.
        element->current_angle = turning ? scaled / kAngleScale : element->target_angle;
        if (element->current_angle >= kFullTurn - kWrapSlack) {
            // Both angles are reset together; with the current angle alone at 0, the element would
            // set off on another full turn.
            element->current_angle = element->target_angle = 0.0f;
        }
    }
    m_solved = TestGroups();
}

bool CMedicalPuzzleGame::TestGroups() {
    // Without this, no element could clear a flag and an empty game would count as solved.
    if (m_elements.empty()) {
        return false;
    }
    bool right[kGroupCount] = {true, true, true};
    for (const TSpriteStates* element : m_elements) {
        if (std::none_of(std::begin(right), std::end(right), [](bool flag) { return flag; })) {
            break;
        }
        // A negative need means that the element may stand at any angle.
        if (element->need_rotate < 0.0f || AngleRight(*element)) {
            continue;
        }
        // A wrong element clears each group it belongs to: with 1000 and 3000 as its mutexes, the
        // flags become false, true, false. A group without elements stays right.
        for (int group = 0; group < kGroupCount; ++group) {
            right[group] = right[group] && !InGroup(*element, group);
        }
    }
    for (int group = 0; group < kGroupCount; ++group) {
        ShowGroup(group, right[group]);
    }
    return std::all_of(std::begin(right), std::end(right), [](bool flag) { return flag; });
}

void CMedicalPuzzleGame::ShowGroup(int group, bool right) {
    // Indicators 10, 11, 12 show groups 3000, 2000, 1000; lamps 20, 21, 22 groups 1000, 2000, 3000.
    TSpriteStates* indicator = m_signals[static_cast<size_t>(kGroupCount - 1 - group)];
    TSpriteStates* lamp = m_signals[static_cast<size_t>(kGroupCount + group)];
    const int state = right ? 1 : 0;
    if (indicator != nullptr) {
        indicator->current_state = state;
    }
    if (lamp != nullptr) {
        // This runs every frame, so the sound is tied to the change from 0 to 1; otherwise it
        // would start again each frame while the group is right.
        if (lamp->current_state == 0 && state == 1) {
            PlayCellSound(lamp->user_sound1);
        }
        lamp->current_state = state;
    }
}

// The field's flag follows the last update's verdict both ways, so turning an element away
// withdraws it.
bool CMedicalPuzzleGame::IsSolved() {
    m_fieldSolved = m_solved;
    return m_solved;
}

std::string CMedicalPuzzleGame::Serialize() {
    TSerializeMedicalGame record;
    for (const TSpriteStates& cell : Cells()) {
        record.rotates1.float_array.push_back(cell.current_angle);
        record.rotates2.float_array.push_back(cell.target_angle);
    }
    return WriteSaveRecord(record);
}

bool CMedicalPuzzleGame::Deserialize(const std::string& text) {
    TSerializeMedicalGame record;
    if (!ReadSaveRecord(text, &record)) {
        return false;
    }
    const std::vector<float>& angles = record.rotates1.float_array;
    const std::vector<float>& targets = record.rotates2.float_array;
    // The shortest list sets the count, so a save with fewer entries leaves the remaining cells as
    // they are.
    const size_t count = std::min({Cells().size(), angles.size(), targets.size()});
    // All angles are checked before the first one is written, so a refused save changes no cell.
    for (size_t j = 0; j < count; ++j) {
        if (!SavedFloatFits(angles[j], kMedicalMaxSavedAngle) || !SavedFloatFits(targets[j], kMedicalMaxSavedAngle)) {
            LogRefusedSave("a cell's angle is out of range", std::to_string(j).c_str());
            return false;
        }
    }
    for (size_t j = 0; j < count; ++j) {
        Cells()[j].current_angle = angles[j];
        Cells()[j].target_angle = targets[j];
    }
    return true;
}
