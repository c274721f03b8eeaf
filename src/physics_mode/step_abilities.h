// The per-step work of the physics objects after every fixed step of the main world.
#pragma once

// Gives every body entity of the main world without strip mesh its mesh. Not built yet: the
// abilities that then update.
void StepAbilities(float dt, int iterations);
