/*
 * Turns code wheels by animated rolls. A button press queues one Roll per linked wheel and sets
 * m_busy; Update then advances the rolls until none has steps left, which clears them, stops the
 * looping sound and lets buttons work again. Drawing reads the same rolls to show a wheel between
 * two symbols, while current_state changes only when a whole step is complete.
 */
#include "minigames/dials_and_locks/lock_code_game.h"

#include <algorithm>
#include <cstdlib>

#include "core/engine/sprite.h"
#include "minigames/framework/field_mini_game.h"
#include "services/media/approach.h"
#include "services/media/sound_play.h"
#include "services/media/sprite_drawing.h"

namespace {

enum CodeRole { kCodeButton = 1, kCodeWheel = 2 };

// One step is a progress from 0 to 100, which also serves as a percentage of the picture's height
// when drawing.
constexpr float kStepUnits = 100.0f;
constexpr float kRollSpeed = 5.0f * 100.0f;
constexpr float kMinRollSpeed = 30.0f;

int StateCount(const TSpriteStates& wheel) {
    // At least 1, so that the remainder in StateAfterStep never divides by zero.
    return std::max(1, static_cast<int>(wheel.States.size()));
}

// The state one step of the given sign leads to: positive steps count down, wrapping.
int StateAfterStep(const TSpriteStates& wheel, int sign) {
    const int count = StateCount(wheel);
    // Adding count before the second remainder fixes negative results: with 10 states, a positive
    // step from 0 gives -1, then 9; a negative step from 9 gives 0.
    return ((wheel.current_state - sign) % count + count) % count;
}

// Zero would count as negative, so callers skip rolls without steps first.
int Sign(int steps) {
    return steps > 0 ? 1 : -1;
}

hgeSprite* StateSprite(const TSpriteStates& wheel, int state) {
    return state >= 0 && static_cast<size_t>(state) < wheel.state_sprites.size()
               ? wheel.state_sprites[static_cast<size_t>(state)]
               : nullptr;
}

// Draws the band [from, from + share) of the sprite's height (shares of 100) at the point,
// then gives the sprite its rectangle back.
void DrawBand(hgeSprite* sprite, const hgeVector& at, float from, float share) {
    if (sprite == nullptr || share <= 0.0f) {
        return;
    }
    float tx = 0.0f;
    float ty = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    sprite->GetTextureRect(&tx, &ty, &w, &h);
    // For a height of 80, from 25 and share 75 select the rows from 20 to 80.
    sprite->SetTextureRect(tx, ty + h * from / 100.0f, w, h * share / 100.0f);
    const uint32_t colour = SceneDrawColour();
    DrawSpriteAt(sprite, at, 0.0f, 1.0f, 1.0f, &colour);
    sprite->SetTextureRect(tx, ty, w, h);
}

}  // namespace

CLockCodeGame::~CLockCodeGame() {
    // The roll sound loops, so it would play on if the game were closed in the middle of a roll.
    StopRollSound();
}

bool CLockCodeGame::Init() {
    CFindWords::Init();
    static_cast<void>(CollectCellsByMutex(kCodeWheel, &m_wheels));
    for (TSpriteStates* wheel : m_wheels) {
        wheel->current_state = wheel->first_state;
    }
    return true;
}

bool CLockCodeGame::IsCellActive(TSpriteStates* cell) {
    return cell != nullptr && cell->mutex == kCodeButton;
}

// Presses during a roll are ignored. A button without links still sets m_busy and starts the
// sound; the next StepRolls finds nothing running and ends both.
void CLockCodeGame::OnCellAction(int index) {
    if (m_busy || index < 0 || static_cast<size_t>(index) >= Cells().size()) {
        return;
    }
    for (const TUniVec& link : Cells()[static_cast<size_t>(index)].int_vec_array) {
        // The fraction is cut off, so 2.9 means two steps.
        const int steps = static_cast<int>(link.float_value);
        for (TSpriteStates* wheel : m_wheels) {
            if (wheel->second_mutex == link.int_value) {
                // The total holds one step more than will be rolled, matching the sum in
                // StepRolls: three steps give 400.
                m_rolls.push_back({steps, wheel, 0.0f, kStepUnits + static_cast<float>(std::abs(100 * steps))});
            }
        }
    }
    if (!m_rollSoundPlaying) {
        m_rollSoundPlaying = true;
        m_rollSound.loop = true;
        m_rollSound.name = m_wordsDesc.user_sound1;
        PlaySoundDesc(m_rollSound);
    }
    m_busy = true;
}

