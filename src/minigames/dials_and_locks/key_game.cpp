/*
 * Runs a small state machine (idle, carrying, sliding) over the mouse and turns the placed keys'
 * outlines into pin positions. A key goes from rack icon to m_carried and then to m_keyA or
 * m_keyB, and goes back to the rack through ReturnToRack. Each Update first aims the pins at the
 * keys as they stand and then handles the mouse, so pins answer a key's move one update later. The
 * lists filled in Init hold pointers to the cells, which must stay in place while the lock is in
 * use.
 */
#include "minigames/dials_and_locks/key_game.h"

#include <algorithm>
#include <cmath>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/profile_settings.h"
#include "data/records/game_desc.h"
#include "engine/hge.h"
#include "game/base_game.h"
#include "minigames/framework/pointer.h"
#include "services/media/sound_manager.h"

namespace {

enum KeyRole { kRackIcon = 0, kKey = 1, kUpperPin = 100, kLowerPin = 101 };
enum KeyState { kKeyIdle = 0, kKeyCarrying = 1, kKeySliding = 2 };
enum CellState { kOnRack = 0, kTaken = 1 };

// Roles up to this value count as active cells, which takes in the icons and keys and leaves out
// the pins at 100 and 101.
constexpr int kLastActiveRole = 10;
constexpr float kProbeInset = 7.0f;
constexpr float kUpperOverlap = 3.0f;
constexpr float kLowerOverlap = 2.0f;
constexpr float kPinSpeed = 2.0f;
constexpr float kClickDistance = 10.0f;
constexpr float kClickGap = 0.1f;
constexpr float kOverlapAllowance = 10.0f;

// Stands in for absent settings; being static, it can be returned by reference.
const TUniVec kNoSettings;

// Index 1 matches kTaken, the state a key has while it is carried or placed. Null when the key has
// only one picture.
hgeSprite* SecondPicture(const TSpriteStates& key) {
    return key.state_sprites.size() > 1 ? key.state_sprites[1] : nullptr;
}

}  // namespace

// A missing uni_struct entry is logged but does not fail the start. With zero settings the pins
// stay at home, and since no point lies strictly inside an empty rectangle, every dropped key goes
// back to the rack.
bool CKeyGame::Init() {
    CFieldMiniGame::Init();
    static_cast<void>(CollectCellsByMutex(kUpperPin, &m_upperPins));
    static_cast<void>(CollectCellsByMutex(kLowerPin, &m_lowerPins));
    static_cast<void>(CollectCellsByMutex(kRackIcon, &m_rackIcons));
    static_cast<void>(CollectCellsByMutex(kKey, &m_keys));
    if (m_owner != nullptr && m_owner->uni_struct.empty() && g_hge != nullptr) {
        g_hge->System_Log("Key lock: game %d has no uni_struct entry; the keyway and the pin travels are zero",
                          m_owner->n);
    }
    return true;
}

const TUniVec& CKeyGame::LockSettings() const {
    return m_owner != nullptr && !m_owner->uni_struct.empty() ? m_owner->uni_struct.front() : kNoSettings;
}

const TUniVec& CKeyGame::KeySettings(const TSpriteStates& key) {
    return key.int_vec_array.empty() ? kNoSettings : key.int_vec_array.front();
}

// The first icon with the key's second_mutex, or null; ReturnToRack accepts a null icon.
TSpriteStates* CKeyGame::IconOf(const TSpriteStates& key) const {
    const auto icon = std::ranges::find_if(
        m_rackIcons, [&key](const TSpriteStates* candidate) { return candidate->second_mutex == key.second_mutex; });
    return icon != m_rackIcons.end() ? *icon : nullptr;
}

TSpriteStates* CKeyGame::KeyOf(const TSpriteStates& icon) const {
    const auto key = std::ranges::find_if(
        m_keys, [&icon](const TSpriteStates* candidate) { return candidate->second_mutex == icon.second_mutex; });
    return key != m_keys.end() ? *key : nullptr;
}

void CKeyGame::Update(float dt) {
    CTemplateMiniGame::Update(dt);
    hgeVector mouse = MousePosition();
    const bool left = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    const bool right = g_hge->Input_GetKeyState(HGEK_RBUTTON);
    m_soundGap += dt;
    PlacePins();
    switch (m_keyState) {
        case kKeyIdle: UpdateIdle(mouse, left, right); break;
        case kKeyCarrying: Carry(mouse, left); break;
        case kKeySliding: mouse = Slide(mouse, left); break;
        default: m_keyState = kKeyIdle; break;
    }
    // Stored after the state handlers, which compare it with the current button to tell a fresh
    // press from a held one.
    m_leftWasDown = left;
    // Slide may have moved the pointer, and then this is the corrected point, so the correction is
    // not counted as mouse travel on the next update.
    m_previousMouse = mouse;
}

