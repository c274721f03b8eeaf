/*
 * Fetches a file's text, has TinyXML parse it into the caller's document and frees the buffer,
 * which the document no longer needs.
 */
#include "core/engine/xml_file.h"

#include <tinyxml.h>

#include "core/data_files.h"

bool LoadXmlDocument(const char* fileName, TiXmlDocument* document) {
    if (fileName == nullptr || document == nullptr) {
        return false;
    }
    char* text = VfsReadFile(fileName);
    if (text == nullptr) {
        return false;
    }
    document->Parse(text);
    VfsFreeFile(text);
    return true;
}
