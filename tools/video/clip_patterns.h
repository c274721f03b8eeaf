// Moving pictures for the sample game's clips and for benchmarks.
#pragma once

#include <string>

#include "video/theora_writer.h"

namespace tools {

// "sunrise": a sky brightening from night to dawn while a sun rises, for colour clips; the sun
// rises at sunAcross of the width (0 the left edge, 1 the right one).
// "reveal": a soft white ellipse growing from the centre over black, for alpha clips.
// "pour": an amber stream running down from the top over black; "pour_mask" its alpha clip.
// "charge": a blue bar filling from the left in a tan frame.
// Null for an unknown name.
[[nodiscard]] FramePainter PatternPainter(const std::string& name, int width, int height, int frames,
                                          double sunAcross = 0.5);

}  // namespace tools
