// Any bytes as an "[HGEFONT]" file (served from memory through the engine's file hook):
// reading, measuring and drawing must never crash.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/engine/font.h"

namespace {

const uint8_t* g_data = nullptr;
size_t g_size = 0;

char* ReadFromMemory(const char*, uint32_t* size) {
    char* copy = static_cast<char*>(std::malloc(g_size + 1));
    std::memcpy(copy, g_data, g_size);
    if (size != nullptr) {
        *size = static_cast<uint32_t>(g_size);
    }
    return copy;
}

int FreeMemory(char* buffer) {
    std::free(buffer);
    return 1;
}

HGE* Engine() {
    static HGE* hge = [] {
        HGE* engine = hgeCreate(HGE_VERSION);
        engine->System_SetState(HGE_USESOUND, false);
        engine->System_SetState(HGE_FILEREADFUNC, ReadFromMemory);
        engine->System_SetState(HGE_FILEFREEFUNC, FreeMemory);
        engine->System_Initiate();
        return engine;
    }();
    return hge;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HGE* hge = Engine();
    g_data = data;
    g_size = size;
    hgeFont font("Fonts\\fuzz.fnt");
    const wchar_t text[] = L"a\u0410\n\"b\xFFFF";
    const int caret = 3;
    float x = 0, y = 0;
    (void)font.GetStringWidth(text);
    if (hge->Gfx_BeginScene()) {
        font.Render(10, 10, HGETEXT_CENTER, text, &caret, &caret, &x, &y);
        hge->Gfx_EndScene();
    }
    return 0;
}