void CKeyGame::ReturnToRack(TSpriteStates* key, TSpriteStates* icon) {
    if (key != nullptr) {
        key->current_state = kOnRack;
        key->position = key->home_position;
    }
    if (icon != nullptr) {
        icon->current_state = kOnRack;
    }
}

// The right button takes placed keys out and rules out any left-button action in the same update.
// A held left button is enough to start sliding, while taking a key from the rack needs a fresh
// press, so a slide that ends over an icon does not pick up another key.
void CKeyGame::UpdateIdle(const hgeVector& mouse, bool left, bool right) {
    if (right) {
        if (m_keyA != nullptr && HitTestCell(m_keyA, nullptr, &mouse, false)) {
            ReturnToRack(m_keyA, m_iconA);
            m_keyA = m_iconA = nullptr;
        }
        if (m_keyB != nullptr && HitTestCell(m_keyB, nullptr, &mouse, false)) {
            ReturnToRack(m_keyB, m_iconB);
            m_keyB = m_iconB = nullptr;
        }
        return;
    }
    const bool onA = left && m_keyA != nullptr && HitTestCell(m_keyA, nullptr, &mouse, false);
    // Where both keys lie under the mouse, slot A wins and only one key slides.
    const bool onB = left && !onA && m_keyB != nullptr && HitTestCell(m_keyB, nullptr, &mouse, false);
    if (onA || onB) {
        m_keyState = kKeySliding;
        m_slidingSlot = onA ? 0 : 1;
        m_pressPoint = mouse;
        return;
    }
    if (SlotFree() && left && !m_leftWasDown) {
        TakeFromRack(mouse);
    }
}

// Changes nothing unless the icon under the mouse has a key. UpdateIdle calls this only with a
// slot free, which Carry and DropCarried rely on.
void CKeyGame::TakeFromRack(const hgeVector& mouse) {
    const auto icon = std::ranges::find_if(
        m_rackIcons, [this, &mouse](TSpriteStates* candidate) { return HitTestCell(candidate, nullptr, &mouse, false); });
    if (icon == m_rackIcons.end()) {
        return;
    }
    TSpriteStates* key = KeyOf(**icon);
    if (key == nullptr) {
        return;
    }
    (*icon)->current_state = kTaken;
    key->current_state = kTaken;
    // Cell positions are relative to the field, so the field's own position is taken off the
    // mouse's.
    key->position = mouse - m_puzzleDesc.field_data.position;
    m_carried = key;
    m_keyState = kKeyCarrying;
}

void CKeyGame::Carry(const hgeVector& mouse, bool left) {
    if (m_carried == nullptr) {
        m_keyState = kKeyIdle;
        return;
    }
    m_carried->position = mouse - m_puzzleDesc.field_data.position;
    // The mirrored picture also decides the slot when the key is dropped. With A taken the key
    // must go to B, and with B taken to A; with both free the side of the dividing x decides: for
    // a divider at 400, a mouse at 450 means slot B.
    m_carried->flip_x = m_keyA != nullptr || (m_keyB == nullptr && mouse.x > LockSettings().float_value);
    g_cursorVisible = false;
    // The press that took the key may still be held, so only a new one drops it.
    if (left && !m_leftWasDown) {
        DropCarried();
    }
}

// Ends carrying in every case: the key snaps to its own place for the chosen slot or goes back to
// the rack. IsOverKeyway reads m_carried, so that pointer is cleared last.
void CKeyGame::DropCarried() {
    TSpriteStates* key = m_carried;
    TSpriteStates* icon = IconOf(*key);
    if (!IsOverKeyway()) {
        ReturnToRack(key, icon);
    } else if (key->flip_x) {
        key->position = KeySettings(*key).vec_value2;
        m_keyB = key;
        m_iconB = icon;
    } else {
        key->position = KeySettings(*key).vec_value;
        m_keyA = key;
        m_iconA = icon;
    }
    m_carried = nullptr;
    m_keyState = kKeyIdle;
}

