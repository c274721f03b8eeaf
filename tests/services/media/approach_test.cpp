/*
 * Checks the movement, angle, grid and segment helpers against tables of inputs and expected
 * results. The approach helpers change a value in place through a pointer and return true while it
 * is still on its way, false once it has arrived. Their step is speed times the frame time, so
 * those tables run inside one engine frame through InFrame. The angle, grid and segment helpers
 * depend on their arguments alone and are tested without starting the engine.
 */
#include <gtest/gtest.h>

#include <limits>
#include <numbers>

#include "core/engine/vector.h"
#include "core/headless_engine.h"
#include "services/media/approach.h"
#include "services/media/geometry.h"

namespace {

// Every case runs inside a frame of half a second.
class ApproachTest : public HeadlessEngine {
protected:
    void SetUp() override { StartEngine({{"KELMORA_FRAME_DT", "0.5"}}); }
    // The check runs once, in a single frame, so every row of a table sees the same time step of
    // 0.5 s: a speed of 100 moves a value by 50.
    void InFrame(const std::function<void()>& check) { RunFrames(1, check); }
};

// The overshoot is what is left of the step after arrival, with the sign of the movement: 0 + 600
// * 0.5 = 300 passes 255 by 45, and 255 - 300 passes 0 by -45. Landing exactly on the target
// already counts as arrived. In the last row the step would be 50, yet no overshoot is expected,
// because a start this close to the target counts as being there.
TEST_F(ApproachTest, ApproachValueStepsAndReportsTheOvershoot) {
    struct Case {
        float from, target, speed;
        float value, overshoot;
        bool moving;
    };
    const Case cases[] = {
        {0.0f, 255.0f, 600.0f, 255.0f, 45.0f, false},
        {255.0f, 0.0f, 600.0f, 0.0f, -45.0f, false},
        {0.0f, 255.0f, 100.0f, 50.0f, 0.0f, true},
        {0.0f, 50.0f, 100.0f, 50.0f, 0.0f, false},
        {10.0f, 10.000001f, 100.0f, 10.000001f, 0.0f, false},
    };
    InFrame([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.from << " -> " << c.target << " at " << c.speed);
            float value = c.from;
            float overshoot = 0.0f;
            EXPECT_EQ(ApproachValue(&value, c.target, c.speed, &overshoot), c.moving);
            EXPECT_FLOAT_EQ(value, c.value);
            EXPECT_FLOAT_EQ(overshoot, c.overshoot);
        }
    });
}

// Unlike ApproachValue, this one also arrives when the step ends just short of the target. From
// 100 at speed 198.5 the step is 99.25, and the 0.75 left over is dropped, giving 0. From 254.5 a
// step of 0.05 is enough to reach 255.
TEST_F(ApproachTest, ApproachValueSnapArrivesWithinOne) {
    struct Case {
        float from, target, speed, value;
        bool moving;
    };
    const Case cases[] = {
        {254.5f, 255.0f, 0.1f, 255.0f, false},  {0.0f, 255.0f, 100.0f, 50.0f, true},
        {0.0f, 255.0f, 1000.0f, 255.0f, false}, {100.0f, 0.0f, 198.5f, 0.0f, false},
        {100.0f, 0.0f, 100.0f, 50.0f, true},
    };
    InFrame([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.from << " -> " << c.target << " at " << c.speed);
            float value = c.from;
            EXPECT_EQ(ApproachValueSnap(&value, &c.target, c.speed), c.moving);
            EXPECT_FLOAT_EQ(value, c.value);
        }
    });
}

// One unit of speed is 333 pixels per second, so speed 1 covers 166.5 in this frame. A target 100
// away is passed by 66.5, reported as a vector along the path. A point half a pixel away arrives
// even at speed 0.
TEST_F(ApproachTest, ApproachPointMovesInUnitsOf333PerSecond) {
    struct Case {
        hgeVector from, target;
        float speed;
        hgeVector point, overshoot;
        bool moving;
    };
    const Case cases[] = {
        {{0.0f, 0.0f}, {1000.0f, 0.0f}, 1.0f, {166.5f, 0.0f}, {}, true},
        {{0.0f, 0.0f}, {0.0f, -1000.0f}, 2.0f, {0.0f, -333.0f}, {}, true},
        {{0.0f, 0.0f}, {100.0f, 0.0f}, 1.0f, {100.0f, 0.0f}, {66.5f, 0.0f}, false},
        {{0.0f, 0.0f}, {0.5f, 0.0f}, 0.0f, {0.5f, 0.0f}, {}, false},
        {{3.0f, 3.0f}, {3.0f, 3.0f}, 1.0f, {3.0f, 3.0f}, {}, false},
    };
    InFrame([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "to " << c.target.x << "," << c.target.y << " at " << c.speed);
            hgeVector point = c.from;
            // Starts at a value no row expects, so an arrival without overshoot passes only if the
            // function writes the zeros itself.
            hgeVector overshoot(-1.0f, -1.0f);
            EXPECT_EQ(ApproachPoint(&point, &c.target, c.speed, &overshoot), c.moving);
            EXPECT_NEAR(point.x, c.point.x, 1e-3f);
            EXPECT_NEAR(point.y, c.point.y, 1e-3f);
            // The overshoot is compared on arrival only; for a point still moving the test leaves
            // its content open.
            if (!c.moving) {
                EXPECT_NEAR(overshoot.x, c.overshoot.x, 1e-3f);
                EXPECT_NEAR(overshoot.y, c.overshoot.y, 1e-3f);
            }
        }
    });
}

