// The pouring game on the word-game screen's "cell" picture (32 pixels square, opaque on its
// left half, hot spot at its corner), the field at (100, 100), frames of 1/16 s. Vessels of
// five, three and four units stand 64 pixels apart on the field's top row, each with its
// pouring picture below it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "minigames/click_games/beer_mix_game.h"
#include "template_cell_text.h"
#include "word_game_fixture.h"

inline const std::vector<int> kBeerCapacities = {5, 3, 4};

// The screen point of vessel i's opaque half.
inline float VesselX(int i) {
    return 100.0f + 64.0f * static_cast<float>(i) + 8.0f;
}
inline constexpr float kVesselY = 116.0f;

// clips: the first vessel's "int_vec_array" entries.
inline std::string Board(const std::string& levels, const std::string& targets, const std::string& clips = {}) {
    std::string cells;
    for (size_t i = 0; i < kBeerCapacities.size(); ++i) {
        const float x = 64.0f * static_cast<float>(i);
        const std::string links = i == 0 && !clips.empty() ? Links(clips) : std::string();
        cells += CellText(x, 0, links + Roles(CBeerMixGame::kVessel, static_cast<int>(i) + 1), {},
                          kBeerCapacities[i] + 1);
    }
    for (size_t i = 0; i < kBeerCapacities.size(); ++i) {
        cells += CellText(64.0f * static_cast<float>(i), 100,
                          Roles(CBeerMixGame::kPouringPicture, static_cast<int>(i) + 1), {}, 2);
    }
    return FieldWith(cells, "<words>" + levels + "</words><matrix_fill>" + targets + "</matrix_fill>");
}

// A click on vessel i at frame: the pointer comes over it first, so the vessel takes the
// hover before the press.
inline std::string ClickVessel(int frame, int i) {
    return std::to_string(frame - 8) + " move " + std::to_string(VesselX(i)) + " " + std::to_string(kVesselY) +
           "\n" + ClickAt(frame, VesselX(i), kVesselY);
}

class BeerMixTest : public WordGameTest {
protected:
    void TearDown() override {
        game_.reset();
        WordGameTest::TearDown();
    }
    CBeerMixGame& Start(const std::string& description) {
        Describe("TWordsDesc", description);
        record_.game_type = 59;
        game_ = std::make_unique<CBeerMixGame>();
        Own(*game_, {});
        EXPECT_TRUE(game_->LoadDescription(record_.path.c_str()));
        EXPECT_TRUE(game_->Init());
        return *game_;
    }
    [[nodiscard]] std::vector<int> Levels() const {
        std::vector<int> levels;
        for (const TSpriteStates* vessel : game_->m_vessels) {
            levels.push_back(vessel->current_state);
        }
        return levels;
    }
    // Takes the first vessel and pours it into the second, as the clicks would.
    void PourFirstIntoSecond() {
        game_->OnCellAction(0);
        game_->m_destination = game_->m_vessels[1];
        game_->m_pourState = CBeerMixGame::kLift;
    }
    // Plays frames until the given frame of the script has run.
    void PlayTo(int frame) {
        Play(*game_, frame - played_);
        played_ = frame;
    }

    std::unique_ptr<CBeerMixGame> game_;
    int played_ = 0;
};
