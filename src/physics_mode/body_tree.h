// Small operations on bodies and their trees of child bodies, shared by the editor, the
// body tool, the abilities and the controller.
#pragma once

struct b2Body;
struct b2JointNode;

// The first body whose shapes contain the world point, other than excluded; null for none.
[[nodiscard]] b2Body* FirstBodyAtPoint(float x, float y, const b2Body* excluded);
// Turns the body in place by angle, stopped and awake; nothing for null or the ground.
void TurnBody(b2Body* body, float angle);
// A static body that touches nothing collides as a placed instrument (category 0x0008,
// mask 0x0004); one touching another body as a plain body (0x0001, 0x0FFF).
void RefreshStaticBodyCollision(b2Body* body);
// The enable flag of the body and of every body below it.
void SetEnableTree(b2Body* body, bool on);
// The node of the body's first revolute joint in its joint list; null for none.
[[nodiscard]] const b2JointNode* FirstRevoluteJoint(const b2Body* body);
// The follower takes the leader's velocities and rotation, in place.
void FollowBody(b2Body* follower, const b2Body* leader);
