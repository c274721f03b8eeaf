/*
 * Checks by table the two conversions for keyboard input: SDL key codes to the engine's virtual
 * keys, and UTF-8 text to UTF-16 units. Neither needs a window or an SDL start-up.
 */
#include "window/key_map.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/hge.h"

TEST(KeyMapTest, SdlKeysBecomeVirtualKeys) {
    // Several SDL keys may share one virtual key, as both Enter keys do, so the mapping cannot be
    // reversed. A key without a counterpart gives 0.
    const struct {
        SDL_Keycode sdl;
        int virtualKey;
    } cases[] = {{SDLK_a, HGEK_A},
                 {SDLK_z, HGEK_Z},
                 {SDLK_0, HGEK_0},
                 {SDLK_9, HGEK_9},
                 {SDLK_F1, HGEK_F1},
                 {SDLK_F12, HGEK_F12},
                 {SDLK_ESCAPE, HGEK_ESCAPE},
                 {SDLK_RETURN, HGEK_ENTER},
                 {SDLK_KP_ENTER, HGEK_ENTER},
                 {SDLK_SPACE, HGEK_SPACE},
                 {SDLK_BACKSPACE, HGEK_BACKSPACE},
                 {SDLK_LEFT, HGEK_LEFT},
                 {SDLK_DOWN, HGEK_DOWN},
                 {SDLK_RSHIFT, HGEK_SHIFT},
                 {SDLK_LCTRL, HGEK_CTRL},
                 {SDLK_RALT, HGEK_ALT},
                 {SDLK_KP_7, HGEK_NUMPAD0 + 7},
                 {SDLK_MINUS, HGEK_MINUS},
                 {SDLK_F13, 0},
                 {SDLK_UNKNOWN, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sdl));
        EXPECT_EQ(VirtualKeyFromSdl(c.sdl), c.virtualKey);
    }
}

TEST(KeyMapTest, TextBecomesUtf16Units) {
    // For the pair, 0x1F600 less 0x10000 is 0xF600: its upper bits, 0x3D, give 0xD83D and its
    // lower ten, 0x200, give 0xDE00. Malformed bytes yield no unit, and the valid characters
    // around them are kept.
    const struct {
        const char* utf8;
        std::vector<uint16_t> units;
    } cases[] = {
        {"a", {'a'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},  // outside the first plane: a surrogate pair
        {"\xC3", {}},                            // cut short
        {"\xC0\xAF", {}},                        // over-long
        {"\xED\xA0\x80", {}},                    // a surrogate written out
        {"x\xFFy", {'x', 'y'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf16FromUtf8(c.utf8), c.units);
    }
}
