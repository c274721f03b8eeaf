// The physics puzzle mode's answers to the physics manager and renderer.
#pragma once

// Fills g_physicsModeHooks: entities for new bodies and joints, their deletion, update and
// drawing, the body-tree drawing and the abilities' step; gives scene kind 2 its class and
// the GUI files the dialog class "CBodyDialog".
// Called by start-up.
void InstallPhysicsModeHooks();
