// Which pairs of shapes may collide; the world asks its filter for every new broad-phase pair.
#pragma once

struct b2Shape;

class b2CollisionFilter {
public:
    virtual ~b2CollisionFilter() = default;
    // Shapes of one non-zero group collide when the group is positive and never when it is
    // negative; other shapes when each one's category is in the other's mask.
    virtual bool ShouldCollide(const b2Shape* shape1, const b2Shape* shape2) const;
};

// Shared by every world.
extern b2CollisionFilter b2_defaultFilter;
