// Timed mouse and key events replayed into the input state of headless runs. The text
// format is described in docs/input-script.md.
#pragma once

#include <string>
#include <vector>

#include "engine/input_state.h"

class InputScript {
public:
    // Replaces the events; bad lines are reported through warn and skipped.
    void Parse(const std::string& text, void (*warn)(const std::string& line));
    [[nodiscard]] bool Empty() const { return events_.empty(); }
    // Feeds the events of that frame (frames count from 1). True when one asks to quit.
    bool Apply(int frame, InputState* input) const;
    // A key name of the script ("ESCAPE", "A", "F1", "0x1B", "27"); 0 when unknown.
    [[nodiscard]] static int KeyCode(const std::string& name);

private:
    enum class Kind { Move, Down, Up, Char, Wheel, Quit };
    struct Event {
        int frame;
        Kind kind;
        int value;
        float x, y;
    };
    bool ParseLine(const std::string& line, int* lastFrame);
    void Add(int frame, Kind kind, int value = 0, float x = 0, float y = 0);

    std::vector<Event> events_;
};
