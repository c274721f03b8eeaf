/*
 * Turn and SlidePiece set targets: an angle for turning, a dial_target for travel along a spoke.
 * Update moves the current values toward them each frame, and MovePieces works out a piece's
 * position from its angle and dial_value. IsSolved reads the same values, so a piece still sliding
 * does not count as placed. A piece has two outer and two inner stops, and the small helpers tell
 * which pair it is at.
 */
#include "minigames/dials_and_locks/circle_puzzle_game.h"

#include <algorithm>
#include <cmath>

#include "core/globals.h"
#include "data/records/minigame_save.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "minigames/save/mini_game_serialize.h"
#include "scenes/location_state.h"
#include "services/media/particle_manager.h"
#include "services/media/sound_play.h"

namespace {

enum CircleRole { kTurnRight = 1, kTurnLeft = 2, kWheel = 7, kHub = 8, kPiece = 9 };

constexpr float kSixthTurn = 1.0471976f;
constexpr float kCircleTurnSpeed = 3500.0f;
constexpr float kSlideSpeed = 500.0f;  // pixels per second
constexpr float kSameAngle = 0.01f;
constexpr float kSolvedAngle = 0.02f;
// Saved angles beyond this many radians come from no play.
constexpr float kCircleMaxSavedAngle = 1000.0f;

// An inward piece's stops run toward the hub from "second_mutex" down to "third_mutex".
bool Inward(const TSpriteStates& piece) {
    return piece.third_mutex < piece.second_mutex;
}

// Signed distance between the two inner stops, and so also between the two outer ones. With
// second_mutex 200 and third_mutex 300 it is 100 and the outer stops are 0 and 100; with 200 and
// 100 it is -100 and they are 0 and -100.
float Range(const TSpriteStates& piece) {
    return static_cast<float>(piece.third_mutex - piece.second_mutex);
}

// Parked pieces stay behind when the wheel turns.
bool Parked(const TSpriteStates& piece) {
    // Both outer stops count as parked. With Range 100 that means from 0 to just under 101, the
    // extra pixel taking in the stop at 100 itself.
    const float v = piece.dial_value;
    return Inward(piece) ? v <= 0.0f : v >= 0.0f && v < Range(piece) + 1.0f;
}

bool AtRest(const TSpriteStates& piece) {
    const float v = piece.dial_value;
    return Inward(piece) ? v <= 0.0f : v >= 0.0f && v <= Range(piece) + 1.0f;
}

// The piece has gone to its inner stop (slid in) ...
bool AtInnerTarget(const TSpriteStates& piece) {
    // The target is compared, not dial_value, so a piece still sliding already holds its stop.
    // Exact equality works because SlidePiece assigns this same whole number.
    return piece.dial_target == static_cast<float>(Inward(piece) ? piece.second_mutex : piece.third_mutex);
}

// ... or back to its outer one.
bool AtOuterTarget(const TSpriteStates& piece) {
    return piece.dial_target == (Inward(piece) ? Range(piece) : 0.0f);
}

}  // namespace

bool CCirclePuzzleGame::Init() {
    CFindWords::Init();
    return true;
}

bool CCirclePuzzleGame::IsCellActive(TSpriteStates* cell) {
    return cell != nullptr && (cell->mutex == kTurnRight || cell->mutex == kTurnLeft);
}

CCirclePuzzleGame::Parts CCirclePuzzleGame::FindParts() {
    Parts parts;
    static_cast<void>(FindCellByMutex(kWheel, &parts.wheel));
    static_cast<void>(FindCellByMutex(kHub, &parts.hub));
    static_cast<void>(CollectCellsByMutex(kPiece, &parts.pieces));
    return parts;
}

void CCirclePuzzleGame::OnCellAction(int index) {
    if (index < 0 || static_cast<size_t>(index) >= Cells().size()) {
        return;
    }
    const Parts parts = FindParts();
    if (parts.hub != nullptr && std::fabs(parts.hub->current_angle - parts.hub->target_angle) > kSameAngle) {
        return;
    }
    Turn(Cells()[static_cast<size_t>(index)].mutex == kTurnLeft, parts);
}

