/*
 * Fills a map of UTF-8 texts from an XML word list and converts a text to wide characters at each
 * lookup.
 */
#include "services/translator.h"

#include <tinyxml.h>

#include "core/text.h"
#include "data/binding/document_loader.h"

CTranslator g_translator;

namespace {}  // namespace

bool CTranslator::Load(const char* path) {
    TiXmlDocument document;
    const TiXmlElement* root = LoadXmlRoot(&document, path, "Translates", XmlSource::kVfsOnly);
    if (root == nullptr) {
        return false;
    }
    for (const TiXmlElement* word = root->FirstChildElement("Word"); word != nullptr;
         word = word->NextSiblingElement("Word")) {
        const char* title = ChildText(*word, "title");
        const char* value = ChildText(*word, "value");
        if (title != nullptr && value != nullptr) {
            words_[title] = value;
        }
    }
    return true;
}

std::wstring CTranslator::Translate(const char* key) const {
    std::wstring wide;
    if (key == nullptr) {
        return wide;
    }
    // Looking up with find adds no entry for an unknown key, which keeps the method const.
    if (const auto found = words_.find(key); found != words_.end()) {
        ToWide(found->second, wide);
    }
    return wide;
}

void LoadTranslations() {
    // The result is dropped: if the file can't be read, the map stays as it was and missing keys
    // translate to empty text.
    g_translator.Load("Data/Scripts/System/Translate.xml");
}
