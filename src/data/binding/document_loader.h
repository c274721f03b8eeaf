// Turning data files and texts into records and records into texts: the one load
// procedure of every bound document and the one printer of every saved text.
#pragma once

#include <tinyxml.h>

#include <utility>

#include "data/binding/xml_binding.h"

// Where a document is read from: the plain file first and, when that is missing or not
// well-formed, the file-system module's copy; or the module only.
enum class XmlSource { kDiskFirst, kVfsOnly };

// Fills the document from the file. False when neither source has it, or when the text
// is nested too deeply to parse safely.
[[nodiscard]] bool LoadXmlDocument(TiXmlDocument* document, const char* path, XmlSource source);
// Parses caller-held text; false when it is not well-formed.
[[nodiscard]] bool ParseXmlText(TiXmlDocument* document, const char* text);
// The document's first element when its name equals root exactly (case and length);
// with a null root, the first element whatever its name. Null otherwise.
[[nodiscard]] const TiXmlElement* FindXmlRoot(const TiXmlDocument& document, const char* root,
                                              const char* source);
// Fills the document from the file and returns its root as FindXmlRoot does; null for a
// null path, a file neither source has, or another root.
[[nodiscard]] const TiXmlElement* LoadXmlRoot(TiXmlDocument* document, const char* path, const char* root,
                                              XmlSource source);
// The text of the named child element; null when the child or its text is missing.
[[nodiscard]] const char* ChildText(const TiXmlElement& parent, const char* name);
// Logs the source and the element where the last ReadXml on this thread stopped.
void LogXmlReadFailure(const char* source, const TiXmlElement& root);
// Logs that the record read in part from the source is not kept.
void LogXmlRecordLeftOut(const char* source);

// Reads the file's root element into the target. False, with the target untouched, when
// the file cannot be read or its root has another name. A record that stops at a
// malformed or missing required member is logged and kept as far as it was read, and the
// load still counts as done.
template <class T>
bool LoadXmlWithPackFallback(const char* path, const char* root, T* target,
                             XmlSource source = XmlSource::kDiskFirst) {
    if (path == nullptr || target == nullptr) {
        return false;
    }
    TiXmlDocument document(path);
    const TiXmlElement* element = LoadXmlRoot(&document, path, root, source);
    if (element == nullptr) {
        return false;
    }
    if (!ReadXml(element, target)) {
        LogXmlReadFailure(path, *element);
    }
    return true;
}

// The same for a record that is kept only whole (a declared wind, a declared movie): false,
// with the target untouched, also when a required member is missing or unreadable (logged;
// a missing file is quiet, another root is logged as above).
template <class T>
bool LoadWholeXmlWithPackFallback(const char* path, const char* root, T* target) {
    if (path == nullptr || target == nullptr) {
        return false;
    }
    TiXmlDocument document(path);
    const TiXmlElement* element = LoadXmlRoot(&document, path, root, XmlSource::kDiskFirst);
    if (element == nullptr) {
        return false;
    }
    T record{};
    if (!ReadXml(element, &record)) {
        LogXmlReadFailure(path, *element);
        LogXmlRecordLeftOut(path);
        return false;
    }
    *target = std::move(record);
    return true;
}

// The same for a text held by the caller (saved states, scene texts).
template <class T>
bool LoadXmlText(const char* text, const char* root, T* target) {
    if (text == nullptr || target == nullptr) {
        return false;
    }
    TiXmlDocument document;
    if (!ParseXmlText(&document, text)) {
        return false;
    }
    const TiXmlElement* element = FindXmlRoot(document, root, "text");
    if (element == nullptr) {
        return false;
    }
    if (!ReadXml(element, target)) {
        LogXmlReadFailure("text", *element);
    }
    return true;
}

// Links the declaration (version "1.0") and an empty root element into an empty
// document; returns the root.
TiXmlElement* StartXmlDocument(TiXmlDocument* document, const char* root);

// Prints the document into the text of g_xmlPrinter. The text stays valid only until the
// next call from anywhere in the program (main thread only): copy it at once.
bool DocumentToString(const TiXmlDocument& document, const char** text);

// A whole document with the value under root, printed by DocumentToString.
template <class T>
bool WriteXmlText(const char* root, const T& value, const char** text) {
    if (text == nullptr) {
        return false;
    }
    TiXmlDocument document;
    WriteXml(StartXmlDocument(&document, root), value);
    return DocumentToString(document, text);
}

// Writes the document beside the path and then puts it in the path's place, so a failed
// or interrupted save leaves the earlier file whole. False, with a log line, on failure.
bool SaveXmlDocument(const TiXmlDocument& document, const char* path);

// A whole document with the value under root, saved to the path.
template <class T>
bool SaveXmlFile(const char* path, const char* root, const T& value) {
    if (path == nullptr) {
        return false;
    }
    TiXmlDocument document;
    WriteXml(StartXmlDocument(&document, root), value);
    return SaveXmlDocument(document, path);
}
