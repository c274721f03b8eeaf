#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "imagegen/image_kinds.h"
#include "imagegen/png_file.h"
#include "imagegen/text_painter.h"

namespace tools {
namespace {

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    [[nodiscard]] uint8_t Alpha(int x, int y) const {
        return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3];
    }
    [[nodiscard]] uint8_t Red(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

Decoded DecodePng(const std::vector<uint8_t>& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Decoded out;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return out;
    image.format = PNG_FORMAT_RGBA;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr))
        return {};
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return out;
}

ImageRecipe Recipe(const std::string& line) {
    std::string error;
    auto recipe = ImageRecipeFromEntry(ParseManifest(line).at(0), &error);
    EXPECT_TRUE(recipe) << line << ": " << error;
    return recipe.value_or(ImageRecipe{});
}

TEST(ImagePainterTest, RefusesBadLines) {
    for (const char* line :
         {"a.png 0x5 disc", "a.png 5000x5 disc", "a.png 5x5 blob", "a.png 5x5", "a.png 5x5 disc frames=0",
          "a.png 1024x8 disc frames=8", "a.png 5x5 disc fg=red", "a.png 5x5 disc colour=FF0000",
          "a.cur 8x8 arrow frames=2", "a.cur 300x300 arrow", "a.cur 8x8 arrow hot=8,0",
          "a.png 8x8 pulse frames=2 text=A", "a.png 8x8 solid text=A size=2",
          "a.png 8x8 solid text=A cells=0x1", "a.png 8x8 solid text=\xFF", "a.png 8x8 solid lines=1,2,3",
          "a.png 8x8 solid lines=1,2,3,4/", "a.png 8x8 solid lines=1,2,3,4,5",
          "a.png 8x8 pulse frames=2 lines=0,0,7,7",
          // Options that would change nothing: a slip, not a wish.
          "a.png 8x8 solid size=12", "a.png 8x8 solid cells=2x2", "a.png 8x8 solid ink=FFFFFF",
          "a.png 8x8 arrow hot=1,1", "a.png 8x8 solid fg=", "a.png 8x8 solid fg=FF0000 fg=00FF00"}) {
        SCOPED_TRACE(line);
        std::string error;
        EXPECT_FALSE(ImageRecipeFromEntry(ParseManifest(line).at(0), &error));
        EXPECT_FALSE(error.empty());
    }
}

// A refused line keeps its number, which the generator's message names, and says what is wrong.
TEST(ImagePainterTest, ARefusedLineIsNamedByItsNumber) {
    const auto entries = ParseManifest("# images\na.png 8x8 disc\nb.png 8x8 disc\na.png 8x8 solid\n");
    ASSERT_EQ(entries.size(), 3u);
    std::string error;
    EXPECT_TRUE(ImageRecipeFromEntry(entries[1], &error)) << error;
    EXPECT_FALSE(ImageRecipeFromEntry(entries[2], &error));
    EXPECT_EQ(entries[2].line, 4);
    EXPECT_EQ(error, "path 'a.png' is made by line 2 already");
}

TEST(ImagePainterTest, DiscIsOpaqueInTheMiddleAndClearInTheCorners) {
    auto image = DecodePng(EncodePng(PaintImage(Recipe("d.png 16x16 disc fg=FF0000"))));
    ASSERT_EQ(image.width, 16);
    EXPECT_EQ(image.Alpha(8, 8), 255);
    EXPECT_EQ(image.Red(8, 8), 255);
    EXPECT_EQ(image.Alpha(0, 0), 0);
    // The edge is smoothed: some pixel on the rim is partly covered.
    EXPECT_GT(image.Alpha(8, 0), 0);
    EXPECT_LT(image.Alpha(8, 0), 255);
}

TEST(ImagePainterTest, StripHoldsOneCellPerFrame) {
    auto image = DecodePng(EncodePng(PaintImage(Recipe("s.png 32x16 pulse frames=4"))));
    EXPECT_EQ(image.width, 128);
    EXPECT_EQ(image.height, 16);
    // The pulse grows: the centre row is covered wider in the last frame than in the first.
    auto covered = [&](int frame) {
        int count = 0;
        for (int x = 0; x < 32; ++x)
            count += image.Alpha(frame * 32 + x, 8) > 0 ? 1 : 0;
        return count;
    };
    EXPECT_LT(covered(0), covered(3));
}

