/*
 * Fills a single room or the whole room list from XML, each under its own root.
 */
#include "data/records/global_map_desc.h"

#include "data/binding/document_loader.h"

bool TGlobalMapDesc::LoadGlobalMapLocations(const char* path) {
    return LoadXmlWithPackFallback(path, "Room", this);
}

bool TGlobalRoomDesc::LoadGlobalRooms(const char* path) {
    return LoadXmlWithPackFallback(path, "map", this);
}
