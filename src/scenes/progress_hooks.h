// What the scenes' profile and score keeper ask of the play above them: the game base, the
// world-object manager and the hidden-object controller. Those floors fill the members at
// start-up; a member left alone answers as if there were no game.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "scenes/captured_game.h"

class CBaseGame;
struct TGame;

struct ProgressHooks {
    // The current game's remaining time; none while no game is current.
    std::function<std::optional<float>()> currentGameRemainingTime = [] { return std::nullopt; };
    // A live game as the location-state capture sees it.
    std::function<CCapturedGame*(CBaseGame* game)> capturedGame = [](CBaseGame*) { return nullptr; };
    // The game record that owns the game holding the location's global objects; null while
    // there is none or it is being made.
    std::function<const TGame*()> globalGameRecord = [] { return nullptr; };
    // Every world object with a descriptor drawn once at scale 1, so objects whose state
    // follows their drawing are up to date before they are captured.
    std::function<void()> renderWorldObjects = [] {};
    // The physics mode's worlds printed as a scene text (SavePhysicsSceneText); none when
    // they cannot be printed.
    std::function<std::optional<std::string>()> physicsSceneText = [] { return std::nullopt; };
    // The physics mode's level progress counter goes back to 0 (a hidden-object level left
    // or answered).
    std::function<void()> resetPhysicsLevelProgress = [] {};
};

// Filled before the first frame; lives for the whole run.
extern ProgressHooks g_progressHooks;
