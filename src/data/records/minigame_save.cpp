#include "data/records/minigame_save.h"

bool WriteSerializeHgeVectorArray(TiXmlElement* element, const TSerializeHgeVectorArray& record) {
    return WriteXml(element, record);
}