// Results stay between pi and 2 pi, with 0 standing for the upper end. From 6 the step gives 6.5,
// past 2 pi (about 6.283), and the angle ends at 0. From 0 towards 5 the turn starts at 2 pi and
// goes down to about 5.783. From 1 the step gives 1.5, still under pi, so the result is pi and the
// turn goes on.
TEST_F(ApproachTest, ApproachAngleTurnsWithinTheUpperHalf) {
    struct Case {
        const char* name;
        float from, target, speed, angle;
        bool moving;
    };
    const Case cases[] = {
        {"up to a larger target", 4.0f, 5.0f, 1.0f, 4.5f, true},
        {"down to a smaller target", 5.0f, 4.0f, 1.0f, 4.5f, true},
        {"past 2 pi to 0", 6.0f, 0.0f, 1.0f, 0.0f, false},
        {"0 counts as 2 pi", 0.0f, 5.0f, 1.0f, 2.0f * kPi - 0.5f, true},
        {"passing the target", 4.0f, 4.2f, 1.0f, 4.2f, false},
        {"down near pi", 3.3f, 3.2f, 0.1f, 3.25f, true},
        {"from the lower half: raised to pi", 1.0f, 4.0f, 1.0f, kPi, true},
    };
    InFrame([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            float angle = c.from;
            EXPECT_EQ(ApproachAngle(&angle, &c.target, c.speed), c.moving);
            EXPECT_NEAR(angle, c.angle, 1e-5f);
        }
    });
}

// Angles beyond one turn are halved until they fit instead of losing whole turns: 20 becomes 10,
// then 5. A negative result then gains 2 pi, so -20 goes through -5 to 2 pi - 5. Exactly 2 pi is
// kept and not folded to 0.
TEST(AngleTest, NormalizeAngleFoldsIntoOneTurn) {
    const struct {
        float in, out;
    } cases[] = {
        {1.0f, 1.0f},  {2.0f * kPi, 2.0f * kPi},    {-kPi / 2.0f, 1.5f * kPi}, {-5.0f, 2.0f * kPi - 5.0f},
        {20.0f, 5.0f}, {-20.0f, 2.0f * kPi - 5.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_NEAR(NormalizeAngle(c.in), c.out, 1e-5f);
    }
    for (const float endless :
         {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
          std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(endless);
        EXPECT_EQ(NormalizeAngle(endless), 0.0f) << "halving never ends for these";
    }
    // Angle 0 points along negative x, and positive y lies at 1.5 pi.
    EXPECT_NEAR(VectorAngle(-1.0f, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(VectorAngle(0.0f, 1.0f), 1.5f * kPi, 1e-5f);
}

// Cells are numbered row by row: column 2 of row 1 in a grid 4 wide is 1 * 4 + 2 = 6. Index 12 is
// the first one past a grid of 4 by 3. Anything outside gives -1, for both members of a cell.
TEST(GridTest, CellsAndIndicesInsideTheGridOnly) {
    EXPECT_EQ(CellToIndex(2, 1, 4, 3), 6);
    EXPECT_EQ(CellToIndex(4, 0, 4, 3), -1);
    EXPECT_EQ(CellToIndex(0, 3, 4, 3), -1);
    EXPECT_EQ(CellToIndex(-1, 0, 4, 3), -1);
    const GridCell cell = IndexToCell(6, 4, 3);
    EXPECT_EQ(cell.column, 2);
    EXPECT_EQ(cell.row, 1);
    for (const int index : {12, -1}) {
        const GridCell outside = IndexToCell(index, 4, 3);
        EXPECT_EQ(outside.column, -1);
        EXPECT_EQ(outside.row, -1);
    }
}

// Only the segments count, not the lines through them: in the last row the lines would meet at (2,
// 2), beyond the end of the first segment. A shared end point is a hit.
TEST(SegmentTest, IntersectionAndNearness) {
    const struct {
        const char* name;
        hgeVector a, b, c, d;
        bool hit;
        hgeVector at;
    } cases[] = {
        {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, {1, 1}},
        {"touching at an end", {0, 0}, {2, 0}, {2, -1}, {2, 1}, true, {2, 0}},
        {"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false, {}},
        {"short of each other", {0, 0}, {1, 1}, {0, 4}, {4, 0}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hgeVector at(-9.0f, -9.0f);
        EXPECT_EQ(SegmentIntersect(c.a, c.b, c.c, c.d, &at), c.hit);
        if (c.hit) {
            EXPECT_NEAR(at.x, c.at.x, 1e-5f);
            EXPECT_NEAR(at.y, c.at.y, 1e-5f);
        }
    }
    const hgeVector a(0, 0);
    const hgeVector b(10, 0);
    // The 4 is the full width of the band around the segment, so a point may be at most 2 away:
    // 2.0 is near, 2.1 is not.
    EXPECT_TRUE(IsPointNearSegment(a, b, 4.0f, {5.0f, 2.0f}));
    EXPECT_FALSE(IsPointNearSegment(a, b, 4.0f, {5.0f, 2.1f}));
    EXPECT_FALSE(IsPointNearSegment(a, b, 4.0f, {10.5f, 0.0f})) << "beyond the end";
    EXPECT_FALSE(IsPointNearSegment(a, a, 4.0f, a)) << "a zero-length segment has no points";
}

}  // namespace