void CLockCodeGame::Update(float dt) {
    CTemplateMiniGame::Update(dt);
    if (m_busy) {
        StepRolls();
    }
}

void CLockCodeGame::StepRolls() {
    bool running = false;
    for (Roll& roll : m_rolls) {
        if (roll.steps == 0) {
            continue;
        }
        const float left = static_cast<float>(std::abs(100 * roll.steps)) + kStepUnits - roll.progress;
        // The roll slows as it nears its end. With three steps it starts at 500 * 400 / 400 + 30 =
        // 530 and ends near 500 * 100 / 400 + 30 = 155.
        const float speed = kRollSpeed * left / roll.total + kMinRollSpeed;
        const bool arrived = !ApproachValue(&roll.progress, kStepUnits, speed);
        if (arrived) {
            const int sign = Sign(roll.steps);
            roll.steps -= sign;
            // At full progress the next symbol fills the wheel; making it the current one and
            // resetting progress together leaves the picture unchanged.
            roll.wheel->current_state = StateAfterStep(*roll.wheel, sign);
            roll.progress = 0.0f;
        }
        running = running || !arrived || roll.steps != 0;
    }
    if (!running) {
        // A wheel that finishes early keeps its roll with zero steps until all are done, so the
        // list is cleared only here, outside the loop over it.
        m_rolls.clear();
        m_busy = false;
        StopRollSound();
    }
}

void CLockCodeGame::StopRollSound() {
    m_rollSoundPlaying = false;
    StopSoundDesc(m_rollSound, false);
}

// A step cut off midway is lost: the wheel keeps the state of its last completed step.
void CLockCodeGame::Restart() {
    m_busy = false;
    m_rolls.clear();
    StopRollSound();
}

// Wheels pass through other states while rolling, so a match counts only at rest.
bool CLockCodeGame::IsSolved() {
    if (m_busy || m_wheels.empty()) {
        return false;
    }
    return std::ranges::all_of(m_wheels,
                               [](const TSpriteStates* wheel) { return wheel->current_state == wheel->need_state; });
}

void CLockCodeGame::RenderBackground() {
    CFieldMiniGame::RenderBackground();
    CTemplateMiniGame::RenderBackground();
    for (TSpriteStates* wheel : m_wheels) {
        const auto roll = std::ranges::find(m_rolls, wheel, &Roll::wheel);
        if (roll == m_rolls.end()) {
            RenderCell(wheel, false);
        } else {
            RenderRollingWheel(wheel, *roll);
        }
    }
}

// The symbol of the current state glides out by the progress while the next one glides in:
// down for positive steps, up for negative ones.
void CLockCodeGame::RenderRollingWheel(TSpriteStates* wheel, const Roll& roll) {
    if (roll.steps == 0) {
        RenderCell(wheel, false);
        return;
    }
    hgeSprite* current = StateSprite(*wheel, wheel->current_state);
    hgeSprite* next = StateSprite(*wheel, StateAfterStep(*wheel, Sign(roll.steps)));
    hgeVector at;
    GetCellDrawPosition(wheel, &at, false);
    const float p = roll.progress;
    const float rest = kStepUnits - p;
    if (roll.steps > 0) {
        if (current != nullptr) {
            // With height 80 and progress 25, the current symbol's upper 60 rows are drawn 20
            // pixels lower, and the next symbol's last 20 rows fill the gap above.
            DrawBand(current, at + hgeVector(0.0f, current->GetHeight() * p / 100.0f), 0.0f, rest);
        }
        DrawBand(next, at, rest, p);
    } else {
        DrawBand(current, at, p, rest);
        if (next != nullptr) {
            // The mirror case: at progress 25 the next symbol's first 20 rows appear 60 pixels
            // down, below what is left of the current one. The null test is for GetHeight;
            // DrawBand itself accepts null.
            DrawBand(next, at + hgeVector(0.0f, next->GetHeight() * rest / 100.0f), 0.0f, p);
        }
    }
}
