/*
 * Drives a chain of imprint matches as a fixed sequence inside Update: turned knobs shift the
 * loose imprint, the frame limits it, a match starts a fade, and the end of the fade moves the
 * stage on. m_save.state is the shared cursor that picks which pair of cells each step works on,
 * and it is also what the save record stores. m_matched carries the result of one update's
 * CheckStage into the next update's ShowStageCells and CrossFade, so those two must run before
 * CheckStage recomputes it.
 */
#include "minigames/dials_and_locks/imprints_game.h"

#include <algorithm>

#include "game/globals.h"
#include "minigames/save/mini_game_serialize.h"
#include "services/media/approach.h"

namespace {

// A full fade from 255 to 0 takes 255 / 700, about 0.36 seconds.
constexpr float kImprintFadeSpeed = 700.0f;  // alpha per second
constexpr float kImprintOpaque = 255.0f;
constexpr float kKnobTravel = 5.0f;  // pixels per radian
constexpr float kImprintMaxSavedAngle = 1000.0f;
constexpr int kLampDark = 0;
constexpr int kLampLit = 1;
constexpr int kLampDone = 2;

bool IsImprint(const TSpriteStates& cell) {
    return cell.mutex >= 0 && cell.mutex < CImPrintsGame::kStages;
}

}  // namespace

// Searches the cells afresh on each call, and the first cell found for each half wins. Either half
// stays null when the stage lacks it, so callers check before use.
CImPrintsGame::Pair CImPrintsGame::StagePair(int stage) {
    Pair pair;
    for (TSpriteStates& cell : Cells()) {
        // The IsImprint test matters for stage 10, which is asked for as the stage after 9: lamps
        // carry mutex 10 too and would otherwise be taken for a pair.
        if (cell.mutex != stage || !IsImprint(cell)) {
            continue;
        }
        TSpriteStates** slot = cell.second_mutex == 0 ? &pair.target : &pair.loose;
        if (*slot == nullptr) {
            *slot = &cell;
        }
    }
    return pair;
}

bool CImPrintsGame::InPair(const TSpriteStates* cell, int stage) {
    const Pair pair = StagePair(stage);
    // The null test comes first because a missing half is null as well, and a null cell would then
    // compare equal to it.
    return cell != nullptr && (cell == pair.target || cell == pair.loose);
}

bool CImPrintsGame::CanRotateCell(TSpriteStates* cell) {
    return cell != nullptr && cell->mutex == kKnob;
}

// Half a radian moves the imprint 2.5 pixels, and a negative turn moves it back. No limit is
// applied here; HoldInFrame does that during Update.
void CImPrintsGame::OnRotated(float increment) {
    TSpriteStates* loose = StagePair(Stage()).loose;
    if (m_selectedCell == nullptr || loose == nullptr) {
        return;
    }
    float& along = m_selectedCell->second_mutex == 0 ? loose->position.x : loose->position.y;
    along += kKnobTravel * increment;
}

// The imprint is held in the frame before CheckStage measures its distance, and the lamps come
// last so that they show a stage advanced in this same update.
void CImPrintsGame::Update(float dt) {
    CMagicCircles::Update(dt);
    ShowStageCells();
    HoldInFrame(StagePair(Stage()).loose);
    CrossFade();
    m_fieldSolved = CheckStage();
    LightLamps();
}

void CImPrintsGame::ShowStageCells() {
    const int stage = Stage();
    for (TSpriteStates& cell : Cells()) {
        // While a match fades, the next stage's cells are enabled too, because CrossFade is
        // already bringing them in.
        cell.input_enabled = cell.mutex == stage || cell.mutex == kKnob || cell.mutex == kLamp ||
                             (m_matched && cell.mutex == stage + 1);
    }
}

void CImPrintsGame::HoldInFrame(TSpriteStates* loose) {
    TSpriteStates* frame = nullptr;
    if (loose == nullptr || !FindCellByMutex(kFrame, &frame)) {
        return;
    }
    // Read the other way round, the cover test gives how far the imprint sticks out; the
    // pictures shown count, not the cells' hit masks.
    hgeVector overshoot;
    static_cast<void>(KeepPictureCover(frame, loose, &overshoot));
    // An overshoot of (4, 0) puts the imprint 4 pixels further left, back at the frame's edge.
    loose->position -= overshoot;
}

// Lowers m_fadeAlpha towards 0 and gives the next stage's pair the remainder: at 200 the current
// pair has alpha 200 and the next one 55. On the last stage the next pair is empty and only the
// old one fades.
void CImPrintsGame::CrossFade() {
    // Set before the early return so that CheckStage cannot take a fade that has not run for a
    // finished one.
    m_fading = true;
    if (m_turnState != kCrossFading || !m_matched) {
        return;
    }
    const float gone = 0.0f;
    m_fading = ApproachValueSnap(&m_fadeAlpha, &gone, kImprintFadeSpeed);
    for (const auto& [stage, alpha] :
         {std::pair{Stage(), m_fadeAlpha}, std::pair{Stage() + 1, kImprintOpaque - m_fadeAlpha}}) {
        const Pair pair = StagePair(stage);
        for (TSpriteStates* cell : {pair.target, pair.loose}) {
            if (cell != nullptr) {
                cell->alpha = alpha;
            }
        }
    }
}

