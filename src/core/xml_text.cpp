#include "core/xml_text.h"

#include <tinyxml.h>

#include <string>

namespace {

// More than the longest sequence TinyXML steps over (four bytes).
constexpr size_t kTailPadding = 8;

}  // namespace

void ParsePaddedXml(TiXmlDocument* document, const char* text) {
    std::string padded(text);
    padded.append(kTailPadding, '\0');
    document->Parse(padded.c_str());
}
