/*
 * Builds animation instances from an object's descriptor, waits out a start delay, then advances
 * the main instance and draws it with the second one at the camera-adjusted place. SetDescriptor
 * comes first, since both handles are -1 until it has built them. Rebuilding and destruction both
 * give the instances back through FreeEmitters. RenderClipped is an ordinary Render between
 * setting and clearing a cut on the current frames.
 */
#include "game/anim_world_object.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "core/engine/animation.h"
#include "data/records/world_object_desc.h"
#include "game/globals.h"
#include "services/camera.h"
#include "services/media/animation_manager.h"
#include "services/media/approach.h"
#include "services/media/particle_manager.h"
#include "services/media/sprite_drawing.h"

namespace {

// Bindings with these names loop and compete to be the drawn instances; the others are created and
// kept in the bindings only.
bool IsMainBinding(const std::string& name) {
    return name == "idle" || name == "selected" || name == "over_artefact" || name == "over";
}

// Below this a direction part picks no side of the main frame; the second frame has none.
constexpr float kClipDeadZone = 0.01f;

// The frame's cut for RenderClipped, in texels. Narrowing the texture rectangle alone would
// move only the main frame's vertical window, give negative extents for the left and top and
// read past the frame into its neighbours in the strip: the frame is cut on its drawn sides
// instead, the rest staying in place.
void CutFrame(hgeAnimation* frame, float percentX, float percentY, const hgeVector& direction,
              float deadZone) {
    // The percentage becomes texels of this frame: 25 per cent of a width of 80 cuts 20.
    const float dx = percentX * frame->GetWidth() / 100.0f;
    const float dy = percentY * frame->GetHeight() / 100.0f;
    // A direction.x of 0.005 is inside the main frame's dead zone, so it leaves that frame whole
    // but still cuts the second one, whose zone is 0.
    const bool cutX = std::abs(direction.x) > deadZone;
    const bool cutY = std::abs(direction.y) > deadZone;
    // The arguments run left, top, right, bottom, and the sign of each direction part leaves at
    // most one side per axis above zero.
    frame->SetCut(cutX && direction.x > 0.0f ? dx : 0.0f, cutY && direction.y < 0.0f ? dy : 0.0f,
                  cutX && direction.x < 0.0f ? dx : 0.0f, cutY && direction.y > 0.0f ? dy : 0.0f);
}

}  // namespace

CAnimWorldObject::~CAnimWorldObject() {
    // Virtual calls no longer reach a derived class from here, and the qualified name makes that
    // plain.
    CAnimWorldObject::FreeEmitters();
}

bool CAnimWorldObject::SetDescriptor(THidingObjectDesc* desc) {
    if (desc == nullptr) {
        return false;
    }
    descriptor = desc;
    BuildAnimations();
    // False also for a descriptor none of whose main bindings gave an instance, although its other
    // bindings have been built by then.
    return mainAnim != -1;
}

std::vector<int> CAnimWorldObject::MakeInstances(const std::vector<std::string>& names, bool main,
                                                 std::map<std::string, int>* made, int* chosen) {
    std::vector<int> handles;
    for (const std::string& name : names) {
        // One build shares a single instance per animation name, so an animation listed under both
        // "idle" and "over" has the same handle in both.
        const auto earlier = made->find(name);
        const int handle = earlier != made->end() ? earlier->second : g_animationManager.Create(name.c_str());
        (*made)[name] = handle;
        madeAnims.insert(handle);
        // Each name overwrites the choice: "idle" with a and b, followed by "over" with c, leaves
        // the handle of c. An empty list leaves the earlier choice standing.
        if (main) {
            g_animationManager.SetLooping(handle, true);
            *chosen = handle;
        }
        g_animationManager.Start(handle, true, false, false);
        handles.push_back(handle);
    }
    return handles;
}

