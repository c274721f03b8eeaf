// The profile's progress record is not built yet: nothing is kept, and every question
// answers as for a new player without a profile.
#include "game/progress_use.h"

#include "game/base_game.h"

bool RecordPromptShown(const std::string& /*key*/) {
    return true;
}

void AddProfilePlayTime(float /*dt*/) {}

int ProfileFindCount(const std::string& /*type*/) {
    return 0;
}

bool UnlockAchievement(const std::string& /*name*/) {
    return false;
}

int RecordGlobalObjectPart(const std::string& /*globalName*/, const std::string& /*partName*/) {
    return -1;
}

void AddGlobalObjectScore(int /*points*/) {}

void SaveProfileProgress() {}

void CBaseGame::ApplyActivatedObject(int /*gameNumber*/, const std::string& /*name*/) {}

void CBaseGame::ApplyAcceptedObject(int /*gameNumber*/, const std::string& /*name*/) {}

void CBaseGame::ApplyIteratedObject(int /*gameNumber*/, const std::string& /*name*/, int /*special*/) {}

bool CBaseGame::AllLocationsCompleted() {
    return false;
}