TEST(ImagePainterTest, GradientRunsFromForegroundToBackground) {
    auto image = DecodePng(EncodePng(PaintImage(Recipe("g.png 4x64 vgradient fg=FF0000 bg=000000"))));
    EXPECT_GT(image.Red(0, 0), 245);
    EXPECT_LT(image.Red(0, 63), 10);
    EXPECT_EQ(image.Alpha(2, 32), 255);
}

TEST(ImagePainterTest, ShadeIsClearAtTheMiddleAndForegroundAtTheCorners) {
    auto canvas = PaintImage(Recipe("s.png 32x32 shade fg=000000F0"));
    EXPECT_LT(canvas.At(16, 16).a, 0.01f);
    EXPECT_GT(canvas.At(0, 0).a, 0.9f);
    EXPECT_LT(canvas.At(16, 19).a, canvas.At(16, 22).a);
}

// A bar taller than wide stands: it reaches its top and bottom in its middle column and is
// round at both ends, as a lying one is at its left and right.
TEST(ImagePainterTest, BarRunsAlongItsLongerSide) {
    for (const char* line : {"b.png 24x56 bar fg=FF0000", "b.png 56x24 bar fg=FF0000"}) {
        SCOPED_TRACE(line);
        auto canvas = PaintImage(Recipe(line));
        const bool standing = canvas.Height() > canvas.Width();
        const int across = standing ? canvas.Width() : canvas.Height();
        const int along = standing ? canvas.Height() : canvas.Width();
        const auto at = [&](int a, int b) { return standing ? canvas.At(b, a).a : canvas.At(a, b).a; };
        EXPECT_GT(at(1, across / 2), 0.5f) << "one end";
        EXPECT_GT(at(along - 2, across / 2), 0.5f) << "the other end";
        EXPECT_GT(at(along / 2, 1), 0.5f) << "a side in the middle";
        EXPECT_LT(at(0, 0), 0.01f) << "a round corner";
        EXPECT_LT(at(along - 1, across - 1), 0.01f) << "the opposite corner";
    }
}

TEST(ImagePainterTest, EveryKindPaintsSomething) {
    for (const char* kind : {"solid", "vgradient", "hgradient", "glow", "shade", "disc", "ring", "panel", "bar",
                             "arrow", "crosshair", "magnifier", "hand", "pulse", "spinner", "rings", "dial"}) {
        SCOPED_TRACE(kind);
        auto canvas = PaintImage(Recipe(std::string("k.png 24x24 ") + kind + " bg=10203040"));
        int visible = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                visible += canvas.At(x, y).a > 0 ? 1 : 0;
        EXPECT_GT(visible, 0);
    }
}

// Two lines in ink over the panel: on them the ink, beside them the panel.
TEST(ImagePainterTest, LinesAreDrawnBetweenTheirEnds) {
    auto canvas = PaintImage(Recipe("l.png 40x40 solid fg=FFFFFF ink=000000 lines=5,10,35,10/20,15,20,35"));
    EXPECT_LT(canvas.At(20, 10).r, 0.1f);
    EXPECT_LT(canvas.At(20, 30).r, 0.1f);
    EXPECT_GT(canvas.At(20, 5).r, 0.9f);
    EXPECT_GT(canvas.At(30, 30).r, 0.9f);
}

// A clock face: marks at twelve and three o'clock, the face between them, clear corners.
TEST(ImagePainterTest, DialMarksTheHoursOnItsFace) {
    auto canvas = PaintImage(Recipe("c.png 200x200 dial fg=000000 bg=FFFFFF"));
    EXPECT_LT(canvas.At(100, 20).r, 0.2f);   // twelve
    EXPECT_LT(canvas.At(180, 100).r, 0.2f);  // three
    EXPECT_GT(canvas.At(140, 60).r, 0.9f);   // the face between the marks
    EXPECT_LT(canvas.At(2, 2).a, 0.01f);
}

