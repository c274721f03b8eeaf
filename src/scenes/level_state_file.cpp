// The physics-level state: the total score and a scrambled scene text of the physics world,
// in "<name>.level". It has a file of its own: written over "<name>.save" it would destroy
// the player's hidden-object progress. Nothing reads it back.
#include <optional>
#include <string>

#include "scenes/globals.h"
#include "scenes/physics_level_lookup.h"
#include "scenes/progress_hooks.h"
#include "scenes/profile.h"
#include "scenes/profile_folder.h"
#include "scenes/user_file.h"

namespace {

constexpr unsigned char kScrambleKey = 0xA5;

void Scramble(std::string* bytes) {
    for (char& byte : *bytes) {
        byte = static_cast<char>(static_cast<unsigned char>(byte) ^ kScrambleKey);
    }
}

}  // namespace

CPhysicsLevel* FindSavedPhysicsLevel(const std::string& /*name*/) {
    return nullptr;
}

CPhysicsLevel* CProfile::GetSavedPhysicsLevel() const {
    return FindSavedPhysicsLevel({});
}

bool CProfile::SaveLevelState(const std::string* levelName) {
    if (g_physicsGroup != -1) {
        return false;
    }
    std::optional<std::string> dump;
    if (levelName != nullptr && !(dump = g_progressHooks.physicsSceneText())) {
        return false;
    }
    if (!MakePlayerFolder(name)) {
        return false;
    }
    UserFileWriter file;
    file.WriteI32(totalScore);
    if (levelName != nullptr) {
        Scramble(&*dump);
        file.WriteText(*levelName);
        file.WriteText(*dump);
    }
    if (!file.Commit(*PlayerFile(name, ".level"))) {
        return false;
    }
    UpdateRankTitle();
    Save();
    return true;
}
