// The drawing of a body tree's entities.
#pragma once

struct b2Body;
class CPhysicsRenderer;

// Draws the entity of the root and of every descendant, a body before its children, with
// the renderer's tree flag set meanwhile; bodies without entity are skipped.
void DrawEntityTree(CPhysicsRenderer& renderer, b2Body* root);
