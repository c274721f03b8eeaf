/*
 * Cuts a picture into sprites, one for each connected coloured region of a mask.
 * BuildPieceTextures locks the images, scans the mask row by row and starts a FloodFill at each
 * coloured pixel that no earlier fill has taken. MakePieceSprite copies the picture's pixels for
 * that region into a new texture, lets ShadeEdges light it when a shading image is given, and
 * wraps it in a sprite. Mask, picture and shading share one coordinate system, so a pixel (x, y)
 * means the same place in all three.
 */
#include "core/engine/piece_cutter.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <vector>

#include "core/engine/engine_ref.h"
#include "core/engine/sprite.h"
#include "core/engine/texture_utils.h"

namespace {

constexpr int kMinPieceSide = 5;
// As a fraction of full alpha: 2 / 255 = 0.008 counts as empty, 3 / 255 = 0.012 as solid.
constexpr float kSolid = 0.01f;
// Added to the strength of each edge, so an edge still shows where the shading's alpha is full and
// 1 - alpha is 0.
constexpr float kEdgeBoost = 0.2f;

// An image loaded into a texture and kept locked while the pieces are cut; pixels outside
// read as 0.
class LockedImage {
public:
    // If the load or the lock fails, texels_ stays null. Callers check Locked() before reading
    // pixels.
    LockedImage(const uint8_t* bytes, uint32_t size)
        : texture_(LoadTextureFromMemoryD3DX(bytes, size, nullptr)) {
        if (texture_ != nullptr) {
            width_ = hge_->Texture_GetWidth(texture_);
            height_ = hge_->Texture_GetHeight(texture_);
            texels_ = hge_->Texture_Lock(texture_, true);
        }
    }
    // Unlocks before freeing, and copes with a load or a lock that failed.
    ~LockedImage() {
        if (texels_ != nullptr) {
            hge_->Texture_Unlock(texture_);
        }
        if (texture_ != nullptr) {
            hge_->Texture_Free(texture_);
        }
    }
    // A copy would unlock and free the same texture a second time.
    LockedImage(const LockedImage&) = delete;
    LockedImage& operator=(const LockedImage&) = delete;

    [[nodiscard]] bool Locked() const { return texels_ != nullptr; }
    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    // The bounds check lets callers use mask coordinates on a smaller picture or shading image;
    // the excess reads as transparent black.
    [[nodiscard]] uint32_t At(int x, int y) const {
        return x < 0 || y < 0 || x >= width_ || y >= height_ ? 0
                                                             : texels_[static_cast<size_t>(y) * width_ + x];
    }
    // Red, green and blue all above 0.
    [[nodiscard]] bool Coloured(int x, int y) const {
        // All three channels must be non-zero, so a pure red 0xFF0000 separates regions just as
        // black does.
        const uint32_t c = At(x, y);
        return (c & 0xFF0000) != 0 && (c & 0xFF00) != 0 && (c & 0xFF) != 0;
    }

private:
    EngineRef hge_;
    HTEXTURE texture_;
    int width_ = 0, height_ = 0;
    const uint32_t* texels_ = nullptr;
};

// A region's pixels and its inclusive bounds. The bounds start inverted so that the first pixel
// sets them, which holds for coordinates up to 10000.
struct Piece {
    std::vector<std::pair<int, int>> pixels;
    int minX = 10000, minY = 10000, maxX = 0, maxY = 0;
};

float Channel(uint32_t c, int shift) {
    return static_cast<float>((c >> shift) & 0xFF) / 255.0f;
}

uint32_t WithChannel(uint32_t c, int shift, float value) {
    // The clamp keeps the byte within 0..255, so the shift cannot touch a neighbouring channel;
    // adding 0.5 rounds to nearest, so 0.5 gives 128.
    const auto byte = static_cast<uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
    return (c & ~(0xFFu << shift)) | (byte << shift);
}

// Red, green and blue moved by delta, clamped; transparent texels are left alone.
uint32_t Brighten(uint32_t c, float delta) {
    if ((c >> 24) == 0) {
        return c;
    }
    for (int shift : {16, 8, 0}) {
        c = WithChannel(c, shift, Channel(c, shift) + delta);
    }
    return c;
}

// The region of coloured mask pixels 4-connected to the seed, with the pixels bordering
// it; every pixel of it is marked taken. stamp marks what this fill has queued.
Piece FloodFill(const LockedImage& mask, int seedX, int seedY, int id, std::vector<int>* stamp,
                std::vector<bool>* taken) {
    const int w = mask.Width();
    Piece piece;
    // Breadth-first. Pixels are stamped when queued, not when taken out, so one reached from
    // several neighbours is queued once.
    std::deque<std::pair<int, int>> queue{{seedX, seedY}};
    (*stamp)[static_cast<size_t>(seedY) * w + seedX] = id;
    while (!queue.empty()) {
        // Copied by value, because pop_front destroys the element.
        const auto [x, y] = queue.front();
        queue.pop_front();
        piece.pixels.emplace_back(x, y);
        (*taken)[static_cast<size_t>(y) * w + x] = true;
        piece.minX = std::min(piece.minX, x);
        piece.minY = std::min(piece.minY, y);
        piece.maxX = std::max(piece.maxX, x);
        piece.maxY = std::max(piece.maxY, y);
        // A border pixel joins the piece but is not spread from, which keeps the border one pixel
        // wide and stops the fill from crossing into the next region.
        if (!mask.Coloured(x, y)) {
            continue;
        }
        // Regions that touch only at a corner stay separate pieces. Comparing the stamp with this
        // fill's id, not with taken, lets two neighbouring pieces both include the border pixel
        // between them.
        for (const auto& [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}}) {
            if (nx >= 0 && ny >= 0 && nx < w && ny < mask.Height() &&
                (*stamp)[static_cast<size_t>(ny) * w + nx] != id) {
                (*stamp)[static_cast<size_t>(ny) * w + nx] = id;
                queue.emplace_back(nx, ny);
            }
        }
    }
    return piece;
}

