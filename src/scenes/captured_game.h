// A live game as the location-state capture sees it; the game base implements it.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

struct TLocationState;

// The game's own counters that the sub-location's record keeps.
struct TCapturedCounters {
    int32_t gameValue = 0;
    int32_t trailingCounter = 0;
    uint8_t gameFlag = 0;
    std::set<std::string> awardedAchievements;
    std::map<std::string, int32_t> foundCounts;  // per found-object name
};

class CCapturedGame {
public:
    // The game writes its state texts into the record.
    virtual void StoreState(TLocationState* state) = 0;
    virtual void StoreStateChecked(TLocationState* state) = 0;
    // True when the game wrote the scene of its room.
    virtual bool StoreSceneState(TLocationState* state) = 0;
    [[nodiscard]] virtual bool HasSearchList() const = 0;
    [[nodiscard]] virtual std::string GetProgressText() const = 0;
    [[nodiscard]] virtual TCapturedCounters GetCapturedCounters() const = 0;

protected:
    CCapturedGame() = default;
    ~CCapturedGame() = default;
    CCapturedGame(const CCapturedGame&) = default;
    CCapturedGame& operator=(const CCapturedGame&) = default;
};
