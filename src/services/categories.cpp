/*
 * Rebuilds the number-to-name map from an XML file; the map is emptied before the file is opened,
 * so a failed load leaves no old names behind.
 */
#include "services/categories.h"

#include <tinyxml.h>

#include <cstdlib>

#include "data/binding/document_loader.h"

std::map<int, std::string> g_categoryNames;

bool LoadCategories(const char* path) {
    g_categoryNames.clear();
    TiXmlDocument document;
    const TiXmlElement* root = LoadXmlRoot(&document, path, "Categories", XmlSource::kVfsOnly);
    if (root == nullptr) {
        return false;
    }
    for (const TiXmlElement* category = root->FirstChildElement("Category"); category != nullptr;
         category = category->NextSiblingElement("Category")) {
        const char* name = ChildText(*category, "name");
        const char* number = ChildText(*category, "n");
        // An entry without both children is skipped, and the load still succeeds.
        if (name != nullptr && number != nullptr) {
            g_categoryNames[std::atoi(number)] = name;
        }
    }
    return true;
}
