#include "data/binding/document_loader.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "core/data_files.h"
#include "core/globals.h"
#include "core/xml_text.h"
#include "data/binding/globals.h"
#include "engine/hge.h"

TiXmlPrinter g_xmlPrinter;

namespace {

// TinyXML parses nested elements recursively; a hostile file of a few hundred kilobytes
// of open tags would exhaust the stack. Real data nests a few dozen levels.
constexpr int kMaxNesting = 1000;

void LogXml(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Into the game's log once the engine is up, so players' reports carry the broken file.
void LogXml(const char* format, ...) {
    char line[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    if (g_hge != nullptr) {
        g_hge->System_Log("%s", line);
    } else {
        std::fprintf(stderr, "%s\n", line);
    }
}

// Counts open tags against close tags; comments and declarations are skipped whole.
// Overcounts only on markup-like text inside comments, which is harmless at this limit.
bool NestsTooDeep(const char* text) {
    int depth = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p != '<') {
            continue;
        }
        if (p[1] == '/') {
            --depth;
        } else if (p[1] != '!' && p[1] != '?') {
            ++depth;
        }
        if (depth > kMaxNesting) {
            return true;
        }
    }
    return false;
}

// Parses into an emptied document; logs why it failed. A broken text still leaves the
// nodes TinyXML built before the error.
bool ParseGuarded(TiXmlDocument* document, const char* text, const char* source, const char* consequence) {
    document->Clear();
    if (NestsTooDeep(text)) {
        LogXml("XML: %s is nested too deeply to parse%s", source, consequence);
        return false;
    }
    ParsePaddedXml(document, text);
    if (document->Error()) {
        LogXml("XML: %s is not well-formed (%s, line %d)%s", source, document->ErrorDesc(),
               document->ErrorRow(), consequence);
        return false;
    }
    return true;
}

// The file's bytes with CR-LF and lone CR turned into LF, as TinyXML's own file loader
// does; false when there is no such file.
bool ReadDiskText(const char* path, std::string* text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    const std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    text->clear();
    text->reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\r') {
            text->push_back(raw[i]);
        } else if (i + 1 == raw.size() || raw[i + 1] != '\n') {
            text->push_back('\n');
        }
    }
    return true;
}

bool LoadFromDisk(TiXmlDocument* document, const char* path) {
    std::string text;
    if (!ReadDiskText(path, &text)) {
        return false;
    }
    return ParseGuarded(document, text.c_str(), path, ", trying the pack");
}

// The module's copy is parsed as far as it goes: a document whose root is complete but
// whose later text is broken still yields its root.
bool LoadFromVfs(TiXmlDocument* document, const char* path) {
    char* buffer = VfsReadFile(path);
    if (buffer == nullptr) {
        return false;
    }
    ParseGuarded(document, buffer, path, "");
    VfsFreeFile(buffer);
    return true;
}

}  // namespace

bool LoadXmlDocument(TiXmlDocument* document, const char* path, XmlSource source) {
    // A missing name is no file: opened or looked up, it crashed.
    if (path == nullptr || document == nullptr) {
        return false;
    }
    if (source == XmlSource::kDiskFirst && LoadFromDisk(document, path)) {
        return true;
    }
    return LoadFromVfs(document, path);
}

bool ParseXmlText(TiXmlDocument* document, const char* text) {
    return ParseGuarded(document, text, "text", "");
}

const TiXmlElement* FindXmlRoot(const TiXmlDocument& document, const char* root, const char* source) {
    const TiXmlElement* element = document.FirstChildElement();
    if (element == nullptr) {
        LogXml("XML: %s has no element", source);
        return nullptr;
    }
    if (root != nullptr && element->ValueStr() != root) {
        LogXml("XML: %s has the root <%s>, expected <%s>", source, element->Value(), root);
        return nullptr;
    }
    return element;
}