// Changes targets only; Update does the visible turning. Parked pieces keep their angle, so those
// riding the wheel inside come to line up with other spokes.
void CCirclePuzzleGame::Turn(bool left, const Parts& parts) {
    if (parts.hub == nullptr) {
        return;
    }
    const float step = left ? -kSixthTurn : kSixthTurn;
    if (parts.wheel != nullptr) {
        parts.wheel->target_angle += step;
    }
    m_pendingTurnSounds = std::min(m_pendingTurnSounds + 1, kMaxTurnSounds);
    for (TSpriteStates* piece : parts.pieces) {
        if (!Parked(*piece)) {
            piece->target_angle += step;
        }
    }
}

void CCirclePuzzleGame::PlayTurnSound() {
    m_turnSound.name = m_wordsDesc.user_sound1;
    PlaySoundDesc(m_turnSound);
}

// Starts a waiting sound only when the last has ended, so quick turns are heard one after another.
// The cap in Turn keeps a burst of presses from sounding on long afterwards.
void CCirclePuzzleGame::PlayQueuedTurnSound() {
    if (m_pendingTurnSounds > 0 && !IsSoundDescPlaying(m_turnSound)) {
        --m_pendingTurnSounds;
        PlayTurnSound();
    }
}

// The template already advances the "user_particle1" emitter by dt; a second step here would
// run the solved effect at twice the pace of time and end its wait early.
void CCirclePuzzleGame::Update(float dt) {
    CTemplateMiniGame::Update(dt);
    const bool left = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    const bool right = g_hge->Input_GetKeyState(HGEK_RBUTTON);
    const Parts parts = FindParts();
    PlayQueuedTurnSound();
    for (TSpriteStates* turning : {parts.hub, parts.wheel}) {
        if (turning != nullptr) {
            RotateCellToTarget(turning, kCircleTurnSpeed, nullptr);
        }
    }
    // Only the frame in which the button goes down counts as a click. m_leftWasDown starts out
    // true, so a button already held when the game opens slides nothing.
    MovePieces(parts, left && !m_leftWasDown);
    if (g_cheatsOn) {
        RunEditor(parts, right && !m_rightWasDown);
    }
    UpdateSoundDesc(m_turnSound, dt);
    m_leftWasDown = left;
    m_rightWasDown = right;
}

void CCirclePuzzleGame::MovePieces(const Parts& parts, bool newClick) {
    bool earlierHit = false;
    for (TSpriteStates* piece : parts.pieces) {
        RotateCellToTarget(piece, kCircleTurnSpeed, nullptr);
        ApproachCellValue(piece, kSlideSpeed);
        if (parts.hub != nullptr) {
            // The position is rebuilt from the home positions each frame, so rounding does not
            // build up. A piece at home 300 pixels from the hub with dial_value 200 stands 100
            // pixels from it. Zero length is skipped because it gives no direction to divide out.
            const hgeVector spoke = parts.hub->home_position - piece->home_position;
            const float length = spoke.Length();
            if (length > 0.0f) {
                hgeVector direction = spoke / length;
                direction.Rotate(piece->current_angle);
                piece->position = parts.hub->home_position - direction * (length - piece->dial_value);
            }
        }
        const bool hit = HitTestCell(piece, nullptr, nullptr, false);
        piece->highlight = hit && !earlierHit;
        earlierHit = earlierHit || hit;
        if (newClick && hit) {
            SlidePiece(piece, parts);
        }
    }
}

void CCirclePuzzleGame::SlidePiece(TSpriteStates* piece, const Parts& parts) {
    const hgeVector centre = parts.hub != nullptr ? parts.hub->position : hgeVector();
    const float reach = (piece->position - centre).Length();
    std::vector<const TSpriteStates*> inner;
    std::vector<const TSpriteStates*> outer;
    for (const TSpriteStates* other : parts.pieces) {
        if (other != piece && std::fabs(other->current_angle - piece->current_angle) <= kSameAngle) {
            ((other->position - centre).Length() <= reach ? inner : outer).push_back(other);
        }
    }
    const bool inward = Inward(*piece);
    if (AtRest(*piece)) {
        if (inner.empty() || (inner.size() == 1 && AtInnerTarget(*inner[0]))) {
            PlayTurnSound();
            // An empty inner half lets the piece go to the innermost stop; one piece already there
            // leaves the stop before it. With stops 200 and 300 that is 300, then 200; an inward
            // piece with 200 and 100 gets 200, then 100. Two pieces inside, or one not at the
            // innermost stop, block the click.
            const int stop = inner.empty() == inward ? piece->second_mutex : piece->third_mutex;
            piece->dial_target = static_cast<float>(stop);
        }
        return;
    }
    // True for a piece away from its outer stops. If it is not inward the target decides: with
    // Range 100, one at 150 on its way back to 0 ignores clicks until it is within 101.
    const bool slidOut = inward ? piece->dial_value > 0.0f : piece->dial_target > Range(*piece) + 1.0f;
    if (slidOut && (outer.empty() || (outer.size() == 1 && AtOuterTarget(*outer[0])))) {
        PlayTurnSound();
        // The mirror of the slide in: the outermost stop when the outer half is empty, otherwise
        // the one next to it. For Range 100 that is 0, then 100; for -100 it is -100, then 0.
        piece->dial_target = outer.empty() == inward ? Range(*piece) : 0.0f;
    }
}

