/*
 * Turns a text script of timed mouse and key actions into a list of events sorted by frame, and
 * replays it. Parse hands each line to ParseLine, which appends its events to events_, and sorts
 * them at the end. Apply looks up the events of the frame it is given and passes them to the
 * InputState. It keeps no playback position, so events of a frame number it is never given are not
 * replayed.
 */
#include "engine/input_script.h"

#include <strings.h>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "engine/hge.h"

namespace {

struct KeyName {
    const char* name;
    int code;
};

// KeyCode scans this table first, ignoring case, and works out digits, letters and F1 to F12 by
// arithmetic.
constexpr KeyName kKeyNames[] = {
    {"LBUTTON", HGEK_LBUTTON},     {"RBUTTON", HGEK_RBUTTON}, {"MBUTTON", HGEK_MBUTTON},
    {"BACKSPACE", HGEK_BACKSPACE}, {"TAB", HGEK_TAB},         {"ENTER", HGEK_ENTER},
    {"SHIFT", HGEK_SHIFT},         {"CTRL", HGEK_CTRL},       {"ALT", HGEK_ALT},
    {"PAUSE", HGEK_PAUSE},         {"ESCAPE", HGEK_ESCAPE},   {"SPACE", HGEK_SPACE},
    {"PGUP", HGEK_PGUP},           {"PGDN", HGEK_PGDN},       {"END", HGEK_END},
    {"HOME", HGEK_HOME},           {"LEFT", HGEK_LEFT},       {"UP", HGEK_UP},
    {"RIGHT", HGEK_RIGHT},         {"DOWN", HGEK_DOWN},       {"INSERT", HGEK_INSERT},
    {"DELETE", HGEK_DELETE},       {"MINUS", HGEK_MINUS},     {"EQUALS", HGEK_EQUALS},
};

// Decodes one UTF-8 sequence into UTF-16 units; false for malformed bytes.
bool AppendUtf16(const std::string& text, size_t* pos, std::vector<int>* units) {
    unsigned char lead = static_cast<unsigned char>(text[*pos]);
    // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start a
    // sequence. One cut off by the end of the text fails too.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || *pos + length > text.size()) {
        return false;
    }
    // Drops the length bits: 0x7F >> 2 leaves 0x1F, the five payload bits of a two-byte lead.
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        unsigned char next = static_cast<unsigned char>(text[*pos + i]);
        if ((next & 0xC0) != 0x80) {
            return false;
        }
        code = (code << 6) | (next & 0x3F);
    }
    *pos += length;
    if (code >= 0x10000) {
        // Above 0xFFFF a surrogate pair is needed: 0x1F600 becomes 0xF600, which gives 0xD83D and
        // 0xDE00.
        code -= 0x10000;
        units->push_back(0xD800 + static_cast<int>(code >> 10));
        units->push_back(0xDC00 + static_cast<int>(code & 0x3FF));
    } else {
        units->push_back(static_cast<int>(code));
    }
    return true;
}

// Reads an absolute frame, or one counted from lastFrame when the word starts with '+': after
// frame 10, "+5" is 15. A lone '+', trailing characters and results below 1 are refused.
bool ParseFrame(const std::string& word, int lastFrame, int* frame) {
    bool relative = !word.empty() && word[0] == '+';
    char* end = nullptr;
    long value = std::strtol(word.c_str() + (relative ? 1 : 0), &end, 10);
    if (word.size() == (relative ? 1u : 0u) || *end != '\0' || value < 0 || value > 100000000L) {
        return false;
    }
    *frame = static_cast<int>(relative ? lastFrame + value : value);
    return *frame >= 1;
}

}  // namespace

// The order of the tries matters: "9" is the digit key 0x39, not code 9, because single characters
// are taken before numbers.
int InputScript::KeyCode(const std::string& name) {
    for (const KeyName& key : kKeyNames) {
        if (strcasecmp(key.name, name.c_str()) == 0) {
            return key.code;
        }
    }
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        return std::toupper(static_cast<unsigned char>(name[0]));
    }
    if ((name[0] == 'F' || name[0] == 'f') && name.size() <= 3) {
        int number = std::atoi(name.c_str() + 1);
        if (number >= 1 && number <= 12) {
            return HGEK_F1 + number - 1;
        }
    }
    char* end = nullptr;
    // Base 0 accepts decimal and 0x hexadecimal, so "27" and "0x1B" both give Escape.
    long code = std::strtol(name.c_str(), &end, 0);
    return !name.empty() && *end == '\0' && code > 0 && code < 256 ? static_cast<int>(code) : 0;
}

