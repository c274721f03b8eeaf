/*
 * Checks textures and resource files through the engine's public calls: creating, locking, loading
 * from memory or by name, and drawing. Most cases write or load texels, then compare a copy read
 * back through a lock, or a rendered frame, with exact values. The later cases install hooks that
 * serve one PNG from memory and decode it to a fixed pixel, so a result shows whether the hooks
 * were used. Those hooks are plain functions and report through globals, which outlive a single
 * test and so have to be set up again before they are relied on.
 */
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "d3d/image_codec.h"
#include "platform/engine/engine_fixture.h"

namespace {

using TextureTest = EngineFixture;

// Rows are packed, 4 bytes a pixel, so argb must hold width * height values. A failed encode is
// recorded with EXPECT because ASSERT cannot be used in a function that returns a value.
std::vector<uint8_t> PngOf(int width, int height, const std::vector<uint32_t>& argb) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(d3d::EncodeImage(d3d::ImageFormat::Png, reinterpret_cast<const uint8_t*>(argb.data()), width,
                                 height, width * 4, true, &bytes));
    return bytes;
}

// The copy is made before unlocking, as the pointer belongs to the lock. The texture must not be
// locked already, or the lock here would give null.
std::vector<uint32_t> ReadAll(HGE* hge, HTEXTURE texture) {
    const int count = hge->Texture_GetWidth(texture) * hge->Texture_GetHeight(texture);
    const uint32_t* pixels = hge->Texture_Lock(texture, true);
    std::vector<uint32_t> out(pixels, pixels + count);
    hge->Texture_Unlock(texture);
    return out;
}

TEST_F(TextureTest, LockedRectangleRowsAreTheTextureWidthApart) {
    HTEXTURE texture = hge->Texture_Create(5, 3);
    ASSERT_NE(texture, nullptr);
    uint32_t* rect = hge->Texture_Lock(texture, false, 1, 1, 3, 2);
    ASSERT_NE(rect, nullptr);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // The step between rows is the texture's width, 5, not the rectangle's 3. For x = 2, y
            // = 1 this is rect[7], which lands in column 3 of row 2 of the texture.
            rect[y * 5 + x] = 0xFF000000u | (y << 8) | x;
        }
    }
    hge->Texture_Unlock(texture);
    const std::vector<uint32_t> expected = {0, 0,          0,          0,          0,  //
                                            0, 0xFF000000, 0xFF000001, 0xFF000002, 0,  //
                                            0, 0xFF000100, 0xFF000101, 0xFF000102, 0};
    EXPECT_EQ(ReadAll(hge, texture), expected);

    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(locked.Pitch, 20);
    // Five texels to row 1, then column 2: the second texel written through the rectangle, which
    // began at column 1.
    EXPECT_EQ(static_cast<uint32_t*>(locked.pBits)[5 + 2], 0xFF000001u);
    texture->UnlockRect(0);
    hge->Texture_Free(texture);
}

TEST_F(TextureTest, BadSizesAndLocksFail) {
    EXPECT_EQ(hge->Texture_Create(0, 4), nullptr);
    EXPECT_EQ(hge->Texture_Create(-1, 4), nullptr);
    EXPECT_EQ(hge->Texture_Create(1 << 20, 1 << 20), nullptr);
    HTEXTURE texture = hge->Texture_Create(4, 4);
    const struct {
        // In a 4 x 4 texture: left of the edge, past the far corner (3 + 2 = 5), starting on the
        // right edge with no size, and one texel too wide.
        int left, top, width, height;
    } outside[] = {{-1, 0, 2, 2}, {3, 3, 2, 2}, {4, 0, 0, 0}, {0, 0, 5, 1}};
    for (const auto& rect : outside) {
        SCOPED_TRACE(testing::Message()
                     << rect.left << "," << rect.top << " " << rect.width << "x" << rect.height);
        EXPECT_EQ(hge->Texture_Lock(texture, true, rect.left, rect.top, rect.width, rect.height), nullptr);
    }
    ASSERT_NE(hge->Texture_Lock(texture, false), nullptr);
    EXPECT_EQ(hge->Texture_Lock(texture, true), nullptr);  // already locked
    hge->Texture_Unlock(texture);
    // The refused second lock must not disturb the first: a single unlock is enough to make the
    // texture lockable again.
    EXPECT_NE(hge->Texture_Lock(texture, true), nullptr);
    hge->Texture_Unlock(texture);
    hge->Texture_Free(texture);
    EXPECT_EQ(hge->Texture_Lock(nullptr, true), nullptr);
    EXPECT_EQ(hge->Texture_GetWidth(nullptr), 0);
}