// Moves the key by the mouse's x change, then corrects key and pointer by the same amount so that
// the grip on the key stays the same. Letting go of the button returns to idle with the key where
// it is.
hgeVector CKeyGame::Slide(const hgeVector& mouse, bool left) {
    TSpriteStates* key = m_slidingSlot == 0 ? m_keyA : m_keyB;
    if (!left || key == nullptr) {
        m_keyState = kKeyIdle;
        return mouse;
    }
    g_cursorVisible = false;
    key->position.x += mouse.x - m_previousMouse.x;
    // The y of the first press is kept, so a corrected pointer also returns to the height at which
    // the key was gripped.
    hgeVector point(mouse.x, m_pressPoint.y);
    const TUniVec& settings = KeySettings(*key);
    // Slot A's key slides right from its place and slot B's slides left from its own. With a
    // travel of 80, a place at 200 gives A the range 200 to 280, and a place at 500 gives B 420 to
    // 500.
    const float lo = m_slidingSlot == 0 ? settings.vec_value.x : settings.vec_value2.x - settings.float_value;
    const float hi = m_slidingSlot == 0 ? settings.vec_value.x + settings.float_value : settings.vec_value2.x;
    const hgeSprite* pictureA = m_keyA != nullptr ? SecondPicture(*m_keyA) : nullptr;
    const float widthA = pictureA != nullptr ? pictureA->GetWidth() : 0.0f;
    bool corrected = true;
    if (key->position.x < lo) {
        // A key dragged to 195 with lo at 200 is put back 5 pixels, and the pointer moves the same
        // 5 to the right.
        point.x += lo - key->position.x;
        key->position.x = lo;
    } else if (key->position.x > hi) {
        point.x -= key->position.x - hi;
        key->position.x = hi;
    } else if (m_keyA != nullptr && m_keyB != nullptr &&
               m_keyB->position.x <= m_keyA->position.x + widthA - kOverlapAllowance) {
        // The two keys stop one pixel short of overlapping more than the allowance.
        const float e = m_keyB->position.x - (m_keyA->position.x + widthA - kOverlapAllowance);
        // With A at 250, a width of 100 and B at 337, the limit is 340 and e is -3. Sliding A
        // shifts it by -4 to 246, making the limit 336; sliding B shifts it by 4 to 341. Either
        // way B ends one pixel past the limit.
        const float shift = m_slidingSlot == 0 ? e - 1.0f : 1.0f - e;
        key->position.x += shift;
        point.x += shift;
    } else {
        corrected = false;
    }
    if (corrected) {
        PutPointer(point);
    }
    return point;
}

bool CKeyGame::IsOverKeyway() {
    const hgeSprite* picture = m_carried != nullptr ? SecondPicture(*m_carried) : nullptr;
    if (picture == nullptr) {
        return false;
    }
    float hotX = 0.0f;
    float hotY = 0.0f;
    picture->GetHotSpot(&hotX, &hotY);
    const float left = std::trunc(m_carried->position.x - hotX);
    const float top = std::trunc(m_carried->position.y - hotY);
    const float right = std::trunc(left + picture->GetWidth());
    const float bottom = std::trunc(top + picture->GetHeight());
    const TRECT& keyway = LockSettings().rect1;
    const auto inside = [&keyway](float x, float y) {
        return x > static_cast<float>(keyway.left) && x < static_cast<float>(keyway.right) &&
               y > static_cast<float>(keyway.top) && y < static_cast<float>(keyway.bottom);
    };
    return inside(left, top) || inside(right, top) || inside(right, bottom) || inside(left, bottom);
}

float CKeyGame::ProbeDistance(const hgeVector& start, TSpriteStates* key, float limit, bool downward) {
    if (key == nullptr) {
        return limit;
    }
    // A limit of 12.5 tests steps 1 to 12 and returns 12.5 when nothing is met; a limit below 1
    // tests nothing.
    const int steps = static_cast<int>(std::floor(limit));
    const float direction = downward ? 1.0f : -1.0f;
    for (int step = 1; step <= steps; ++step) {
        const hgeVector point(start.x, start.y + direction * static_cast<float>(step));
        if (PickCell(point, key) != nullptr) {
            return static_cast<float>(step);
        }
    }
    return limit;
}

