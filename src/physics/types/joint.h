// Joint kinds and limit states of the physics engine, apart from the joints themselves
// (physics/joints) so that the data descriptions can bind them without the engine.
#pragma once

#include <cstdint>

enum b2JointType : int32_t {
    e_unknownJoint = 0,
    e_revoluteJoint = 1,
    e_prismaticJoint = 2,
    e_distanceJoint = 3,
    e_pulleyJoint = 4,
    e_mouseJoint = 5,
    e_gearJoint = 6,
};

enum b2LimitState : int32_t {
    e_inactiveLimit = 0,
    e_atLowerLimit = 1,
    e_atUpperLimit = 2,
    e_equalLimits = 3,
};
