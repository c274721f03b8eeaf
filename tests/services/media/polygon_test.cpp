/*
 * Checks the polygon geometry on small shapes whose answers can be worked out by hand. Points are
 * added one by one while the polygon keeps its bounding box up to date, and ContainsPoint and
 * PolygonsOverlap are then asked about the finished shapes. The overlap test looks for a vertex of
 * one shape inside the other first, and compares edges only when told to.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "services/media/polygon.h"

namespace {

VMPolygon Polygon(std::initializer_list<hgeVector> points) {
    VMPolygon polygon;
    for (const hgeVector& point : points) {
        polygon.AddPoint(point);
    }
    return polygon;
}

TEST(PolygonTest, AddPointKeepsBoundsAndMirror) {
    const VMPolygon polygon = Polygon({{2, 3}, {-1, 5}, {4, -2}});
    EXPECT_EQ(polygon.minX, -1.0f);
    EXPECT_EQ(polygon.minY, -2.0f);
    EXPECT_EQ(polygon.maxX, 4.0f);
    EXPECT_EQ(polygon.maxY, 5.0f);
    EXPECT_EQ(polygon.mirrored, polygon.vertices);
}

TEST(PolygonTest, ContainsPointByTheEvenOddRule) {
    // A U shape: the notch between x 4 and 6 above y 4 is outside.
    const VMPolygon u = Polygon({{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 4}, {4, 4}, {4, 10}, {0, 10}});
    // From (2, 8) a line to the right meets the edges at x 4, 6 and 10, an odd number, so the
    // point is inside. From (5, 8) it meets only 6 and 10, so the notch is outside.
    const struct {
        const char* name;
        float x, y;
        bool inside;
    } cases[] = {
        {"left arm", 2, 8, true},
        {"bottom", 5, 2, true},
        {"notch", 5, 8, false},
        {"on the left edge", 0, 5, false},
        {"on the right edge of the box: still tested, and inside", 10, 5, true},
        {"left of the box", -0.5f, 5, false},
        {"right arm", 8, 9, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(u.ContainsPoint(c.x, c.y), c.inside);
    }
    // A polygon without points contains nothing.
    EXPECT_FALSE(VMPolygon().ContainsPoint(0, 0));
}

TEST(PolygonTest, OverlapByVerticesThenEdges) {
    const VMPolygon square = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const VMPolygon corner = Polygon({{8, 8}, {20, 8}, {20, 20}, {8, 20}});
    const VMPolygon far = Polygon({{30, 30}, {40, 30}, {40, 40}});
    const VMPolygon inner = Polygon({{-5, -5}, {15, -5}, {15, 15}, {-5, 15}});
    // A plus sign: no vertex of either bar lies inside the other.
    const VMPolygon across = Polygon({{-10, -1}, {10, -1}, {10, 1}, {-10, 1}});
    const VMPolygon upright = Polygon({{-1, -10}, {1, -10}, {1, 10}, {-1, 10}});
    // The bars cross at four points. From (-5, 0) the two at x -1 are equally near (16 + 1 = 17
    // squared, against 37 for those at x 1), and the one on the earlier edge, (-1, -1), is
    // reported.
    const hgeVector left(-5, 0);
    const struct {
        const char* name;
        const VMPolygon &a, &b;
        bool edges;
        const hgeVector* reference;
        bool overlap;
        hgeVector at;
    } cases[] = {
        {"apart", square, far, true, nullptr, false, {}},
        {"a corner of the first inside", corner, square, false, nullptr, true, {8, 8}},
        {"the second's vertex inside the first", inner, square, false, nullptr, true, {0, 0}},
        {"crossing bars without edge tests", across, upright, false, nullptr, false, {}},
        {"crossing bars, first crossing", across, upright, true, nullptr, true, {1, -1}},
        {"crossing bars, nearest the reference", across, upright, true, &left, true, {-1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at a point that no row expects, so an overlap reported without its position
        // fails.
        hgeVector at(-99, -99);
        EXPECT_EQ(PolygonsOverlap(c.a, c.b, &at, c.edges, c.reference), c.overlap);
        if (c.overlap) {
            EXPECT_NEAR(at.x, c.at.x, 1e-5f);
            EXPECT_NEAR(at.y, c.at.y, 1e-5f);
        }
    }
}

TEST(PolygonTest, FromSegmentBuildsTheRectangleAroundIt) {
    VMPolygon band;
    // The width is measured to each side: 2 gives a band 4 across, from y -2 to 2, which is why y
    // 1 is inside and y 3 is not.
    band.FromSegment({0, 0}, {10, 0}, 2.0f);
    ASSERT_EQ(band.mirrored.size(), 4u);
    const hgeVector corners[] = {{0, -2}, {10, -2}, {10, 2}, {0, 2}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(band.mirrored[i].x, corners[i].x, 1e-3f);
        EXPECT_NEAR(band.mirrored[i].y, corners[i].y, 1e-3f);
    }
    EXPECT_TRUE(band.ContainsPoint(5, 1));
    EXPECT_FALSE(band.ContainsPoint(5, 3));
}

}  // namespace
