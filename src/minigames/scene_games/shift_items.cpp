/*
 * Lets the player push objects off a covered target and decides when that target may be clicked.
 * Update turns the button into StartDrag, Drag and EndDrag, with m_dragState telling which may
 * run; Drag asks MayMove before it shifts anything. IsObjectPickable works apart from the
 * dragging: it counts how many sample points of the target are on top at that moment. All limits
 * come from Settings, read anew at each use. The target and the dragged object are raw pointers,
 * checked against the manager every frame before use.
 */
#include "minigames/scene_games/shift_items.h"

#include <algorithm>
#include <array>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "data/records/game_desc.h"
#include "data/records/world_object_desc.h"
#include "engine/hge.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "minigames/framework/pointer.h"
#include "services/media/sound_play.h"
#include "services/media/sprite_drawing.h"

namespace {

// Two diagonals of 6 give the 12 probes. An even count puts none on the centre, where both
// diagonals would sample the same point.
constexpr int kProbesPerDiagonal = 6;
constexpr float kShiftSoundHold = 0.04f;
constexpr uint32_t kOutlineColour = 0xFFFF0000u;
constexpr float kOutlineWidth = 3.0f;

// Settings returns a reference, so the fallback has to outlive the call.
const TUniVec kNoShiftSettings;

struct Corners {
    std::array<hgeVector, 4> points;  // top-left, top-right, bottom-left, bottom-right
    hgeVector size;
};

// The corners of the object's current picture placed at its position; false without one.
bool PictureCorners(const CWorldObject& object, Corners* out) {
    const hgeSprite* sprite = object.GetStateSprite(false);
    if (sprite == nullptr) {
        return false;
    }
    const hgeVector at = object.GetPosition();
    out->size = hgeVector(sprite->GetWidth(), sprite->GetHeight());
    out->points = {at, at + hgeVector(out->size.x, 0.0f), at + hgeVector(0.0f, out->size.y), at + out->size};
    return true;
}

bool StrictlyInside(const TRECT& rect, const hgeVector& point) {
    return point.x > static_cast<float>(rect.left) && point.x < static_cast<float>(rect.right) &&
           point.y > static_cast<float>(rect.top) && point.y < static_cast<float>(rect.bottom);
}

}  // namespace

CShiftItems::~CShiftItems() {
    // The drag sound loops, so a game destroyed in mid-drag has to stop it here.
    StopSoundDesc(m_dragSound, false);
}

const TUniVec& CShiftItems::Settings() const {
    return m_owner != nullptr && !m_owner->uni_struct.empty() ? m_owner->uni_struct.front() : kNoShiftSettings;
}

bool CShiftItems::Init() {
    static_cast<void>(CObjectActionGame::Init());
    const std::vector<CWorldObject*> objects = ObjectsOfThisGame();
    const auto target = std::ranges::find_if(objects, [](const CWorldObject* object) {
        return object->GetDescriptor() != nullptr && object->GetStateMode() == kModeToInventory;
    });
    m_target = target != objects.end() ? *target : nullptr;
    m_dragSound.name = m_soundName;
    return true;
}

int CShiftItems::UncoveredProbes() {
    Corners corners;
    if (m_target == nullptr || !PictureCorners(*m_target, &corners)) {
        return 0;
    }
    hgeVector hot;
    m_target->GetStateSprite(false)->GetHotSpot(&hot.x, &hot.y);
    // The picture as drawn (its hot spot at the object's position), from its first pixel to
    // its last: a probe on the far edges would lie outside it, and a target wanting all 12
    // could never be clicked.
    const hgeVector topLeft = corners.points[0] - hot;
    const hgeVector span = corners.size - hgeVector(1.0f, 1.0f);
    // Five steps lead from the first probe to the sixth. A picture of 101 by 51 has a span of 100
    // by 50 and a step of 20 by 10; at i = 2 the probes lie at (40, 20) and (60, 20) from its
    // top-left.
    const hgeVector step = span / static_cast<float>(kProbesPerDiagonal - 1);
    int uncovered = 0;
    for (int i = 0; i < kProbesPerDiagonal; ++i) {
        const float t = static_cast<float>(i);
        const hgeVector down = topLeft + hgeVector(step.x * t, step.y * t);
        const hgeVector up = topLeft + hgeVector(span.x - step.x * t, step.y * t);
        for (const hgeVector& probe : {down, up}) {
            // A probe counts only when the pick returns the target itself, so an object lying over
            // that point takes it away.
            uncovered += g_worldObjectManager.PickObjectAt(probe, this) == m_target ? 1 : 0;
        }
    }
    return uncovered;
}

bool CShiftItems::IsObjectPickable(CWorldObject* object) {
    // The probe rule is for the target alone, and only while it has a picture to probe; everything
    // else stays pickable, or the covers could not be dragged.
    if (m_target == nullptr || object != m_target || m_target->GetStateSprite(false) == nullptr) {
        return true;
    }
    return UncoveredProbes() >= Settings().int_value;
}

bool CShiftItems::MayMove(const CWorldObject& object, const hgeVector& delta) const {
    Corners corners;
    if (!PictureCorners(object, &corners)) {
        return false;
    }
    const TUniVec& settings = Settings();
    if (settings.bool_value) {
        // All four corners are tested after the move, and the border itself is outside: with
        // rect1.right at 100, an object 40 wide at x = 59 may not go 1 to the right, since its
        // corner would land on 100.
        return std::ranges::all_of(corners.points,
                                   [&](const hgeVector& corner) { return StrictlyInside(settings.rect1, corner + delta); });
    }
    const hgeVector centre = corners.points[0] + corners.size / 2.0f;
    // A move that brings the picture's middle nearer to the circle's centre is granted wherever
    // the corners are, so an object lying too far out can still be pulled back.
    if ((centre + delta - settings.vec_value).Length() < (centre - settings.vec_value).Length()) {
        return true;
    }
    // A move outward or sideways depends on the corners as they are before delta: all four must
    // lie within float_value of the centre.
    return std::ranges::all_of(corners.points, [&settings](const hgeVector& corner) {
        return (corner - settings.vec_value).Length() <= settings.float_value;
    });
}

