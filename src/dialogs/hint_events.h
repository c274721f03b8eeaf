// The tests of the hint-behaviour engine's 32 events, one per event id.
#pragma once

#include <string>

struct TStepHint;

// The step under test as an event test sees it: its parameters A and B (those of the trigger
// while the hint is waiting, of the close while it is shown) and the frame's delta.
struct HintEventContext {
    TStepHint& step;
    const std::string& a;
    const std::string& b;
    bool shown = false;
    float dt = 0.0f;
    // Set by an event that also moves the first block on by one at the end of the frame.
    bool extraAdvance = false;
};

// Whether the event holds this frame; false for an id outside the table.
[[nodiscard]] bool HintEventHolds(int event, HintEventContext& context);
