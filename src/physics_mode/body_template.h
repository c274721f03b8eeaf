// The definition bundle of one physics object that the object library keeps.
#pragma once

#include <array>
#include <string>

#include "data/records/physics_desc.h"
#include "physics/dynamics/body.h"
#include "physics/shapes/shape_def.h"

struct CBodyTemplate {
    b2BodyDef bodyDef;  // its shape slots point into the definitions below
    TBodyDesc desc;
    std::array<b2CircleDef, b2_maxShapesPerBody> circles{};
    std::array<b2PolyDef, b2_maxShapesPerBody> polygons{};
    int instrumentCount = 0;  // how many the player may place; 0 for child templates
    std::string name;         // the type name, or "AnyChield" once reused for a child body
    std::string displayName;  // from the instrument descriptions
    std::string descriptionText;
};
