// The developer keys' flags (only with "cheats_on"); each is read by the code that owns
// the feature.
#pragma once

struct DebugFlags {
    // One-frame flags, cleared before the keys are read. F5 is the one skip request: the story
    // movie, the conversation and a sub-game window's play view take it. I is the find game's
    // give-item switch.
    bool screenshot = false;  // S: a snapshot in the next render
    bool f1 = false, f2 = false, f5 = false, i = false, l = false;
    // F8 and F10: requests the hidden-object screen takes and clears.
    bool f8 = false, f10 = false;
    // Toggles.
    bool f6 = false, h = false, f = false;
    bool fpsVisible = false;  // Alt+F
    // Cleared by the frame callback. E closes the conversation.
    bool f7 = false, e = false, m = false;
    bool n = false;
    // F2: a one-shot request that the field mini-game consumes (its objects to their last state).
    bool finishObjects = false;
    bool keyHeld = false;  // a debug key was held in the previous frame
};
