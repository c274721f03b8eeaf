// Compares every conversion path this CPU runs with the table conversion.
#pragma once

#include "video/yuv_converter.h"

namespace video_test {

// Each path's bytes equal the tables', the row padding past the picture left alone.
void ExpectEveryPathMatchesTheTables(const video::PictureView& picture, const video::PictureView* alpha);

}  // namespace video_test
