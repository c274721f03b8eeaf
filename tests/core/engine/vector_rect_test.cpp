/*
 * Pins down the numeric behaviour of InvSqrt, hgeVector and hgeRect, above all the approximate
 * square root and which rectangle edges count as inside.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "core/engine/rect.h"
#include "core/engine/vector.h"

namespace {

// The exact result would be 0.5. The second check fails if InvSqrt is made exact, which would also
// change the lengths Normalize produces.
TEST(InvSqrt, IsTheOneStepApproximation) {
    EXPECT_NEAR(InvSqrt(4.0f), 0.4991f, 0.0001f);
    EXPECT_NE(InvSqrt(4.0f), 0.5f);
}

TEST(HgeVector, Angles) {
    const hgeVector up(0, 1);
    const hgeVector right(1, 0);
    EXPECT_NEAR(up.Angle(), kPi / 2, 1e-6f);
    EXPECT_NEAR(right.Angle(&up), kPi / 2, 1e-3f);
}

TEST(HgeVector, RotateAndNormalize) {
    hgeVector v(2, 0);
    v.Rotate(kPi / 2);
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_NEAR(v.y, 2.0f, 1e-6f);
    v.Normalize();
    // The length comes out as 2 x 0.4991, about 0.998 rather than 1, so the expected value is
    // built with InvSqrt too.
    EXPECT_NEAR(v.y, 2.0f * InvSqrt(4.0f), 1e-6f);
    hgeVector zero;
    zero.Normalize();
    EXPECT_EQ(zero, hgeVector(0, 0));
}

// The left and top edges belong to the rectangle, the right and bottom ones do not.
TEST(HgeRect, TestPointEdges) {
    const hgeRect r(10, 20, 30, 40);
    const struct {
        float x, y;
        bool inside;
    } cases[] = {{10, 20, true}, {29.9f, 39.9f, true}, {30, 25, false}, {15, 40, false}, {9.9f, 25, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(r.TestPoint(c.x, c.y), c.inside);
    }
}

// Rectangles that only share an edge do not intersect. Each pair is tested both ways round because
// the answer must not depend on the order.
TEST(HgeRect, Intersect) {
    const hgeRect r(0, 0, 10, 10);
    const struct {
        hgeRect other;
        bool hit;
    } cases[] = {
        {{10, 0, 20, 10}, false}, {{0, 10, 10, 20}, false}, {{9, 9, 20, 20}, true}, {{2, 2, 3, 3}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.other.x1 << "," << c.other.y1);
        EXPECT_EQ(r.Intersect(c.other), c.hit);
        EXPECT_EQ(c.other.Intersect(r), c.hit);
    }
}

// The first point replaces the empty rectangle instead of stretching it from (0, 0), which would
// leave x1 at 0. Clear brings that state back.
TEST(HgeRect, EncapsulateStartsFromTheFirstPoint) {
    hgeRect r;
    EXPECT_TRUE(r.IsClean());
    r.Encapsulate(5, 6);
    EXPECT_FALSE(r.IsClean());
    EXPECT_EQ(r.x1, 5);
    EXPECT_EQ(r.x2, 5);
    r.Encapsulate(-1, 9);
    EXPECT_EQ(r.x1, -1);
    EXPECT_EQ(r.x2, 5);
    EXPECT_EQ(r.y1, 6);
    EXPECT_EQ(r.y2, 9);
    r.Clear();
    r.Encapsulate(1, 1);
    EXPECT_EQ(r.x1, 1);
    EXPECT_EQ(r.y2, 1);
}

}  // namespace
