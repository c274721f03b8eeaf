// The shift-items game (game type 60) on a hidden-object scene: the player drags covering
// objects aside, within an allowed rectangle or circle, to uncover the one object to find
// (the first of the game's objects whose state is a "ToInventory" one). The covered object
// takes a click only once enough of its 12 probe points are free. Settings: the game
// record's first "uni_struct" entry ("int_value" the probes needed, "vec_value" and
// "float_value" the circle, "bool_value" the rectangle "rect1" instead, "bool_value2" draw
// the area's outline, "string_value".."string_value3" object types that never move).
#pragma once

#include <string>

#include "core/engine/vector.h"
#include "data/records/common_records.h"
#include "data/records/sound_desc.h"
#include "minigames/framework/object_action_game.h"

class CShiftItems : public CObjectActionGame {
public:
    CShiftItems() = default;
    ~CShiftItems() override;

    bool Init() override;
    void Update(float dt) override;
    // The scene's objects, then the allowed area's outline when asked for.
    void RenderObjects() override;
    [[nodiscard]] bool IsShiftMode() override { return true; }
    // The target only once enough of it is uncovered; every other object always.
    [[nodiscard]] bool IsObjectPickable(CWorldObject* object) override;

    // The dragged object may move by delta and stay in the allowed area.
    [[nodiscard]] bool MayMove(const CWorldObject& object, const hgeVector& delta) const;
    // How many of the target's 12 probe points show the target itself.
    [[nodiscard]] int UncoveredProbes();

    bool m_previousLeft = true;  // a button held when the game starts begins no drag
    hgeVector m_previousMouse;
    CWorldObject* m_dragged = nullptr;
    CWorldObject* m_target = nullptr;
    TSoundDesc m_dragSound;
    float m_soundHold = 0.0f;  // seconds the sound goes on while the mouse rests
    int m_dragState = 0;       // 0 idle, 1 dragging
    std::string m_soundName = "shift_items";

private:
    [[nodiscard]] const TUniVec& Settings() const;
    void StartDrag(const hgeVector& mouse);
    void EndDrag();
    // The mouse where the frame leaves it (put back when the move was refused).
    [[nodiscard]] hgeVector Drag(const hgeVector& mouse, const hgeVector& delta, float dt);
    void BringToFront(CWorldObject* object);
};