void InputScript::Add(int frame, Kind kind, int value, float x, float y) {
    events_.push_back({frame, kind, value, x, y});
}

// Only the line's own frame becomes the base for a later '+', not the extra frames its events may
// reach: after "10 type hello", which runs to frame 14, "+1" means 11.
bool InputScript::ParseLine(const std::string& line, int* lastFrame) {
    std::istringstream words(line);
    std::string frameWord, command;
    int frame = 0;
    if (!(words >> frameWord >> command) || !ParseFrame(frameWord, *lastFrame, &frame)) {
        return false;
    }
    *lastFrame = frame;
    float x = 0, y = 0;
    std::string argument;
    if (command == "move" || command == "click") {
        if (!(words >> x >> y)) {
            return false;
        }
        Add(frame, Kind::Move, 0, x, y);
        if (command == "click") {
            Add(frame, Kind::Down, HGEK_LBUTTON);
            Add(frame + 1, Kind::Up, HGEK_LBUTTON);
        }
    } else if (command == "down" || command == "up" || command == "key") {
        int key = words >> argument ? KeyCode(argument) : 0;
        if (key == 0) {
            return false;
        }
        if (command != "up") {
            Add(frame, Kind::Down, key);
        }
        if (command != "down") {
            Add(command == "key" ? frame + 1 : frame, Kind::Up, key);
        }
    } else if (command == "type") {
        std::getline(words >> std::ws, argument);
        std::vector<int> units;
        // Decodes the whole text before adding events, so malformed text adds none.
        for (size_t pos = 0; pos < argument.size();) {
            if (!AppendUtf16(argument, &pos, &units)) {
                return false;
            }
        }
        // One unit per frame, matching InputState, which drops one queued character per frame; a
        // surrogate pair takes two frames.
        for (size_t i = 0; i < units.size(); ++i) {
            Add(frame + static_cast<int>(i), Kind::Char, units[i]);
        }
    } else if (command == "wheel") {
        int steps = 0;
        if (!(words >> steps)) {
            return false;
        }
        Add(frame, Kind::Wheel, steps);
    } else if (command == "quit") {
        Add(frame, Kind::Quit);
    } else {
        return false;
    }
    return true;
}

void InputScript::Parse(const std::string& text, void (*warn)(const std::string& line)) {
    events_.clear();
    std::istringstream lines(text);
    std::string line;
    int lastFrame = 1, number = 0;
    while (std::getline(lines, line)) {
        // Skipped lines count too, which keeps the warning's number equal to the line's place in
        // the text.
        ++number;
        size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') {
            continue;
        }
        if (!ParseLine(line, &lastFrame)) {
            warn("Input script line " + std::to_string(number) + " not understood: " + line);
        }
    }
    // Apply's binary search needs frame order. The sort must be stable so that events of one frame
    // keep script order, such as a click's move before its press.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
}

bool InputScript::Apply(int frame, InputState* input) const {
    bool quit = false;
    auto first = std::lower_bound(events_.begin(), events_.end(), frame,
                                  [](const Event& event, int wanted) { return event.frame < wanted; });
    for (auto it = first; it != events_.end() && it->frame == frame; ++it) {
        switch (it->kind) {
            case Kind::Move:
                input->MoveMouseTo(it->x, it->y);
                break;
            case Kind::Down:
                input->PressKey(it->value);
                break;
            case Kind::Up:
                input->ReleaseKey(it->value);
                break;
            case Kind::Char:
                input->TypeChar(it->value);
                break;
            case Kind::Wheel:
                input->Scroll(it->value);
                break;
            case Kind::Quit:
                // The loop goes on, so the rest of this frame's events still reach the input.
                quit = true;
                break;
        }
    }
    return quit;
}
