// Any bytes as a game parameters document: reading must never crash, and whatever was read
// must write out as a document that reads back.
#include <cstdint>
#include <string>

#include "data/binding/document_loader.h"
#include "data/records/game_params.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TGameParams params;
    if (!LoadXmlText(text.c_str(), "Game_Params", &params)) {
        return 0;
    }
    TiXmlElement element("Game_Params");
    WriteXml(&element, params);
    TGameParams back;
    if (!ReadXml(&element, &back)) {
        __builtin_trap();
    }
    return 0;
}