// Imagines the pin pushed out by its whole travel, measures from there back to the nearest key
// edge, and sets the target that far back plus the overlap. For an upper pin with travel 40 and a
// key met after 12 pixels, k is 12 + 3 = 15 and the target lies 25 above home. With no key, k is
// capped at 40 and the pin goes home.
void CKeyGame::MovePin(TSpriteStates* pin, float travel, float pad, bool upper) {
    const hgeSprite* picture = pin->state_sprites.empty() ? nullptr : pin->state_sprites.front();
    if (picture == nullptr) {
        return;
    }
    hgeVector home;
    GetCellDrawPosition(pin, &home, true);
    // The pin's far end when it is pushed by the whole travel.
    const float probeY = upper ? home.y - travel + picture->GetHeight() : home.y + travel;
    float nearest = travel;
    // Probes two columns, each set in from a side of the pin, against both keys; the smallest
    // distance wins, so the pin rests on whichever edge sticks out furthest.
    for (const float x : {home.x + kProbeInset, home.x + picture->GetWidth() - kProbeInset}) {
        for (TSpriteStates* key : {m_keyA, m_keyB}) {
            nearest = std::min(nearest, ProbeDistance(hgeVector(x, probeY), key, travel, upper));
        }
    }
    const float k = std::min(nearest + pad, travel);
    const float push = upper ? -(travel - k) : travel - k;
    // Probing uses drawn coordinates, but the target is built from home_position, the space in
    // which the cell moves.
    pin->move_target = hgeVector(pin->home_position.x, pin->home_position.y + push);
    pin->move_factor = kPinSpeed;
    pin->moving = true;
    pin->move_started = true;
    // Small adjustments while a key slides stay silent. PlacePins runs on each update, and the set
    // keeps a pin that is added repeatedly as one entry.
    if ((pin->move_target - pin->position).Length() > kClickDistance) {
        m_clickPending.insert(pin);
    }
}

void CKeyGame::PlacePins() {
    const TUniVec& settings = LockSettings();
    for (TSpriteStates* pin : m_upperPins) {
        MovePin(pin, settings.float_value2, kUpperOverlap, true);
    }
    for (TSpriteStates* pin : m_lowerPins) {
        MovePin(pin, settings.float_value3, kLowerOverlap, false);
    }
}

// Limits a burst to two clicks: after a pause the first arrival sets the count to 0, a second
// within 0.1 seconds plays and makes it 1, and further ones are dropped until the gap exceeds 0.1.
// A dropped pin stays pending and can click on a later arrival.
void CKeyGame::OnCellArrived(TSpriteStates* cell) {
    if ((cell->mutex != kUpperPin && cell->mutex != kLowerPin) || !m_clickPending.contains(cell)) {
        return;
    }
    if (m_soundGap <= kClickGap && m_clickCount > 0) {
        return;
    }
    if (!m_wordsDesc.user_sound1.empty()) {
        g_soundManager.PlaySoundByName(m_wordsDesc.user_sound1, false, SoundVolume(), 1);
    }
    m_clickPending.erase(cell);
    // Reads the gap, so it must come before the reset below.
    m_clickCount = m_soundGap > kClickGap ? 0 : m_clickCount + 1;
    m_soundGap = 0.0f;
}

// Not solved while a key is carried or slid, even if the pins happen to line up. Without upper
// pins it is never solved, whereas an empty list of lower pins passes.
bool CKeyGame::IsSolved() {
    if (m_keyState != kKeyIdle || m_upperPins.empty()) {
        m_fieldSolved = false;
        return false;
    }
    const auto settled = [](const TSpriteStates* pin) { return IsCellSettled(*pin); };
    m_fieldSolved = std::ranges::all_of(m_upperPins, settled) && std::ranges::all_of(m_lowerPins, settled);
    return m_fieldSolved;
}

bool CKeyGame::IsCellActive(TSpriteStates* cell) {
    return cell != nullptr && cell->mutex <= kLastActiveRole && SlotFree();
}

// Forgets the placed and carried keys and goes back to idle; the cells' positions and states are
// not written here.
void CKeyGame::Restart() {
    m_iconA = m_keyA = m_iconB = m_keyB = nullptr;
    m_carried = nullptr;
    m_keyState = kKeyIdle;
}

void CKeyGame::RenderBackground() {
    CFieldMiniGame::RenderBackground();
    CTemplateMiniGame::RenderBackground();
    // The carried key comes last, so it is drawn over the placed ones.
    for (TSpriteStates* key : {m_keyA, m_keyB, m_carried}) {
        if (key != nullptr) {
            RenderCell(key, false);
        }
    }
}
