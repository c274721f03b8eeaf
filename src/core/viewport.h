// How the logical screen lies in the window: the view scales and the two side bars.
#pragma once

struct BarRect {
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
};

// All zero when there are no bars.
struct ViewportState {
    float scaleX = 0.0f;
    float scaleY = 0.0f;
    BarRect leftBar;
    BarRect rightBar;
};