// The piece texture's texels with the shading image laid over it at (originX, originY).
class PieceTexels {
public:
    PieceTexels(uint32_t* texels, int w, int h) : texels_(texels), w_(w), h_(h) {}

    [[nodiscard]] uint32_t At(int x, int y) const {
        return x < 0 || y < 0 || x >= w_ || y >= h_ ? 0 : texels_[static_cast<size_t>(y) * w_ + x];
    }
    // Unlike At, this has no bounds check; callers must keep x and y inside the texture.
    uint32_t& Ref(int x, int y) { return texels_[static_cast<size_t>(y) * w_ + x]; }
    [[nodiscard]] int Width() const { return w_; }
    [[nodiscard]] int Height() const { return h_; }

private:
    uint32_t* texels_;
    int w_, h_;
};

// Lights the upper half, then sets the alpha from the shading and lights edges facing up
// and left, darkening those facing down and right.
void ShadeEdges(PieceTexels* piece, const LockedImage& shading, int originX, int originY) {
    // The piece's texel (0, 0) lies at the origin in the shading image, hence the shift. Red (16)
    // carries the shade, alpha (24) the edge strength.
    auto shade = [&](int x, int y) { return Channel(shading.At(originX + x, originY + y), 16); };
    auto shadeAlpha = [&](int x, int y) { return Channel(shading.At(originX + x, originY + y), 24); };
    // The middle row is included: height 10 lights rows 0 to 5. The second test only matters for
    // an empty texture.
    for (int y = 0; y <= piece->Height() / 2 && y < piece->Height(); ++y) {
        for (int x = 0; x < piece->Width(); ++x) {
            // White shading changes nothing; a red of 0.75 adds 0.25 to each colour channel.
            piece->Ref(x, y) = Brighten(piece->At(x, y), 1.0f - shade(x, y));
        }
    }
    // Results go to a copy while the tests below read the piece. Written in place, the new alphas
    // would alter the solid tests of the texels visited later.
    std::vector<uint32_t> copy(static_cast<size_t>(piece->Width()) * piece->Height());
    PieceTexels out(copy.data(), piece->Width(), piece->Height());
    for (int y = 0; y < piece->Height(); ++y) {
        for (int x = 0; x < piece->Width(); ++x) {
            out.Ref(x, y) = piece->At(x, y);
        }
    }
    auto solid = [&](int x, int y) { return Channel(piece->At(x, y), 24) >= kSolid; };
    auto edge = [&](int x, int y, float sign) {
        out.Ref(x, y) = Brighten(out.At(x, y), sign * (1.0f - shadeAlpha(x, y) + kEdgeBoost));
    };
    for (int y = 0; y < piece->Height(); ++y) {
        for (int x = 0; x < piece->Width(); ++x) {
            if ((piece->At(x, y) >> 24) == 0) {
                continue;
            }
            // Starts from the copy, not from the piece, to keep any edge light a neighbour visited
            // earlier has put on this texel.
            out.Ref(x, y) = WithChannel(out.At(x, y), 24, shade(x, y));
            // The lit texel is one step inside the outline: with x = 3 empty and 4 and 5 solid,
            // the visit to 4 brightens 5. The other three cases mirror this, and a texel at a
            // corner can be changed more than once.
            if (!solid(x - 1, y) && x + 1 < piece->Width() && solid(x + 1, y)) {
                edge(x + 1, y, 1.0f);
            }
            if (!solid(x, y - 1) && y + 1 < piece->Height() && solid(x, y + 1)) {
                edge(x, y + 1, 1.0f);
            }
            if (!solid(x + 1, y) && x > 0 && solid(x - 1, y)) {
                edge(x - 1, y, -1.0f);
            }
            if (!solid(x, y + 1) && y > 0 && solid(x, y - 1)) {
                edge(x, y - 1, -1.0f);
            }
        }
    }
    std::copy(copy.begin(), copy.end(), &piece->Ref(0, 0));
}