// 120 pixels: lines at insets 0, 20 and 40, each 4 wide; the rings lie between them and the
// middle piece within inset 44.
TEST(ImagePainterTest, RingsNestTwoRingsRoundAMiddlePiece) {
    auto canvas = PaintImage(Recipe("r.png 120x120 rings fg=000000 bg=FFFFFF"));
    const struct {
        int inset;
        bool line;
    } cases[] = {{0, true}, {3, true}, {4, false}, {19, false}, {20, true}, {23, true},
                 {24, false}, {40, true}, {43, true}, {44, false}, {59, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inset);
        for (const auto& [x, y] : {std::pair{c.inset, 60}, {60, c.inset}, {119 - c.inset, 60}, {60, 119 - c.inset}}) {
            EXPECT_EQ(canvas.At(x, y).r < 0.5f, c.line) << x << "," << y;
        }
    }
}

TEST(ImagePainterTest, CursorFileCarriesHotSpotAndPng) {
    auto recipe = Recipe("c.cur 32x32 arrow hot=3,5");
    auto png = EncodePng(PaintImage(recipe));
    auto cursor = WrapPngAsCursor(png, 32, 32, recipe.hotX, recipe.hotY);
    ASSERT_EQ(cursor.size(), png.size() + 22);
    const uint8_t header[] = {0, 0, 2, 0, 1, 0, 32, 32, 0, 0, 3, 0, 5, 0};
    EXPECT_TRUE(std::equal(std::begin(header), std::end(header), cursor.begin()));
    EXPECT_EQ(cursor[18], 22);  // the image starts right after the header
    EXPECT_EQ(DecodePng({cursor.begin() + 22, cursor.end()}).width, 32);
}

TEST(ImagePainterTest, BlendComposesStraightAlpha) {
    Canvas canvas(1, 1);
    canvas.Set(0, 0, {0, 0, 1, 1});
    canvas.Blend(0, 0, {1, 0, 0, 1}, 0.5f);
    auto mixed = canvas.At(0, 0);
    EXPECT_NEAR(mixed.r, 0.5f, 0.01f);
    EXPECT_NEAR(mixed.b, 0.5f, 0.01f);
    EXPECT_EQ(mixed.a, 1.0f);
    Canvas clear(1, 1);
    clear.Blend(0, 0, {1, 1, 1, 0.5f}, 1.0f);
    EXPECT_NEAR(clear.At(0, 0).a, 0.5f, 0.01f);
    EXPECT_NEAR(clear.At(0, 0).r, 1.0f, 0.01f);  // no darkening from the empty pixel below
}

// A capital I in white over black: the stroke in the middle of the image, or of each cell.
TEST(ImagePainterTest, TextIsWrittenInItsInkCentredInTheImageOrInEachCell) {
    const struct {
        const char* line;
        std::vector<int> inkAt;  // columns on the middle row
        std::vector<int> blackAt;
    } cases[] = {
        {"t.png 64x32 solid fg=000000 text=I size=24 ink=FFFFFF", {32}, {4, 20, 44, 60}},
        {"t.png 64x32 solid fg=000000 text=II size=24 ink=FFFFFF cells=2x1", {16, 48}, {4, 32, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const ImageRecipe recipe = Recipe(c.line);
        Canvas canvas = PaintImage(recipe);
        std::string error;
        ASSERT_TRUE(PaintText(recipe, KELMORA_TEST_FONT, &canvas, &error)) << error;
        for (int x : c.inkAt) {
            EXPECT_GT(std::max(canvas.At(x, 16).r, canvas.At(x - 1, 16).r), 0.8f) << x;
        }
        for (int x : c.blackAt) {
            EXPECT_LT(canvas.At(x, 16).r, 0.1f) << x;
        }
    }
}

TEST(ImagePainterTest, TextWithoutAUsableFontIsAnError) {
    const ImageRecipe recipe = Recipe("t.png 16x16 solid text=A");
    Canvas canvas = PaintImage(recipe);
    for (const char* font : {"", "/nonexistent/font.ttf"}) {
        std::string error;
        EXPECT_FALSE(PaintText(recipe, font, &canvas, &error)) << font;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace tools