TEST_F(TextureTest, TextureFilledOnAnotherThreadDraws) {
    HTEXTURE texture = nullptr;
    std::thread loader([&] {
        texture = hge->Texture_Create(2, 2);
        uint32_t* pixels = hge->Texture_Lock(texture, false);
        std::fill_n(pixels, 4, 0xFF336699u);
        hge->Texture_Unlock(texture);
    });
    // Joining first makes the thread's writes to the handle and the texels visible here, and the
    // engine is not used from two threads at once.
    loader.join();
    ASSERT_NE(texture, nullptr);
    const hgeQuad quad = Quad(0, 0, 2, 2, texture, 0xFFFFFFFF, BLEND_DEFAULT);
    EXPECT_EQ(Render(2, 2, 0, [&] { hge->Gfx_RenderQuad(&quad); }), std::vector<uint32_t>(4, 0xFF336699u));
    hge->Texture_Free(texture);
}

TEST_F(TextureTest, LoadsPngAndJpegFromMemoryAndRejectsOtherBytes) {
    // Half-transparent red and blue with zero alpha must both come back unchanged, so loading may
    // neither premultiply colours nor clear hidden ones.
    const std::vector<uint32_t> texels = {0x80FF0000, 0xFF00FF00, 0x000000FF, 0xFFFFFFFF};
    const std::vector<uint8_t> png = PngOf(2, 2, texels);
    HTEXTURE texture = hge->Texture_Load(reinterpret_cast<const char*>(png.data()), png.size());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(ReadAll(hge, texture), texels);
    hge->Texture_Free(texture);

    std::vector<uint8_t> jpeg;
    const std::vector<uint32_t> grey(64, 0xFF808080);
    ASSERT_TRUE(d3d::EncodeImage(d3d::ImageFormat::Jpeg, reinterpret_cast<const uint8_t*>(grey.data()), 8, 8,
                                 32, false, &jpeg));
    texture = hge->Texture_Load(reinterpret_cast<const char*>(jpeg.data()), jpeg.size());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(hge->Texture_GetWidth(texture), 8);
    // JPEG is lossy, so the grey may be off by up to 2.
    EXPECT_NEAR(ReadAll(hge, texture)[0] & 0xFF, 0x80, 2);
    hge->Texture_Free(texture);

    const std::string garbage = "not an image at all";
    // Cut in half, the data still begins like a PNG, so checking the signature alone would not
    // reject it.
    const std::vector<uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
    EXPECT_EQ(hge->Texture_Load(garbage.c_str(), garbage.size()), nullptr);
    EXPECT_EQ(hge->Texture_Load(reinterpret_cast<const char*>(truncated.data()), truncated.size()), nullptr);
    // With no size given, the first argument is a file name instead of image bytes.
    EXPECT_EQ(hge->Texture_Load("no/such/file.png"), nullptr);
}

TEST_F(TextureTest, WithoutHooksFilesComeFromTheDiskWithEitherSlash) {
    const std::string folder = ::testing::TempDir() + "resources";
    mkdir(folder.c_str(), 0755);
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is loaded.
    std::ofstream(folder + "/note.txt") << "hello";
    std::string name = folder + "\\note.txt";
    uint32_t size = 0;
    char* data = static_cast<char*>(hge->Resource_Load(name.c_str(), &size));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(data, size), "hello");
    hge->Resource_Free(data);
    EXPECT_EQ(hge->Resource_Load((folder + "/missing.txt").c_str(), &size), nullptr);
    // The earlier load left 5 here, so 0 shows that a failed load resets the size.
    EXPECT_EQ(size, 0u);
    const std::string made = hge->Resource_MakePath("Data\\main.res");
    EXPECT_EQ(made.substr(made.size() - 14), "/Data/main.res");
    EXPECT_EQ(made[0], '/');
}

// The game's hooks: files from a table in memory, PNGs decoded by the game.
std::vector<uint8_t> g_servedFile;
uint8_t* g_decodedRows = nullptr;
// Set only when the rows handed back are the very ones last decoded.
bool g_rowsFreed = false;

// Matches the name exactly, backslash included, so the engine has to pass it on as the caller
// wrote it. The copy is made with new[] because LogoFreeHook releases it with delete[].
char* LogoReadHook(const char* name, uint32_t* size) {
    if (std::string(name) != "Data\\logo.png") {
        return nullptr;
    }
    char* copy = new char[g_servedFile.size()];
    memcpy(copy, g_servedFile.data(), g_servedFile.size());
    *size = static_cast<uint32_t>(g_servedFile.size());
    return copy;
}

int LogoFreeHook(char* buffer) {
    delete[] buffer;
    return 1;
}