bool CCirclePuzzleGame::IsSolved() {
    for (TSpriteStates* piece : FindParts().pieces) {
        if (piece->dial_value != piece->dial_target || piece->dial_target != static_cast<float>(piece->second_mutex) ||
            std::fabs(piece->current_angle - piece->need_rotate) > kSolvedAngle) {
            return false;
        }
    }
    const int effect = m_wordsDesc.user_particle1_handle;
    // The first call that finds the pieces in place starts the effect, and later calls return true
    // when it has finished. A handle of -1 means no effect, so the puzzle is solved at once.
    if (!m_solvedEffectStarted) {
        if (effect != -1) {
            g_particleManager.Start(effect);
        }
        m_solvedEffectStarted = true;
    }
    return effect == -1 || !g_particleManager.IsPlaying(effect);
}

void CCirclePuzzleGame::RenderBackground() {
    CFieldMiniGame::RenderBackground();
    CTemplateMiniGame::RenderBackground();
    // The solved effect stands at "user_particle_fx_delta" itself, not from the field's place.
    RenderEffectAt(m_wordsDesc.user_particle1_handle, m_wordsDesc.user_particle_fx_delta, false);
}

bool CCirclePuzzleGame::Activate(TLocationState* record, bool /*flag*/) {
    return ActivateWithoutResult(record);
}

std::string CCirclePuzzleGame::Serialize() {
    TSerializeCircleFlowerGame record;
    for (const TSpriteStates& cell : Cells()) {
        record.array1.float_array.push_back(cell.dial_target);
        record.array2.float_array.push_back(cell.dial_value);
        record.array3.float_array.push_back(cell.current_angle);
        record.array4.hge_vec_array.push_back(cell.position);
        record.array5.float_array.push_back(cell.target_angle);
    }
    return WriteSaveRecord(record);
}

bool CCirclePuzzleGame::Deserialize(const std::string& text) {
    TSerializeCircleFlowerGame record;
    if (!ReadSaveRecord(text, &record)) {
        return false;
    }
    // Values are matched to cells by order, and the shortest list sets the count; cells beyond it
    // keep what they have.
    const size_t count = std::min({Cells().size(), record.array1.float_array.size(), record.array2.float_array.size(),
                                   record.array3.float_array.size(), record.array4.hge_vec_array.size(),
                                   record.array5.float_array.size()});
    // All values are checked before the first is written, so a refused save leaves the board as it
    // was.
    for (size_t j = 0; j < count; ++j) {
        const hgeVector& place = record.array4.hge_vec_array[j];
        const bool fits = SavedFloatFits(record.array1.float_array[j], kMaxSavedCoordinate) &&
                          SavedFloatFits(record.array2.float_array[j], kMaxSavedCoordinate) &&
                          SavedFloatFits(record.array3.float_array[j], kCircleMaxSavedAngle) &&
                          SavedFloatFits(place.x, kMaxSavedCoordinate) && SavedFloatFits(place.y, kMaxSavedCoordinate) &&
                          SavedFloatFits(record.array5.float_array[j], kCircleMaxSavedAngle);
        if (!fits) {
            LogRefusedSave("a circle cell's value is out of range", std::to_string(j).c_str());
            return false;
        }
    }
    for (size_t j = 0; j < count; ++j) {
        TSpriteStates& cell = Cells()[j];
        cell.dial_target = record.array1.float_array[j];
        cell.dial_value = record.array2.float_array[j];
        cell.current_angle = record.array3.float_array[j];
        cell.position = record.array4.hge_vec_array[j];
        cell.target_angle = record.array5.float_array[j];
    }
    return true;
}
