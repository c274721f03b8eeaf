// Shape kinds of the physics engine, apart from the shapes themselves so that the data
// descriptions bind them without the engine.
#pragma once

#include <cstdint>

enum b2ShapeType : int32_t {
    e_unknownShape = -1,
    e_circleShape = 0,
    e_boxShape = 1,
    e_polyShape = 2,
    e_shapeTypeCount = 4,  // 3 is reserved
};
