// The save texts the template games share: the cells' positions and the cells' state
// indices, and the choice among the records by the game's entry in the save table.
#include <algorithm>
#include <string>

#include "data/records/game_desc.h"
#include "data/records/minigame_save.h"
#include "minigames/framework/template_mini_game.h"
#include "minigames/save/mini_game_serialize.h"
#include "scenes/location_state.h"

int CTemplateMiniGame::GameType() const {
    // Without an owner the type is -1, which the table does not list, so such a game uses the word
    // search's record.
    return m_owner != nullptr ? m_owner->game_type : -1;
}

std::string CTemplateMiniGame::Serialize() {
    switch (SaveRecordOf(GameType())) {
        case SaveRecord::kCellPositions:
            return SerializeTemplateState();
        case SaveRecord::kCellStates:
            return SerializeCellStates();
        case SaveRecord::kNoneKept:
        case SaveRecord::kNoneFresh:
            return {};
        case SaveRecord::kWords:
            break;
    }
    return CFindWords::Serialize();
}

// Has to choose by the same table as Serialize, or a game would be handed a record of another
// shape. The two kinds without a text differ only here: kNoneKept reports success and kNoneFresh
// failure, and neither looks at the text.
bool CTemplateMiniGame::Deserialize(const std::string& text) {
    switch (SaveRecordOf(GameType())) {
        case SaveRecord::kCellPositions:
            return DeserializeTemplateState(text);
        case SaveRecord::kCellStates:
            return DeserializeCellStates(text);
        case SaveRecord::kNoneKept:
            return true;
        case SaveRecord::kNoneFresh:
            return false;
        case SaveRecord::kWords:
            break;
    }
    return CFindWords::Deserialize(text);
}

// Positions are stored in list order without any id, so a save fits only while the description
// keeps its cells in the same order.
std::string CTemplateMiniGame::SerializeTemplateState() {
    TSerializeHgeVectorArray record;
    for (const TSpriteStates& cell : Cells()) {
        record.hge_vec_array.push_back(cell.position);
    }
    return WriteSaveRecordWith(record, WriteSerializeHgeVectorArray);
}

bool CTemplateMiniGame::DeserializeTemplateState(const std::string& text) {
    TSerializeHgeVectorArray record;
    if (!ReadSaveRecordWith(text, &record, ReadSerializeHgeVectorArray)) {
        return false;
    }
    // Lists of different length are matched from the front: with 10 cells and 8 saved positions,
    // the last two cells stay where they are. Surplus saved positions are neither checked nor
    // used.
    const size_t count = std::min(Cells().size(), record.hge_vec_array.size());
    // Every position is checked before the first one is applied, so a refusal at a later cell does
    // not leave the field half restored.
    for (size_t j = 0; j < count; ++j) {
        const hgeVector& place = record.hge_vec_array[j];
        if (!SavedFloatFits(place.x, kMaxSavedCoordinate) || !SavedFloatFits(place.y, kMaxSavedCoordinate)) {
            LogRefusedSave("a cell's position is off the field", std::to_string(j).c_str());
            return false;
        }
    }
    for (size_t j = 0; j < count; ++j) {
        // Both fields are set together, as an instant ring turn does, so that they agree after a
        // restore.
        Cells()[j].position = Cells()[j].work_position = record.hge_vec_array[j];
    }
    return true;
}

std::string CTemplateMiniGame::SerializeCellStates() {
    TSerializeIntArray record;
    for (const TSpriteStates& cell : Cells()) {
        record.int_array.push_back(cell.current_state);
    }
    return WriteSaveRecordWith(record, WriteSerializeIntArray);
}

// Only the form of the text can fail here; the state values themselves are applied without a range
// check.
bool CTemplateMiniGame::DeserializeCellStates(const std::string& text) {
    TSerializeIntArray record;
    if (!ReadSaveRecordWith(text, &record, ReadSerializeIntArray)) {
        return false;
    }
    ApplyCellStates(record.int_array);
    return true;
}

// An index a cell has no picture for is kept, not refused: the cell shows its first picture
// (drawing it puts the index back to 0) and the safe's turn wraps it.
void CTemplateMiniGame::ApplyCellStates(const std::vector<int>& states) {
    // The shorter list sets the limit: cells beyond the saved states keep their current state, and
    // surplus states are dropped.
    const size_t count = std::min(Cells().size(), states.size());
    for (size_t j = 0; j < count; ++j) {
        Cells()[j].current_state = states[j];
    }
}
