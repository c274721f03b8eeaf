// SDL's subsystems are started and stopped one by one by the window and the sound device.
#pragma once

#include <cstdint>

// SDL's last subsystem out shuts SDL down, so that it lets go of its D-Bus connection.
void QuitSdlSubsystem(uint32_t subsystem);
