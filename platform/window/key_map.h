// SDL key codes to the Windows virtual-key codes the game's key tests use (HGEK_*).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 0 for keys the game has no code for. Letters and digits follow the layout's key code,
// so a key marked "Z" answers HGEK_Z on any layout.
[[nodiscard]] int VirtualKeyFromSdl(int32_t sdlKeycode);

// A UTF-8 text (as the window's text input delivers it) as UTF-16 code units; malformed
// bytes are dropped.
[[nodiscard]] std::vector<uint16_t> Utf16FromUtf8(const std::string& text);
