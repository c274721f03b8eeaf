#include "physics_mode/ability.h"

#include <algorithm>
#include <iterator>

const std::array<const char*, kAbilityKindCount> g_abilityKindNames = {
    "EOA_BodyAbility",        "EOA_MagnetAbility",      "EOA_LazerAbility",
    "EOA_MirrorAbility",      "EOA_ChainAbility",       "EOA_MagnetInfluenceAbility",
    "EOA_GravitationAbility", "EOA_DynamitAbility",     "EOA_ShieldAbility",
    "EOA_AntiBoomAbility",    "EOA_PinionAbility",      "EOA_MineAbility",
    "EOA_ConveyorAbility",    "EOA_FanAbility",         "EOA_TransformerAbility",
    "EOA_SocketAbility",      "EOA_EngineAbility",      "EOA_InTeleportAbility",
    "EOA_OutTeleportAbility", "EOA_LeverAbility",       "EOA_SwitcherAbility",
    "EOA_RocketAbility",      "EOA_AntiGravAbility",    "EOA_BlackHoleAbility",
    "EOA_LazerTimerAbility"};

int AbilityKindOf(const std::string& name) {
    const auto found = std::find_if(g_abilityKindNames.begin(), g_abilityKindNames.end(),
                                    [&name](const char* kindName) { return name == kindName; });
    return found == g_abilityKindNames.end() ? -1 : static_cast<int>(std::distance(g_abilityKindNames.begin(), found));
}
