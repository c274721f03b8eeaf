#include "dialogs/global_map_rules.h"

void BuildGlobalMapState(const TLocation& /*location*/) {}

bool IsSubLocationComplete(int /*subLocation*/, const TLocation& /*location*/, bool* visible) {
    if (visible != nullptr) {
        *visible = true;
    }
    return true;
}