// Whatever the bytes, one opaque pixel B=1 G=2 R=3 in RGB rows.
uint8_t* DecodeHook(const uint8_t*, uint32_t, int* width, int* height, int* colorType) {
    *width = *height = 1;
    *colorType = 2;
    g_decodedRows = new uint8_t[3]{1, 2, 3};
    return g_decodedRows;
}

void ImageFreeHook(uint8_t* rows) {
    // Compared before the delete, as a pointer's value may not be relied on afterwards.
    g_rowsFreed = rows == g_decodedRows;
    delete[] rows;
}

TEST_F(TextureTest, FilesAndPngsGoThroughTheGamesHooks) {
    // The served pixel is black while the hook decodes to another colour, so the two decoders
    // cannot be confused.
    g_servedFile = PngOf(1, 1, {0xFF000000});
    hge->System_SetState(HGE_FILEREADFUNC, LogoReadHook);
    hge->System_SetState(HGE_FILEFREEFUNC, LogoFreeHook);
    hge->System_SetState(HGE_IMAGEDECODEFUNC, DecodeHook);
    hge->System_SetState(HGE_IMAGEFREEFUNC, ImageFreeHook);

    uint32_t size = 0;
    void* data = hge->Resource_Load("Data\\logo.png", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, g_servedFile.size());
    hge->Resource_Free(data);
    EXPECT_EQ(hge->Resource_Load("Data\\missing.png"), nullptr);

    HTEXTURE texture = hge->Texture_Load("Data\\logo.png");
    ASSERT_NE(texture, nullptr);
    // The row bytes 1, 2, 3 fill the texel from its lowest byte up, and alpha becomes FF because
    // the rows carry none.
    EXPECT_EQ(ReadAll(hge, texture), std::vector<uint32_t>{0xFF030201});
    EXPECT_TRUE(g_rowsFreed);
    hge->Texture_Free(texture);
}

int g_decodeCalls = 0;

uint8_t* CountingDecodeHook(const uint8_t* data, uint32_t size, int* width, int* height, int* colorType) {
    ++g_decodeCalls;
    return DecodeHook(data, size, width, height, colorType);
}

// Resets the count and the flag before installing the hooks, so that results of an earlier test
// cannot satisfy this one.
void ServeLogoThroughHooks(HGE* hge, const std::vector<uint8_t>& png) {
    g_servedFile = png;
    g_decodeCalls = 0;
    g_rowsFreed = false;
    hge->System_SetState(HGE_FILEREADFUNC, LogoReadHook);
    hge->System_SetState(HGE_FILEFREEFUNC, LogoFreeHook);
    hge->System_SetState(HGE_IMAGEDECODEFUNC, CountingDecodeHook);
    hge->System_SetState(HGE_IMAGEFREEFUNC, ImageFreeHook);
}

TEST_F(TextureTest, AFileImageIsDecodedWhenFirstDrawnAndOnlyOnce) {
    ServeLogoThroughHooks(hge, PngOf(1, 1, {0xFF000000}));
    HTEXTURE texture = hge->Texture_Load("Data\\logo.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(hge->Texture_GetWidth(texture), 1);
    // The width is already known without decoding, so it must come from the file's header.
    EXPECT_EQ(g_decodeCalls, 0);

    const hgeQuad quad = Quad(0, 0, 1, 1, texture, 0xFFFFFFFF, BLEND_DEFAULT);
    EXPECT_EQ(Render(1, 1, 0, [&] { hge->Gfx_RenderQuad(&quad); }), std::vector<uint32_t>{0xFF030201});
    EXPECT_EQ(ReadAll(hge, texture), std::vector<uint32_t>{0xFF030201});
    // Drawing and then locking both need the texels, yet the second use must find them already
    // decoded.
    EXPECT_EQ(g_decodeCalls, 1);
    EXPECT_TRUE(g_rowsFreed);
    hge->Texture_Free(texture);
}

TEST_F(TextureTest, AFileImageNotDecodingToItsHeadersSizeStaysTransparentWithALogLine) {
    ServeLogoThroughHooks(hge, PngOf(2, 1, {0xFF000000, 0xFF000000}));  // the hook decodes 1 x 1
    HTEXTURE texture = hge->Texture_Load("Data\\logo.png");
    ASSERT_NE(texture, nullptr);
    // The texture keeps the header's 2 x 1 size, and neither texel takes the hook's single pixel.
    // The rows must be freed even though they are rejected.
    EXPECT_EQ(ReadAll(hge, texture), std::vector<uint32_t>(2, 0u));
    EXPECT_TRUE(g_rowsFreed);
    hge->Texture_Free(texture);
    std::ifstream log(::testing::TempDir() + "/kelmora.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Can't decode image: Data\\logo.png"), std::string::npos);
}

}  // namespace
