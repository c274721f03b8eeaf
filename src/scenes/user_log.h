// Lines about the player's files: into the game's log once the engine exists, else stderr.
#pragma once

void LogUserFile(const char* format, ...) __attribute__((format(printf, 1, 2)));