void CAnimWorldObject::BuildAnimations() {
    if (descriptor == nullptr) {
        return;
    }
    // This also resets both drawn handles, so a descriptor without main bindings cannot keep those
    // of the previous build.
    FreeEmitters();
    std::map<std::string, int> made;
    for (const TWorldAnimBind& binding : descriptor->animation_descs) {
        const bool main = IsMainBinding(binding.name);
        auto first = MakeInstances(binding.states, main, &made, &mainAnim);
        auto second = MakeInstances(binding.states_second, main, &made, &secondAnim);
        bindings[binding.name] = {std::move(first), std::move(second)};
    }
}

void CAnimWorldObject::FreeEmitters() {
    // Collecting into a set releases a handle shared by several bindings only once. The member is
    // emptied in the same step, so a second call finds nothing to release.
    std::set<int> handles = std::exchange(madeAnims, {});
    for (const auto& [name, lists] : bindings) {
        handles.insert(lists.first.begin(), lists.first.end());
        handles.insert(lists.second.begin(), lists.second.end());
    }
    for (int handle : handles) {
        g_animationManager.Release(handle, false);
    }
    bindings.clear();
    mainAnim = -1;
    secondAnim = -1;
}

void CAnimWorldObject::Update(float dt) {
    CWorldObject::Update(dt);
    if (animPhase == 0) {
        const float zero = 0.0f;
        started = true;
        // The delay is over once this returns false. The animation first advances in the next
        // Update, because the two branches exclude each other.
        if (!ApproachValueSnap(&animParamB, &zero, 1.0f)) {
            animPhase = 1;
        }
    } else if (IsAnimated()) {
        g_animationManager.Update(mainAnim, dt);
    }
    if (emitter != -1) {
        g_particleManager.Update(dt, emitter);
    }
}

void CAnimWorldObject::Render() {
    if (emitter != -1) {
        // The camera's x offset is subtracted and its y offset added, as for the animation below;
        // the two must agree or the particles drift away from the object.
        const float at[2] = {position.x - g_camera.offsetX, position.y + g_camera.offsetY};
        g_particleManager.MoveTo(emitter, at, false);
        g_particleManager.Render(emitter, nullptr, false, nullptr, nullptr);
    }
    if (appearing) {
        // The scale grows in thousandths, and the opacity follows it: 0.4 is handled as 400 and
        // gives an alpha of 102, while full scale gives 255.
        float grown = drawScale * 1000.0f;
        const bool growing = ApproachValue(&grown, 1000.0f, 2000.0f);
        drawScale = grown / 1000.0f;
        alpha = drawScale * 100.0f * 2.55f;
        appearing = growing;
    }
    int drawnAlpha = static_cast<int>(alpha);
    if (g_drawnArea.tracking) {
        // The window's fade is an upper bound, not a factor: an object at 255 in a window at 120
        // is drawn at 120, and one at 80 stays at 80.
        drawnAlpha = std::min(drawnAlpha, static_cast<int>(g_subGameWindowAlpha));
    }
    const float x = position.x + drawOffset.x - g_camera.offsetX;
    const float y = position.y + drawOffset.y + g_camera.offsetY;
    const float drawnScale = GetDrawScale();
    for (int handle : {mainAnim, secondAnim}) {
        g_animationManager.Render(handle, x, y, rotation, &drawnScale, &drawnAlpha);
    }
}

void CAnimWorldObject::RenderClipped(float percentX, float percentY, const hgeVector& direction) {
    hgeAnimation* main = g_animationManager.GetInstanceFrameSprite(mainAnim, nullptr);
    if (main == nullptr) {
        return;
    }
    hgeAnimation* second = g_animationManager.GetInstanceFrameSprite(secondAnim, nullptr);
    CutFrame(main, percentX, percentY, direction, kClipDeadZone);
    if (second != nullptr) {
        CutFrame(second, percentX, percentY, direction, 0.0f);
    }
    // Render draws these same frames, so the cuts have to be in place before it and removed after
    // it.
    Render();
    // The frames are shared by every user of their animation.
    for (hgeAnimation* frame : {main, second}) {
        if (frame != nullptr) {
            frame->SetCut(0.0f, 0.0f, 0.0f, 0.0f);
        }
    }
}
