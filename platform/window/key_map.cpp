/*
 * Turns SDL's keyboard input into the codes the game takes: a key code becomes one HGEK_* number,
 * and UTF-8 text becomes UTF-16 units. Key lookup goes from ranges solved by arithmetic to the
 * keypad digits and then to a table of single keys, ending in 0. Text decoding takes each
 * sequence's length from its lead byte and checks the rest before emitting anything. No state is
 * kept between calls.
 */
#include "window/key_map.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>

#include "engine/hge.h"

namespace {

struct KeyPair {
    SDL_Keycode sdl;
    int virtualKey;
};

// Left and right keys share one code, so the game cannot tell them apart: releasing either Shift
// reports HGEK_SHIFT released. The search takes the first match.
constexpr KeyPair kKeys[] = {
    {SDLK_BACKSPACE, HGEK_BACKSPACE},
    {SDLK_TAB, HGEK_TAB},
    {SDLK_RETURN, HGEK_ENTER},
    {SDLK_KP_ENTER, HGEK_ENTER},
    {SDLK_LSHIFT, HGEK_SHIFT},
    {SDLK_RSHIFT, HGEK_SHIFT},
    {SDLK_LCTRL, HGEK_CTRL},
    {SDLK_RCTRL, HGEK_CTRL},
    {SDLK_LALT, HGEK_ALT},
    {SDLK_RALT, HGEK_ALT},
    {SDLK_PAUSE, HGEK_PAUSE},
    {SDLK_CAPSLOCK, HGEK_CAPSLOCK},
    {SDLK_ESCAPE, HGEK_ESCAPE},
    {SDLK_SPACE, HGEK_SPACE},
    {SDLK_PAGEUP, HGEK_PGUP},
    {SDLK_PAGEDOWN, HGEK_PGDN},
    {SDLK_END, HGEK_END},
    {SDLK_HOME, HGEK_HOME},
    {SDLK_LEFT, HGEK_LEFT},
    {SDLK_UP, HGEK_UP},
    {SDLK_RIGHT, HGEK_RIGHT},
    {SDLK_DOWN, HGEK_DOWN},
    {SDLK_INSERT, HGEK_INSERT},
    {SDLK_DELETE, HGEK_DELETE},
    {SDLK_LGUI, HGEK_LWIN},
    {SDLK_RGUI, HGEK_RWIN},
    {SDLK_APPLICATION, HGEK_APPS},
    {SDLK_KP_MULTIPLY, HGEK_MULTIPLY},
    {SDLK_KP_PLUS, HGEK_ADD},
    {SDLK_KP_MINUS, HGEK_SUBTRACT},
    {SDLK_KP_PERIOD, HGEK_DECIMAL},
    {SDLK_KP_DIVIDE, HGEK_DIVIDE},
    {SDLK_NUMLOCKCLEAR, HGEK_NUMLOCK},
    {SDLK_SCROLLLOCK, HGEK_SCROLLLOCK},
    {SDLK_SEMICOLON, HGEK_SEMICOLON},
    {SDLK_EQUALS, HGEK_EQUALS},
    {SDLK_COMMA, HGEK_COMMA},
    {SDLK_MINUS, HGEK_MINUS},
    {SDLK_PERIOD, HGEK_PERIOD},
    {SDLK_SLASH, HGEK_SLASH},
    {SDLK_BACKQUOTE, HGEK_GRAVE},
    {SDLK_LEFTBRACKET, HGEK_LBRACKET},
    {SDLK_BACKSLASH, HGEK_BACKSLASH},
    {SDLK_RIGHTBRACKET, HGEK_RBRACKET},
    {SDLK_QUOTE, HGEK_APOSTROPHE},
};

// Kept in digit order, because the index is added to HGEK_NUMPAD0. A range would not do: SDL
// numbers keypad 0 after keypad 9.
constexpr SDL_Keycode kNumpad[] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                   SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};

// Bytes of a UTF-8 sequence after its lead byte, or -1 for a byte that cannot lead.
int Continuations(unsigned char lead) {
    if (lead < 0x80) {
        return 0;
    }
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead < 0xE0) {
        return 1;
    }
    if (lead >= 0xE0 && lead < 0xF0) {
        return 2;
    }
    // Leads from 0xF5 would pass U+10FFFF. Stray continuation bytes, 0x80 to 0xBF, also end here
    // with -1.
    return lead >= 0xF0 && lead < 0xF5 ? 3 : -1;
}

}  // namespace

int VirtualKeyFromSdl(int32_t sdlKeycode) {
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) {
        return HGEK_A + (sdlKeycode - SDLK_a);
    }
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) {
        return HGEK_0 + (sdlKeycode - SDLK_0);
    }
    if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12) {
        return HGEK_F1 + (sdlKeycode - SDLK_F1);
    }
    const auto* numpad = std::find(std::begin(kNumpad), std::end(kNumpad), sdlKeycode);
    if (numpad != std::end(kNumpad)) {
        return HGEK_NUMPAD0 + static_cast<int>(numpad - std::begin(kNumpad));
    }
    const auto* pair = std::find_if(std::begin(kKeys), std::end(kKeys),
                                    [&](const KeyPair& key) { return key.sdl == sdlKeycode; });
    return pair != std::end(kKeys) ? pair->virtualKey : 0;
}

std::vector<uint16_t> Utf16FromUtf8(const std::string& text) {
    std::vector<uint16_t> units;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = Continuations(lead);
        // The bytes left include the lead, so a three-byte sequence (extra is 2) with 2 bytes left
        // is cut short. Passing this test keeps the reads of text[i + k] in bounds.
        if (extra < 0 || text.size() - i <= static_cast<size_t>(extra)) {
            ++i;
            continue;
        }
        // The mask strips the length marker from the lead: 0x1F, 0x0F or 0x07 for one, two or
        // three further bytes.
        uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = valid && (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        const uint32_t shortest[] = {0, 0x80, 0x800, 0x10000};
        // Overlong forms, surrogates and values past Unicode's end are refused. E0 80 80 decodes
        // to 0, below the 0x800 a three-byte form needs. Only the lead is skipped, so a good
        // character right after a broken one survives.
        if (!valid || code < shortest[extra] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) {
            ++i;
            continue;
        }
        // A surrogate pair, high half first: U+1F600 leaves 0xF600, which gives D83D and DE00.
        if (code >= 0x10000) {
            units.push_back(static_cast<uint16_t>(0xD800 + ((code - 0x10000) >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<uint16_t>(code));
        }
        i += extra + 1;
    }
    return units;
}
