/*
 * Turns an XML file into a map from the CRC-32 of a token to its wide text, and looks a text up by
 * hashing the token the same way. Load empties the map before its checks, so a failed load leaves
 * no texts of the previous file behind.
 */
#include "core/localization_table.h"

#include <tinyxml.h>

#include <cstring>

#include "core/data_files.h"
#include "core/globals.h"
#include "core/text.h"
#include "core/xml_text.h"

CLocalizationTable g_localizationTable;

namespace {

std::wstring Wide(const char* utf8) {
    std::wstring wide;
    // TinyXML's GetText gives null for an element without content, which becomes an empty string
    // here.
    ToWide(utf8 != nullptr ? utf8 : "", wide);
    return wide;
}

}  // namespace

void CLocalizationTable::Load(const char* path) {
    texts_.clear();
    if (path == nullptr || g_vfs == nullptr) {
        return;
    }
    char* text = VfsReadFile(path);
    if (text == nullptr) {
        return;
    }
    TiXmlDocument document;
    ParsePaddedXml(&document, text);
    VfsFreeFile(text);
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr || std::strcmp(root->Value(), "Localization") != 0) {
        return;
    }
    for (const TiXmlElement* element = root->FirstChildElement("Element"); element != nullptr;
         element = element->NextSiblingElement("Element")) {
        const TiXmlElement* token = element->FirstChildElement("Token");
        const TiXmlElement* value = element->FirstChildElement("Text");
        // An entry without a token is skipped, but an empty Text element is kept and localizes to
        // an empty string.
        if (token == nullptr || token->GetText() == nullptr || value == nullptr) {
            continue;
        }
        const char* key = token->GetText();
        texts_[Crc32(key, std::strlen(key))] = Wide(value->GetText());
    }
}

std::wstring CLocalizationTable::Localize(const char* token) const {
    if (token == nullptr) {
        return {};
    }
    const auto found = texts_.find(Crc32(token, std::strlen(token)));
    return found != texts_.end() ? found->second : Wide(token);
}
