// The per-step work of the physics objects after every fixed step of the main world.
#pragma once

// Gives every body entity of the main world without strip mesh its mesh, then updates the
// abilities of every body but the prototypes, in the reverse order of the body list.
void StepAbilities(float dt, int iterations);