// The piece's texture and sprite; null, with the texture freed, for a piece too small.
hgeSprite* MakePieceSprite(const Piece& piece, const LockedImage& picture, const LockedImage* shading) {
    EngineRef hge;
    // The bounds are inclusive, hence the + 1: columns 3 to 7 need a width of 5.
    HTEXTURE texture = hge->Texture_Create(piece.maxX - piece.minX + 1, piece.maxY - piece.minY + 1);
    uint32_t* texels = texture != nullptr ? hge->Texture_Lock(texture, false) : nullptr;
    if (texels == nullptr) {
        if (texture != nullptr) {
            hge->Texture_Free(texture);
        }
        return nullptr;
    }
    // The size is asked back from the texture, because the row stride must follow its real width
    // even if that differs from the one requested.
    PieceTexels out(texels, hge->Texture_GetWidth(texture), hge->Texture_GetHeight(texture));
    for (const auto& [x, y] : piece.pixels) {
        const uint32_t colour = picture.At(x, y);
        // With shading, the alpha is the shading's red and the picture's own alpha is ignored;
        // without it the picture's pixel is copied whole.
        out.Ref(x - piece.minX, y - piece.minY) =
            shading != nullptr ? WithChannel(colour, 24, Channel(shading->At(x, y), 16)) : colour;
    }
    if (shading != nullptr) {
        ShadeEdges(&out, *shading, piece.minX, piece.minY);
    }
    hge->Texture_Unlock(texture);
    // Checked after the unlock, so the texture is no longer locked when freed. A side of 5 is
    // dropped, 6 is kept.
    if (out.Width() <= kMinPieceSide || out.Height() <= kMinPieceSide) {
        hge->Texture_Free(texture);
        return nullptr;
    }
    // Leaves the outermost texel on each side out of the drawn area: a texture 10 wide shows
    // columns 1 to 8. The first texel drawn thus lies one to the right of and below the corner
    // used as the map key.
    auto* sprite = new hgeSprite(texture, 1.0f, 1.0f, static_cast<float>(out.Width() - 2),
                                 static_cast<float>(out.Height() - 2));
    sprite->SetBlendMode(2);
    sprite->SetHotSpot(0.0f, 0.0f);
    return sprite;
}

}  // namespace

bool BuildPieceTextures(const uint8_t* mask, uint32_t maskSize, const uint8_t* picture, uint32_t pictureSize,
                        const uint8_t* shading, uint32_t shadingSize, PieceMap* pieces) {
    EngineRef hge;
    if (hge->Gfx_GetDevice() == nullptr || mask == nullptr || picture == nullptr || pieces == nullptr) {
        return false;
    }
    const LockedImage maskImage(mask, maskSize);
    const LockedImage pictureImage(picture, pictureSize);
    // Tells a shading image that was not given, which is allowed, from one that failed to load,
    // which ends the call.
    std::optional<LockedImage> shadingImage;
    if (shading != nullptr) {
        shadingImage.emplace(shading, shadingSize);
    }
    // Nothing has been added to pieces yet, so a failure leaves the map unchanged.
    if (!maskImage.Locked() || !pictureImage.Locked() || (shadingImage && !shadingImage->Locked())) {
        return false;
    }
    const size_t count = static_cast<size_t>(maskImage.Width()) * maskImage.Height();
    // -1 is never a fill's id, since ids count up from 0.
    std::vector<int> stamp(count, -1);
    std::vector<bool> taken(count, false);
    int id = 0;
    for (int y = 0; y < maskImage.Height(); ++y) {
        for (int x = 0; x < maskImage.Width(); ++x) {
            if (!maskImage.Coloured(x, y) || taken[static_cast<size_t>(y) * maskImage.Width() + x]) {
                continue;
            }
            // Each fill needs an id of its own, or stamps left by an earlier fill would block it.
            const Piece piece = FloodFill(maskImage, x, y, id++, &stamp, &taken);
            // A null sprite is skipped without failing the call. Its pixels stay taken, so the
            // region is not tried again.
            if (hgeSprite* sprite =
                    MakePieceSprite(piece, pictureImage, shadingImage ? &*shadingImage : nullptr)) {
                (*pieces)[{piece.minX, piece.minY}] = sprite;
            }
        }
    }
    return true;
}
