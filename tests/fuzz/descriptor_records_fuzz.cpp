// Any bytes as a location, world-object description, scene or global-map document (the
// files a pack hands to the location loader): reading must never crash, and whatever was
// read must write out as a document that reads back.
#include <cstdint>
#include <string>

#include "data/binding/document_loader.h"
#include "data/records/global_map_desc.h"
#include "data/records/location_desc.h"
#include "data/records/scene_desc.h"
#include "data/records/world_object_desc.h"

namespace {

template <class T>
void ReadWriteRead(const std::string& text) {
    T record;
    if (!LoadXmlText(text.c_str(), nullptr, &record)) {
        return;
    }
    TiXmlElement element("record");
    WriteXml(&element, record);
    T back;
    if (!ReadXml(&element, &back)) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0:
            ReadWriteRead<TLocation>(text);
            break;
        case 1:
            ReadWriteRead<THidingObjectDesc>(text);
            break;
        case 2:
            ReadWriteRead<THOScene>(text);
            break;
        default:
            ReadWriteRead<TGlobalRoomDesc>(text);
            break;
    }
    return 0;
}
