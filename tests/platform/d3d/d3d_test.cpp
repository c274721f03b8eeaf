/*
 * Exercises a Direct3D 9 interface and its D3DX helpers on a device made anew for each test.
 * Pixels go in through a locked rectangle or an encoded picture and are read back straight from
 * the texture's memory, so that layout, colour key and format can be compared exactly. Other
 * checks cover reference counts, sampler states and the error codes for bad arguments and damaged
 * pictures. Tests release the textures they obtain before the fixture releases the device.
 */
#include "d3d/d3d9.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "d3d/image_codec.h"
#include "largest_allocation.h"

namespace {

class D3dTest : public ::testing::Test {
protected:
    void TearDown() override { device->Release(); }

    // A managed A8R8G8B8 texture through D3DX, filled from argb.
    IDirect3DTexture9* MakeTexture(int width, int height, const std::vector<uint32_t>& argb) {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(D3DXCreateTexture(device, width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
                  D3D_OK);
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD), D3D_OK);
        // The pixels are copied as one block, which fits because a row takes exactly width * 4
        // bytes; argb must hold no more than width * height values.
        memcpy(locked.pBits, argb.data(), argb.size() * 4);
        texture->UnlockRect(0);
        return texture;
    }

    // Copies the pixels row by row without gaps, so the pixel (x, y) is found at index y * width +
    // x.
    static std::vector<uint32_t> Pixels(IDirect3DTexture9* texture) {
        const auto* pixels = reinterpret_cast<const uint32_t*>(texture->Pixels());
        return {pixels, pixels + texture->Width() * texture->Height()};
    }

    IDirect3DDevice9* device = new IDirect3DDevice9();
};

TEST_F(D3dTest, LockRectHandsOutTheRectangleWithThePitch) {
    IDirect3DTexture9* texture = MakeTexture(4, 3, std::vector<uint32_t>(12, 0));
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(desc.Width, 4u);
    EXPECT_EQ(desc.Height, 3u);
    EXPECT_EQ(texture->GetLevelDesc(1, &desc), D3DERR_INVALIDCALL);

    // Right and bottom are exclusive, so this is the 2 by 2 block from (1, 1) to (2, 2).
    const RECT rect{1, 1, 3, 3};
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, &rect, 0), D3D_OK);
    // The pitch is that of the whole texture, 4 pixels of 4 bytes, not the 8 bytes a row of the
    // rectangle would take.
    EXPECT_EQ(locked.Pitch, 16);
    auto* bytes = static_cast<uint8_t*>(locked.pBits);
    reinterpret_cast<uint32_t*>(bytes)[0] = 0x11111111;
    reinterpret_cast<uint32_t*>(bytes + locked.Pitch)[1] = 0x22222222;
    // A level that is already locked cannot be locked again, and below, a second unlock without a
    // lock fails as well.
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3DERR_INVALIDCALL);
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    EXPECT_EQ(texture->UnlockRect(0), D3DERR_INVALIDCALL);
    // The first write hit (1, 1), index 1 * 4 + 1 = 5. The second, one row down and one pixel
    // right, hit (2, 2), index 2 * 4 + 2 = 10.
    EXPECT_EQ(Pixels(texture)[5], 0x11111111u);
    EXPECT_EQ(Pixels(texture)[10], 0x22222222u);

    // In turn: a negative left edge, a right edge beyond the width of 4, a rectangle of no height,
    // and one whose left edge lies right of its right edge.
    const RECT outside[] = {{-1, 0, 2, 2}, {0, 0, 5, 1}, {2, 2, 2, 3}, {3, 0, 1, 1}};
    for (const RECT& bad : outside) {
        SCOPED_TRACE(testing::Message()
                     << bad.left << "," << bad.top << "," << bad.right << "," << bad.bottom);
        EXPECT_EQ(texture->LockRect(0, &locked, &bad, 0), D3DERR_INVALIDCALL);
    }
    EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(D3dTest, TextureLivesUntilTheLastRelease) {
    IDirect3DTexture9* texture = MakeTexture(1, 1, {0});
    // A new texture starts with one reference, so AddRef returns 2; after the first Release it
    // must still answer calls.
    EXPECT_EQ(texture->AddRef(), 2u);
    EXPECT_EQ(texture->Release(), 1u);
    EXPECT_EQ(texture->GetLevelCount(), 1u);
    EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(D3dTest, SavedPngLoadsBackWithInfoAndColourKey) {
    // The values are 0xAARRGGBB: the opaque magenta that serves as the colour key, a half
    // transparent colour, opaque black and a fully transparent pixel.
    const std::vector<uint32_t> argb = {0xFFFF00FF, 0x80102030, 0xFF000000, 0x00000000};
    IDirect3DTexture9* texture = MakeTexture(2, 2, argb);
    const std::string path = ::testing::TempDir() + "saved.png";
    ASSERT_EQ(D3DXSaveTextureToFileA(path.c_str(), D3DXIFF_PNG, texture, nullptr), D3D_OK);
    texture->Release();
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

    D3DXIMAGE_INFO info{};
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(bytes.data(), bytes.size(), &info), D3D_OK);
    EXPECT_EQ(info.Width, 2u);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_PNG);

    IDirect3DTexture9* loaded = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), bytes.size(), D3DX_DEFAULT,
                                                  D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8,
                                                  D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_DEFAULT, 0xFFFF00FF,
                                                  &info, nullptr, &loaded),
              D3D_OK);
    // Only the pixel equal to the key becomes 0. The half transparent one keeps its colour bytes,
    // so they are not multiplied by the alpha on the way.
    EXPECT_EQ(Pixels(loaded), (std::vector<uint32_t>{0, 0x80102030, 0xFF000000, 0}));
    loaded->Release();
}

