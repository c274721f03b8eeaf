// Jigsaw pieces cut out of a picture along the regions of a colour mask, with lit and
// shaded edges.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

class hgeSprite;

// Pieces by the top-left corner (x, y) of their region in the mask; the caller owns the
// sprites and their textures.
using PieceMap = std::map<std::pair<int, int>, hgeSprite*>;

// Every 4-connected region of non-black mask pixels, with the one-pixel border around it,
// becomes a piece holding the picture's pixels. The shading image (optional) gives the
// pieces' alpha by its red channel and shades their edges. Pieces 5 texels or less wide or
// high are dropped. False without the engine's device, the mask or the picture, or when
// an image does not load.
bool BuildPieceTextures(const uint8_t* mask, uint32_t maskSize, const uint8_t* picture, uint32_t pictureSize,
                        const uint8_t* shading, uint32_t shadingSize, PieceMap* pieces);
