// PNG images held in memory turned into 8-bit pixel rows: the engine's image-decode hook.
#pragma once

#include <cstdint>

// Every colour type comes out as 8-bit B, G, R rows (colour type 2) or B, G, R, A rows
// (colour type 6, also for grey-alpha and for any image with a transparency chunk),
// width x 3 or width x 4 bytes per row. Null, with a log line, for null, short or
// damaged data and for images larger than the engine's textures; free with FreePngImage.
[[nodiscard]] uint8_t* DecodePngImage(const uint8_t* data, uint32_t size, int* width, int* height,
                                      int* colorType);
// Nothing for null.
void FreePngImage(uint8_t* pixels);
