#include "gui/base_gui.h"

#include <cmath>

bool CBaseGui::IsAtTarget() const {
    return std::fabs(position.x - moveTarget.x) < 0.001f && std::fabs(position.y - moveTarget.y) < 0.001f;
}
