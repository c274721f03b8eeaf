// One engine for a fuzz program whose file hooks serve the current fuzz input, whatever name
// is read: the code under test loads its file the way the game does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/hge.h"

namespace fuzz_input {

inline const uint8_t* g_data = nullptr;
inline size_t g_size = 0;

inline char* ReadInput(const char*, uint32_t* size) {
    char* copy = static_cast<char*>(std::malloc(g_size + 1));
    std::memcpy(copy, g_data, g_size);
    copy[g_size] = '\0';
    if (size != nullptr) {
        *size = static_cast<uint32_t>(g_size);
    }
    return copy;
}

inline int FreeInput(char* buffer) {
    std::free(buffer);
    return 1;
}

}  // namespace fuzz_input

// The engine (made once, without sound), now serving `data` as every file.
inline HGE* EngineServing(const uint8_t* data, size_t size) {
    static HGE* hge = [] {
        HGE* engine = hgeCreate(HGE_VERSION);
        engine->System_SetState(HGE_USESOUND, false);
        engine->System_SetState(HGE_FILEREADFUNC, fuzz_input::ReadInput);
        engine->System_SetState(HGE_FILEFREEFUNC, fuzz_input::FreeInput);
        engine->System_Initiate();
        return engine;
    }();
    fuzz_input::g_data = data;
    fuzz_input::g_size = size;
    return hge;
}
