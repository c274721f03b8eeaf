/*
 * Carries a body with the mouse. CInputState::Update calls each tool once, reads the mouse in
 * world coordinates and serves the active tool: its Update turns the movement into a drag step and
 * moves the body tree, then its AfterUpdate puts the cursor back on the grabbed point and clears
 * the step. g_prevLeftButton tells a press from a drag, so it is written only after the tools have
 * run.
 */
#include "physics_mode/input_state.h"

#include <array>

#include "core/globals.h"
#include "core/mouse.h"
#include "engine/hge.h"
#include "physics/dynamics/body.h"
#include "physics/globals.h"
#include "physics/joints/revolute_joint.h"
#include "physics_mode/body_tree.h"
#include "physics_mode/globals.h"
#include "services/camera.h"

namespace {

// The tools not yet handed to the input state; an entry is emptied once registered.
std::array<CBaseInterface*, 1> g_pendingTools = {&g_bodyTool};

bool LeftButtonDown() {
    return g_hge->Input_GetKeyState(HGEK_LBUTTON);
}

b2Vec2 ToWorld(const hgeVector& v) {
    return {v.x, v.y};
}

hgeVector FromWorld(const b2Vec2& v) {
    return {v.x, v.y};
}

// The ground-side anchor of a revolute ground pin of the body follows the body.
void MoveGroundPin(b2Joint* joint, const b2Body* body, const hgeVector& step) {
    if (joint->m_type != e_revoluteJoint) {
        return;
    }
    auto* revolute = static_cast<b2RevoluteJoint*>(joint);
    const b2Body* ground = g_physicsManager.groundBody;
    if (revolute->m_body1 == body && revolute->m_body2 == ground) {
        // The step is added unturned, although the anchor is in the ground's own frame.
        revolute->m_localAnchor2 += ToWorld(step);
    } else if (revolute->m_body2 == body && revolute->m_body1 == ground) {
        revolute->m_localAnchor1 += ToWorld(step);
    }
}

}  // namespace

void RegisterPendingTools() {
    if (g_inputState == nullptr) {
        // The entries stay pending, so a later call can still register them.
        return;
    }
    for (CBaseInterface*& tool : g_pendingTools) {
        if (tool != nullptr) {
            g_inputState->tools.push_back(tool);
            tool = nullptr;
        }
    }
}

void CInputState::Update() {
    if (enabled == 0) {
        return;
    }
    for (CBaseInterface* tool : tools) {
        if (tool != nullptr) {
            tool->OnFrame();
        }
    }
    hgeVector screen;
    GetMousePos(&screen.x, &screen.y);
    mouse = ScreenToWorld(screen);
    // Skips only the frame of release, when the button is up now but was down before. With the
    // button up in both frames the tool still runs and takes the frame as a press.
    if ((LeftButtonDown() || g_prevLeftButton == 0) && activeTool != nullptr) {
        activeTool->Update(mouse.x, mouse.y);
        activeTool->AfterUpdate();
    }
    g_prevLeftButton = LeftButtonDown() ? 1 : 0;
}

void CBodyDescInterface::Update(float x, float y) {
    const hgeVector point(x, y);
    const bool pressed = g_prevLeftButton == 0;
    if (pressed) {
        pressPoint = point;
    } else if (g_inputState != nullptr && g_inputState->activeTool != nullptr) {
        // From a press point of (100, 50) to a mouse at (104, 47) the step is (4, -3).
        dragStep = point - pressPoint;
        pressPoint = point;
    }
    if (body == nullptr) {
        return;
    }
    visitedJoints.clear();
    // The held body may have left the world since the last frame, so it is looked up before it is
    // used.
    if (body == g_physicsManager.groundBody || FindBodyInWorld(body, false) == nullptr) {
        return;
    }
    if (pressed) {
        // Undoes the body's turn: an unrotated body at (10, 0) pressed at (13, 2) gives (3, 2).
        grabPoint = FromWorld(b2MulT(body->m_R, ToWorld(pressPoint) - body->m_position));
    } else {
        MoveBody(body);
    }
}

void CBodyDescInterface::MoveBody(b2Body* moved) {
    // A sleeping body is woken, and its own speed is cleared below, so that only the mouse moves
    // it.
    moved->m_flags &= ~b2Body::e_sleepFlag;
    moved->m_sleepTime = 0.0f;
    moved->m_position += ToWorld(dragStep);
    moved->m_linearVelocity.SetZero();
    moved->m_angularVelocity = 0.0f;
    RefreshStaticBodyCollision(moved);
    // Only a body without a parent sets the press point; a child would apply the grab offset to
    // the wrong frame.
    if (moved->m_parent == nullptr) {
        pressPoint = FromWorld(moved->m_position + b2Mul(moved->m_R, ToWorld(grabPoint)));
    }
    for (b2JointNode* node = moved->m_jointList; node != nullptr; node = node->next) {
        // A joint between two bodies of the tree is met from both ends; the set lets it through
        // once.
        if (visitedJoints.insert(node->joint).second) {
            MoveGroundPin(node->joint, moved, dragStep);
        }
    }
    for (b2Body* child : moved->m_children) {
        MoveBody(child);
    }
}

void CBodyDescInterface::AfterUpdate() {
    // Through the logical warp, not the engine's: on a scaled screen the logical point put
    // raw into the engine made the next read land elsewhere, and a held body ran away.
    hgeVector screen = WorldToScreen(pressPoint);
    SetMousePos(&screen.x, &screen.y);
    dragStep = {};
    if (body == nullptr) {
        return;
    }
    body = FindBodyInWorld(body, false);
    if (body != nullptr) {
        body->SetCenterPosition(body->m_position, body->m_rotation);
    }
}
