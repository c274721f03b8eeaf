// Judging and scoring physics levels: the goal of group levels, the points table and the
// points of the current attempt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "physics/physics_overlap.h"

class CPhysicsLevel;
struct b2Body;

// The instrument a group level is about, and which of those the player placed meet the rule.
class CInstrumentInventory {
public:
    // 1 "box", 2 "mirror", 3 "teleport_out", 5 "doska", 6 "antigrav"; "" otherwise.
    [[nodiscard]] static std::string InstrumentName(int group);
    void Clear();
    // Every body of the main world of the group's instrument, the library's display body left out.
    void CollectPlaced(int group);
    // Mirrors that reflected a beam (group 2), out-teleports that sent a body (group 3), or
    // the bodies touching the target (the other groups); nothing without a target.
    void CollectSatisfied(const b2Body* target, int group);
    // Decided once every placed instrument meets the rule (success 1); targets are the
    // bodies of the level's goal condition. Never decides while paused or without a level.
    [[nodiscard]] bool CheckGoal(uint8_t* success, const std::vector<b2Body*>& targets, const CPhysicsLevel* level);

    BodySet placed;
    BodySet satisfied;
};

// The points of the n-th level: -1 below 0, then 100, 400, 1000, 1600, 2500, and
// (n + 5) x (n + 1) x 100 from 5 on.
[[nodiscard]] int LevelPoints(int n);

class CLevelProgress {
public:
    enum Kind { kExplosion = 0, kSmall = 1, kLaser = 2, kSwitch = 3, kLevelBonus = 4 };

    void Reset() { counter = 0; }
    [[nodiscard]] static int ScoreFor(int kind, const CPhysicsLevel* level);
    // Adds and returns the points of the event.
    int Add(int kind, const CPhysicsLevel* level);
    // Only in hidden-object play: the level's points and the attempt's go to the profile.
    void Commit(const CPhysicsLevel* level) const;

    int counter = 0;
};
