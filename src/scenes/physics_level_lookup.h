// The saved physics level: none is ever kept, so every lookup answers none.
#pragma once

#include <string>

class CPhysicsLevel;

[[nodiscard]] CPhysicsLevel* FindSavedPhysicsLevel(const std::string& name);
