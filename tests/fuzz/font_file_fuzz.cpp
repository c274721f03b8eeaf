// Any bytes as an "[HGEFONT]" file (served from memory through the engine's file hook):
// reading, measuring and drawing must never crash.
#include <cstdint>

#include "core/engine/font.h"
#include "fuzz_input_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HGE* hge = EngineServing(data, size);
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