// Finds the match, starts its fade once, and on a later update, when CrossFade has cleared
// m_fading, steps to the next stage. The step itself still returns false; after stage 9 the
// following call finds no target left and reports the game solved.
bool CImPrintsGame::CheckStage() {
    m_matched = false;
    const int stage = Stage();
    // Takes the first suitable target in cell order, not the lowest stage, so each stage's target
    // must be listed ahead of the targets of later stages.
    const auto next = std::find_if(Cells().begin(), Cells().end(), [stage](const TSpriteStates& cell) {
        return cell.mutex < kStages && cell.mutex >= stage && cell.second_mutex == 0;
    });
    if (next == Cells().end()) {
        return true;
    }
    const Pair pair = StagePair(stage);
    if (next->mutex != stage || pair.loose == nullptr ||
        (next->position - pair.loose->position).Length() >= kMatchDistance) {
        return false;
    }
    m_matched = true;
    // A match is found again on each update of the fade; without this test the alpha would go back
    // to 255 every time and the fade would never end.
    if (m_turnState != kCrossFading) {
        m_turnState = kCrossFading;
        m_fadeAlpha = kImprintOpaque;
        m_fading = true;
    }
    if (m_fading) {
        return false;
    }
    // The target found is the stage's own, so both cells of the pair exist here.
    next->input_enabled = pair.loose->input_enabled = false;
    m_matched = false;
    ++m_save.state;
    m_turnState = kIdle;
    return false;
}

// At stage 3 the lamps of stages 0 to 2 are done, lamp 3 is lit and the rest are dark. At stage 10
// lamps 0 to 9 are all done.
void CImPrintsGame::LightLamps() {
    for (TSpriteStates& cell : Cells()) {
        if (cell.mutex == kLamp) {
            cell.current_state = cell.second_mutex < Stage()    ? kLampDone
                                 : cell.second_mutex == Stage() ? kLampLit
                                                                : kLampDark;
        }
    }
}

// The cells' own alpha counts only during a match and only for the two pairs being faded;
// everything else follows the window's alpha.
int CImPrintsGame::CellAlpha(TSpriteStates* cell) {
    if (m_matched && (InPair(cell, Stage()) || InPair(cell, Stage() + 1))) {
        return static_cast<int>(cell->alpha);
    }
    return static_cast<int>(g_subGameWindowAlpha);
}

// Writes three parallel arrays in cell order, so index i means the same cell in each. They are
// cleared first because m_save lives on between saves and would otherwise grow.
std::string CImPrintsGame::Serialize() {
    m_save.rotates.float_array.clear();
    m_save.positions.hge_vec_array.clear();
    m_save.states.int_array.clear();
    for (const TSpriteStates& cell : Cells()) {
        m_save.rotates.float_array.push_back(cell.rotate);
        m_save.positions.hge_vec_array.push_back(cell.position);
        m_save.states.int_array.push_back(cell.current_state);
    }
    return WriteSaveRecordWith(m_save, WriteSerializeImPrints);
}

// Checks the whole record before writing anything, so a refused text leaves the stage and the
// cells as they were.
bool CImPrintsGame::Deserialize(const std::string& text) {
    TSerializeImPrints record;
    if (!ReadSaveRecordWith(text, &record, ReadSerializeImPrints)) {
        return false;
    }
    // A stage below the first has no imprint to move and would never end; one past the last
    // is the finished game, taken as the stage after the last (the next stage is counted from
    // it, so the largest int would overflow).
    if (record.state < 0) {
        LogRefusedSave("the stage is below the first", std::to_string(record.state).c_str());
        return false;
    }
    // Arrays of unequal length are read only as far as the shortest: with 12 cells and 9 saved
    // positions, cells 9 to 11 keep their present values.
    const size_t count = std::min({Cells().size(), record.rotates.float_array.size(),
                                   record.positions.hge_vec_array.size(), record.states.int_array.size()});
    for (size_t i = 0; i < count; ++i) {
        // A state index the cell has no picture for is kept: the cell shows its first.
        const hgeVector& place = record.positions.hge_vec_array[i];
        if (!SavedFloatFits(place.x, kMaxSavedCoordinate) || !SavedFloatFits(place.y, kMaxSavedCoordinate) ||
            !SavedFloatFits(record.rotates.float_array[i], kImprintMaxSavedAngle)) {
            LogRefusedSave("a cell's value is out of range", std::to_string(i).c_str());
            return false;
        }
    }
    m_save.state = std::min(record.state, kStages);
    for (size_t i = 0; i < count; ++i) {
        TSpriteStates& cell = Cells()[i];
        cell.position = record.positions.hge_vec_array[i];
        cell.rotate = record.rotates.float_array[i];
        cell.current_state = record.states.int_array[i];
    }
    return true;
}
