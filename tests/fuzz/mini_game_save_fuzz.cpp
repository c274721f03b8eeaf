// Any bytes as a mini-game's save text (kept in the player's progress and shared with saves):
// the first byte picks the record a game keeps, the rest is the text. Reading must never
// crash, and whatever was read must write out as a text that reads back.
#include <cstdint>
#include <string>
#include <vector>

#include "data/records/common_records.h"
#include "data/records/minigame_save.h"
#include "minigames/save/mini_game_serialize.h"

namespace {

template <class T>
void ReadWriteRead(const std::string& text) {
    T record{};
    if (!ReadSaveRecord(text, &record)) {
        return;
    }
    T back{};
    if (!ReadSaveRecord(WriteSaveRecord(record), &back)) {
        __builtin_trap();
    }
}

template <class T>
void ReadWriteReadWith(const std::string& text, bool (*reader)(const TiXmlElement*, T*),
                       bool (*writer)(TiXmlElement*, const T&)) {
    T record{};
    if (!ReadSaveRecordWith(text, &record, reader)) {
        return;
    }
    T back{};
    if (!ReadSaveRecordWith(WriteSaveRecordWith(record, writer), &back, reader)) {
        __builtin_trap();
    }
}

using Reader = void (*)(const std::string& text);

constexpr Reader kReaders[] = {
    ReadWriteRead<TSerializeIntArray>,
    ReadWriteRead<TSerializeHgeVectorArray>,
    ReadWriteRead<TSerializeOnlyHgeVectorArray>,
    ReadWriteRead<TPulseSerialize>,
    ReadWriteRead<TSerializePaletteFlower>,
    ReadWriteRead<TSerializeMedicalGame>,
    ReadWriteRead<TSerializeBeerGame>,
    ReadWriteRead<TSerializeCircleFlowerGame>,
    ReadWriteRead<TMatch3Serialize>,
    ReadWriteRead<TMiniGameWordsSerialize>,
    ReadWriteRead<TPairStrExVec>,
    ReadWriteRead<TSVecStringSerialize>,
    ReadWriteRead<std::vector<TMiniGameFieldSerialize>>,
    ReadWriteRead<std::vector<TMemoryCellSave>>,
    [](const std::string& text) {
        ReadWriteReadWith<TSerializeFloatArray>(text, ReadSerializeFloatArray, WriteSerializeFloatArray);
    },
    [](const std::string& text) {
        ReadWriteReadWith<TSerializeImPrints>(text, ReadSerializeImPrints, WriteSerializeImPrints);
    },
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    kReaders[data[0] % std::size(kReaders)](text);
    return 0;
}