TEST_F(D3dTest, JpegLoadsOpaqueAndBadBytesFail) {
    const std::vector<uint32_t> grey(16, 0xFF404040);
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(d3d::EncodeImage(d3d::ImageFormat::Jpeg, reinterpret_cast<const uint8_t*>(grey.data()), 4, 4,
                                 16, false, &jpeg));
    IDirect3DTexture9* loaded = nullptr;
    ASSERT_EQ(
        D3DXCreateTextureFromFileInMemoryEx(device, jpeg.data(), jpeg.size(), D3DX_DEFAULT, D3DX_DEFAULT,
                                            D3DX_DEFAULT, 0, D3DFMT_FROM_FILE, D3DPOOL_MANAGED,
                                            D3DX_FILTER_NONE, D3DX_DEFAULT, 0, nullptr, nullptr, &loaded),
        D3D_OK);
    D3DSURFACE_DESC desc{};
    loaded->GetLevelDesc(0, &desc);
    // JPEG carries no alpha, so a format taken from the file is the one without an alpha channel.
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    loaded->Release();

    // In turn: no bytes at all, the start of a DDS file, a PNG signature with a single byte after
    // it, and a JPEG cut off after 20 bytes.
    const std::vector<uint8_t> bad[] = {{},
                                        {'D', 'D', 'S', ' ', 0, 0},
                                        {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0},
                                        std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 20)};
    for (const auto& bytes : bad) {
        SCOPED_TRACE(bytes.size());
        D3DXIMAGE_INFO info{};
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(
                      device, bytes.data(), bytes.size(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8,
                      D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
                  D3DXERR_INVALIDDATA);
        EXPECT_EQ(texture, nullptr);
        // The cut JPEG, at exactly 20 bytes, is left out here: only loading it is required to
        // fail, not asking for its size.
        if (bytes.size() < 20) {
            EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(bytes.data(), bytes.size(), &info),
                      D3DXERR_INVALIDDATA);
        }
    }
}

// A chunk that claims more than the file holds (2 GB in a file of 133 bytes) refuses the picture
// before libpng allocates what it claims, when the size is asked and when it is loaded.
TEST_F(D3dTest, APngChunkClaimingMoreThanTheFileIsRefusedUnallocated) {
    std::ifstream file(KELMORA_FUZZ_FINDS "/png-decoder-oom.png", std::ios::binary);
    const std::vector<uint8_t> found{std::istreambuf_iterator<char>(file), {}};
    // Without this check a file that could not be opened would give no bytes, and the calls below
    // would then fail for the wrong reason.
    ASSERT_EQ(found.size(), 133u);
    const LargestAllocation largest;
    D3DXIMAGE_INFO info{};
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(found.data(), found.size(), &info), D3DXERR_INVALIDDATA);
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(
                  device, found.data(), found.size(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8,
                  D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
              D3DXERR_INVALIDDATA);
    // The bound applies only where the largest allocation can be measured. It is 64 * 1048576
    // bytes, far above what a tiny file needs and far below the 2 GB claimed.
    if (largest.Known()) {
        EXPECT_LT(largest.Bytes(), size_t{64} << 20);
    }
}

TEST_F(D3dTest, DeviceKeepsSamplerStatesAndRefusesBadTextures) {
    DWORD value = 0;
    ASSERT_EQ(device->GetSamplerState(0, D3DSAMP_ADDRESSU, &value), D3D_OK);
    EXPECT_EQ(value, D3DTADDRESS_WRAP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->GetSamplerState(0, D3DSAMP_ADDRESSU, &value);
    EXPECT_EQ(value, D3DTADDRESS_CLAMP);
    EXPECT_EQ(device->SetSamplerState(99, D3DSAMP_ADDRESSU, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    // A made-up value that is never followed: finding null afterwards proves that the failed call
    // itself cleared the pointer.
    IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(1);
    EXPECT_EQ(D3DXCreateTexture(device, 0, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(D3DXCreateTexture(device, 16, 16, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, &texture),
              D3DERR_INVALIDCALL);
}

}  // namespace