const TiXmlElement* LoadXmlRoot(TiXmlDocument* document, const char* path, const char* root,
                                XmlSource source) {
    if (path == nullptr || !LoadXmlDocument(document, path, source)) {
        return nullptr;
    }
    return FindXmlRoot(*document, root, path);
}

const char* ChildText(const TiXmlElement& parent, const char* name) {
    const TiXmlElement* child = parent.FirstChildElement(name);
    return child != nullptr ? child->GetText() : nullptr;
}

void LogXmlReadFailure(const char* source, const TiXmlElement& root) {
    const XmlReadFailure& failure = LastXmlReadFailure();
    const TiXmlElement& parent = failure.parent ? *failure.parent : root;
    if (failure.found != nullptr) {
        LogXml(
            "XML: %s, line %d: <%s> in <%s> does not read as the required member \"%s\"; the members "
            "after it keep their values",
            source, failure.found->Row(), failure.found->Value(), parent.Value(), failure.member);
    } else {
        LogXml(
            "XML: %s, line %d: <%s> lacks the required member \"%s\"; the members after it keep their values",
            source, parent.Row(), parent.Value(), failure.member ? failure.member : "?");
    }
}

void LogXmlRecordLeftOut(const char* source) {
    LogXml("XML: %s is left out: it cannot be read whole", source);
}

void LogXmlUnreadElement() {
    const XmlUnreadElement& unread = LastXmlUnreadElement();
    if (unread.element == nullptr) {
        return;
    }
    const TiXmlDocument* document = unread.element->GetDocument();
    const char* source = document != nullptr && *document->Value() != '\0' ? document->Value() : "text";
    const XmlReadFailure& cause = unread.cause;
    if (unread.element != unread.failedOptional || cause.parent == nullptr) {
        LogXml("XML: %s, line %d: <%s> in <%s> is not read (out of its record's order, or no member of it)",
               source, unread.element->Row(), unread.element->Value(), unread.parent->Value());
    } else if (cause.found != nullptr) {
        LogXml("XML: %s, line %d: <%s> in <%s> is not read: its <%s> of line %d has <%s> where the required "
               "<%s> belongs",
               source, unread.element->Row(), unread.element->Value(), unread.parent->Value(), cause.parent->Value(),
               cause.parent->Row(), cause.found->Value(), cause.member);
    } else {
        LogXml("XML: %s, line %d: <%s> in <%s> is not read: its <%s> of line %d lacks the required <%s>", source,
               unread.element->Row(), unread.element->Value(), unread.parent->Value(), cause.parent->Value(),
               cause.parent->Row(), cause.member);
    }
}

TiXmlElement* StartXmlDocument(TiXmlDocument* document, const char* root) {
    document->LinkEndChild(new TiXmlDeclaration("1.0", "", ""));  // the document owns both
    return document->LinkEndChild(new TiXmlElement(root))->ToElement();
}

bool SaveXmlDocument(const TiXmlDocument& document, const char* path) {
    const std::string temporary = std::string(path) + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        LogXml("XML: %s cannot be written (%s)", temporary.c_str(), std::strerror(errno));
        return false;
    }
    const bool written = document.SaveFile(file);
    if (std::fclose(file) != 0 || !written) {
        LogXml("XML: %s could not be written in full; %s is kept as it was", temporary.c_str(), path);
    } else if (std::rename(temporary.c_str(), path) != 0) {
        LogXml("XML: %s cannot be replaced (%s); it is kept as it was", path, std::strerror(errno));
    } else {
        return true;
    }
    std::remove(temporary.c_str());
    return false;
}

bool DocumentToString(const TiXmlDocument& document, const char** text) {
    if (text == nullptr) {
        return false;
    }
    *text = nullptr;
    g_xmlPrinter = TiXmlPrinter();
    const bool printed = document.Accept(&g_xmlPrinter);
    if (printed) {
        *text = g_xmlPrinter.CStr();
    }
    return printed;
}
