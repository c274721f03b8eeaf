/*
 * Gives the shared save records ordinary functions for writing and reading, so callers need not
 * use the binding templates themselves. Each function passes its arguments straight to WriteXml or
 * ReadXml, where the record type selects the XmlMembers table that drives the work, and returns
 * the result unchanged. The format therefore changes in those tables and not here.
 */
#include "data/records/minigame_save.h"

bool WriteSerializeHgeVectorArray(TiXmlElement* element, const TSerializeHgeVectorArray& record) {
    return WriteXml(element, record);
}

// The result has to be checked before the record is used, since a false return means that the
// element did not yield a complete record.
bool ReadSerializeHgeVectorArray(const TiXmlElement* element, TSerializeHgeVectorArray* record) {
    return ReadXml(element, record);
}

bool WriteSerializeIntArray(TiXmlElement* element, const TSerializeIntArray& record) {
    return WriteXml(element, record);
}

bool ReadSerializeIntArray(const TiXmlElement* element, TSerializeIntArray* record) {
    return ReadXml(element, record);
}

bool WriteSerializeOnlyHgeVectorArray(TiXmlElement* element, const TSerializeOnlyHgeVectorArray& record) {
    return WriteXml(element, record);
}

bool ReadSerializeOnlyHgeVectorArray(const TiXmlElement* element, TSerializeOnlyHgeVectorArray* record) {
    return ReadXml(element, record);
}

bool WriteMiniGameWordsSerialize(TiXmlElement* element, const TMiniGameWordsSerialize& record) {
    return WriteXml(element, record);
}

bool ReadMiniGameWordsSerialize(const TiXmlElement* element, TMiniGameWordsSerialize* record) {
    return ReadXml(element, record);
}

bool WriteSerializeFloatArray(TiXmlElement* element, const TSerializeFloatArray& record) {
    return WriteXml(element, record);
}

bool ReadSerializeFloatArray(const TiXmlElement* element, TSerializeFloatArray* record) {
    return ReadXml(element, record);
}

bool WriteSerializeImPrints(TiXmlElement* element, const TSerializeImPrints& record) {
    return WriteXml(element, record);
}

bool ReadSerializeImPrints(const TiXmlElement* element, TSerializeImPrints* record) {
    return ReadXml(element, record);
}
