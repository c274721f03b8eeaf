// The rotating-elements game (game type 54): a click turns an element ("mutex" 25) a
// quarter turn. Each element belongs to group 1000, 2000 or 3000 (or two of them) by its
// "second_mutex" and "third_mutex"; a group is right when all its elements stand at their
// "need_rotate" (half a turn off also counts for the symmetric elements, those whose first
// picture is listed in "user_data_string_array1"). Each group shows on an indicator and a
// lamp; the game is solved when all three groups are right.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "minigames/press_games/press_buttons_game.h"

class CMedicalPuzzleGame : public CPressButtonsGame {
public:
    static constexpr int kElement = 25;

    bool Init() override;
    void Update(float dt) override;
    void OnCellAction(int index) override;
    [[nodiscard]] bool IsSolved() override;
    // Every cell's angle and target angle, in cell order.
    [[nodiscard]] std::string Serialize() override;
    bool Deserialize(const std::string& text) override;
    [[nodiscard]] bool IsCellActive(TSpriteStates* cell) override { return cell->mutex == kElement; }
    [[nodiscard]] bool ActOnPress() override { return true; }

    [[nodiscard]] bool IsSymmetric(const TSpriteStates* cell) const;
    // Whether the element stands right: within 0.05 of its "need_rotate".
    [[nodiscard]] bool AngleRight(const TSpriteStates& element) const;

    std::vector<TSpriteStates*> m_elements;
    // The indicators (mutex 10, 11, 12) and the lamps (20, 21, 22); null where missing.
    std::array<TSpriteStates*, 6> m_signals{};
    bool m_solved = false;

private:
    // Each group's flag, stored on its indicator and lamp; true when all three are right.
    [[nodiscard]] bool TestGroups();
    void ShowGroup(int group, bool right);

    std::vector<const TSpriteStates*> m_symmetric;
};