void CShiftItems::BringToFront(CWorldObject* object) {
    int highest = 0;
    for (const CWorldObject* other : ObjectsOfThisGame()) {
        if (other != object) {
            // Both layer fields of every other object count, the target's included, so the dragged
            // one ends up above them all: with 2 and 5 as the highest values found it gets 6.
            // Starting from 0 makes the result at least 1.
            highest = std::max({highest, other->layer, other->baseLayer});
        }
    }
    object->layer = object->baseLayer = highest + 1;
}

void CShiftItems::StartDrag(const hgeVector& mouse) {
    CWorldObject* object = g_worldObjectManager.PickObjectAt(mouse, this);
    if (object == nullptr || object == m_target) {
        return;
    }
    const TUniVec& settings = Settings();
    const THidingObjectDesc* desc = object->GetDescriptor();
    const std::string type = desc != nullptr ? desc->type : std::string();
    // One match among the three strings is enough to keep the object in place. The test comes
    // before any state changes, so a refused click leaves no drag behind.
    if (type == settings.string_value || type == settings.string_value2 || type == settings.string_value3) {
        return;
    }
    m_dragged = object;
    BringToFront(object);
    m_dragState = 1;
    m_dragSound.name = m_soundName;
    m_dragSound.loop = true;
    PlaySoundDesc(m_dragSound);
}

void CShiftItems::EndDrag() {
    m_dragged = nullptr;
    m_dragState = 0;
    StopSoundDesc(m_dragSound, false);
}

hgeVector CShiftItems::Drag(const hgeVector& mouse, const hgeVector& delta, float dt) {
    if (delta.Length() > 0.0f) {
        PlaySoundDesc(m_dragSound);
        m_soundHold = kShiftSoundHold;
    } else {
        // The sound outlives short rests, so slow, jerky motion does not chop it up. At 0.016 s a
        // frame the hold goes 0.024, 0.008, -0.008, and the third resting frame stops it.
        m_soundHold -= dt;
        if (m_soundHold <= 0.0f) {
            StopSoundDesc(m_dragSound, false);
        }
    }
    if (MayMove(*m_dragged, delta)) {
        const hgeVector moved = m_dragged->GetPosition() + delta;
        m_dragged->SetPosition(moved.x, moved.y);
        return mouse;
    }
    // The way back is the pointer's place at the end of the last frame. Returning it makes Update
    // store it as the previous position, so the refused motion is not added to the next delta.
    const hgeVector back = mouse - delta;
    PutPointer(back);
    return back;
}

void CShiftItems::Update(float dt) {
    CObjectActionGame::Update(dt);
    hgeVector mouse = MousePosition();
    const hgeVector delta = mouse - m_previousMouse;
    const bool left = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    // Objects that left play (the target found, a scene unloaded) are nothing to hold on to.
    if (!g_worldObjectManager.IsRegisteredObject(m_target)) {
        m_target = nullptr;
    }
    // Must come before the branches below, because Drag uses m_dragged without a null check.
    if (m_dragState == 1 && !g_worldObjectManager.IsRegisteredObject(m_dragged)) {
        EndDrag();
    }
    // The frame that starts a drag moves nothing; motion is applied from the next frame on.
    if (m_dragState == 0 && left && !m_previousLeft) {
        StartDrag(mouse);
    } else if (m_dragState == 1 && !left) {
        EndDrag();
    } else if (m_dragState == 1) {
        mouse = Drag(mouse, delta, dt);
    }
    // Stored while idle too, so the first delta of a drag covers one frame and not the way the
    // pointer went before.
    m_previousMouse = mouse;
    m_previousLeft = left;
}

void CShiftItems::RenderObjects() {
    CFindObject::RenderObjects();
    const TUniVec& settings = Settings();
    if (!settings.bool_value2) {
        return;
    }
    if (settings.bool_value) {
        const TRECT& r = settings.rect1;
        // Listed around the rectangle, unlike the points in Corners, so that joining each to the
        // next, and the last to the first, draws the four sides without a diagonal.
        const hgeVector corners[] = {{static_cast<float>(r.left), static_cast<float>(r.top)},
                                     {static_cast<float>(r.right), static_cast<float>(r.top)},
                                     {static_cast<float>(r.right), static_cast<float>(r.bottom)},
                                     {static_cast<float>(r.left), static_cast<float>(r.bottom)}};
        for (size_t i = 0; i < 4; ++i) {
            DrawThickLine(corners[i], corners[(i + 1) % 4], kOutlineColour, kOutlineWidth);
        }
        return;
    }
    const hgeVector c = settings.vec_value;
    const float radius = settings.float_value;
    DrawStarSign(c, kOutlineColour);
    // The circle is shown by four arms only. With a centre of (400, 300) and a radius of 100 they
    // end at (500, 300), (300, 300), (400, 400) and (400, 200).
    for (const hgeVector& arm : {hgeVector(radius, 0.0f), hgeVector(-radius, 0.0f), hgeVector(0.0f, radius),
                                 hgeVector(0.0f, -radius)}) {
        DrawThickLine(c, c + arm, kOutlineColour, kOutlineWidth);
    }
}
