// The key-and-pins lock (game type 61): keys hang on a rack; a press on a key's rack icon
// takes the key, the next press drops it into the keyway's left slot (slot A) or, mirrored,
// its right one (slot B), and a held press on a placed key slides it sideways within its
// range. Pins above the keyway ("mutex" 100) rest on the top edge of the placed keys, pins
// below it (101) on their bottom edge; the lock is open when every pin rests at its
// need_position. Cells: rack icons "mutex" 0, keys 1 (a key belongs to the icon of the same
// "second_mutex"; its first "int_vec_array" entry holds its slot A place, its slot B place
// and its travel). The game record's first "uni_struct" entry holds the slot dividing x,
// the upper and lower pins' travel and the keyway rectangle. No save text.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "core/engine/vector.h"
#include "data/records/common_records.h"
#include "minigames/framework/template_mini_game.h"

class CKeyGame : public CTemplateMiniGame {
public:
    CKeyGame() = default;
    ~CKeyGame() override = default;

    bool Init() override;
    void Update(float dt) override;
    // The placed and the carried keys are drawn last, above the pins.
    void RenderBackground() override;
    [[nodiscard]] bool HasResetButton() override { return true; }
    [[nodiscard]] std::string Serialize() override { return {}; }
    bool Deserialize(const std::string& /*text*/) override { return false; }
    void Restart() override;
    [[nodiscard]] bool IsSolved() override;
    [[nodiscard]] bool IsCellActive(TSpriteStates* cell) override;
    void OnCellArrived(TSpriteStates* cell) override;

    // Whether a corner of the carried key's second picture lies strictly inside the keyway.
    [[nodiscard]] bool IsOverKeyway();
    // Whole pixels from the start point (not tested itself) down or up to the first opaque
    // pixel of the key; the limit when the key is none or none is met within it.
    [[nodiscard]] float ProbeDistance(const hgeVector& start, TSpriteStates* key, float limit, bool downward);
    // Every pin starts toward its place on the placed keys' edges (home without a key).
    void PlacePins();

    float m_soundGap = 0.0f;  // seconds since the last pin click
    int m_clickCount = 0;
    std::vector<TSpriteStates*> m_upperPins;
    std::vector<TSpriteStates*> m_lowerPins;
    std::vector<TSpriteStates*> m_rackIcons;
    std::vector<TSpriteStates*> m_keys;
    TSpriteStates* m_iconA = nullptr;
    TSpriteStates* m_keyA = nullptr;
    TSpriteStates* m_iconB = nullptr;
    TSpriteStates* m_keyB = nullptr;
    TSpriteStates* m_carried = nullptr;
    bool m_leftWasDown = true;  // a button held when the game starts is no press
    int m_keyState = 0;         // 0 idle, 1 carrying a key, 2 sliding a placed key
    int m_slidingSlot = 0;      // 0 slot A, 1 slot B
    hgeVector m_pressPoint;
    hgeVector m_previousMouse;
    // Pins that had more than 10 pixels to go: they click when they arrive.
    std::set<const TSpriteStates*> m_clickPending;

private:
    // The game record's first "uni_struct" entry; zeros without one.
    [[nodiscard]] const TUniVec& LockSettings() const;
    // The key's first "int_vec_array" entry; zeros without one.
    [[nodiscard]] static const TUniVec& KeySettings(const TSpriteStates& key);
    [[nodiscard]] TSpriteStates* IconOf(const TSpriteStates& key) const;
    [[nodiscard]] TSpriteStates* KeyOf(const TSpriteStates& icon) const;
    [[nodiscard]] bool SlotFree() const { return m_keyA == nullptr || m_keyB == nullptr; }
    void UpdateIdle(const hgeVector& mouse, bool left, bool right);
    void TakeFromRack(const hgeVector& mouse);
    void Carry(const hgeVector& mouse, bool left);
    void DropCarried();
    // The sliding key moved with the mouse and kept in its range and off the other key;
    // the point the previous mouse becomes.
    [[nodiscard]] hgeVector Slide(const hgeVector& mouse, bool left);
    static void ReturnToRack(TSpriteStates* key, TSpriteStates* icon);
    void MovePin(TSpriteStates* pin, float travel, float pad, bool upper);
};
