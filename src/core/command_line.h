// The command-line switches: each is found anywhere in the joined command line by plain
// substring search, so a switch inside a longer word counts too.
#pragma once

#include <string>

struct CommandLineSwitches {
    bool plainScale1280800 = false;  // "1280800": no side bars in full screen either
    bool logAdv = false;             // "log_adv": nothing reads it
    bool nullDeltaX = false;         // "null_delta_x": never side bars
    bool cheatsOn = false;           // "cheats_on": debug keys and debug features
    bool cheatMegaFast = false;      // "cheat_mega_fast"
    bool newProfile = false;         // "newprofile": the profile store starts afresh
    bool noVfs = false;              // "novfs": the file-system module is switched off
    bool fastHint = false;           // "fast_hint"
    bool fastAccept = false;         // "fast_accept"
};

[[nodiscard]] bool HasSwitch(const std::string& commandLine, const char* name);
