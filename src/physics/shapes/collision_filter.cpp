/*
 * A shared non-zero group decides alone: two shapes in group -2 are refused here, whatever their
 * category and mask bits allow.
 */
#include "physics/shapes/collision_filter.h"

#include "physics/shapes/shape.h"

b2CollisionFilter b2_defaultFilter;

bool b2CollisionFilter::ShouldCollide(const b2Shape* shape1, const b2Shape* shape2) const {
    if (shape1->m_groupIndex == shape2->m_groupIndex && shape1->m_groupIndex != 0) {
        return shape1->m_groupIndex > 0;
    }
    return (shape1->m_maskBits & shape2->m_categoryBits) != 0 &&
           (shape1->m_categoryBits & shape2->m_maskBits) != 0;
}
