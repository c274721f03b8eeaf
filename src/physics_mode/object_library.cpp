// Loading the object library: resources, the list of body files, their templates with the
// child templates, the prototypes and the instruments' display texts.
#include "physics_mode/object_library.h"

#include <cstdio>

#include "core/engine/resource_manager.h"
#include "core/text.h"
#include "data/binding/document_loader.h"
#include "physics/common/settings.h"
#include "physics/globals.h"
#include "physics/joints/joint.h"

namespace {

// Fills the template map from XML files and answers lookups in it. LoadTemplates drives the work:
// ReadList gathers the file names, LoadTemplateFile parses each one and registers its child bodies
// as templates of their own, and CreatePrototypes then makes display bodies from the map.
// LoadDescriptions comes last because it adds texts to templates that must already exist. A body
// file that cannot be read is logged and skipped, and the rest still load. The map owns the
// templates, while prototypes are plain pointers that the destructor hands to the physics manager.
std::string ChildTemplateName(const std::string& objectName, int index, int depth) {
    char name[256];
    std::snprintf(name, sizeof(name), PhysObjectLibrary::kChildNameFormat, objectName.c_str(), index, depth);
    return name;
}

// Prototypes are display bodies: static, never stepped with abilities, and no part of the
// level that a save writes.
void MarkPrototype(b2Body* body) {
    body->m_bodyStatic = true;
    body->m_prototype = true;
    body->m_saveable = false;
}

}  // namespace

std::string AnsiChildText(const TiXmlElement& parent, const char* name) {
    const char* text = ChildText(parent, name);
    std::string ansi;
    if (text != nullptr) {
        static_cast<void>(Utf8ToAnsi(text, ansi));
    }
    return ansi;
}

PhysObjectLibrary::~PhysObjectLibrary() {
    for (const auto& [name, prototype] : prototypes) {
        g_physicsManager.DestroyBodyLater(prototype);
    }
}

void PhysObjectLibrary::LoadResources(const char* path) {
    if (path != nullptr) {
        resources = std::make_unique<hgeResourceManager>(path);
    }
}

bool PhysObjectLibrary::ReadList(const char* path) {
    // Emptied before the file is opened, so a failed read leaves an empty list and not the names
    // of an earlier one.
    fileList.clear();
    TiXmlDocument document;
    if (path == nullptr || !LoadXmlDocument(&document, path, XmlSource::kVfsOnly)) {
        b2Log("the instrument list %s cannot be read", path != nullptr ? path : "(none)");
        return false;
    }
    // The list file may also hold the hidden-object play's "Objects" list beside "bodies".
    const TiXmlElement* list = document.FirstChildElement("bodies");
    if (list == nullptr) {
        b2Log("the instrument list %s has no <bodies>", path);
        return false;
    }
    for (const TiXmlElement* item = list->FirstChildElement("body"); item != nullptr;
         item = item->NextSiblingElement("body")) {
        // An empty element has no text, and a string must not be built from a null pointer.
        if (item->GetText() != nullptr) {
            fileList.emplace_back(item->GetText());
        }
    }
    return true;
}

bool PhysObjectLibrary::LoadTemplateFile(const char* path, CBodyTemplate* bodyTemplate) {
    TiXmlDocument document;
    const TiXmlElement* root = LoadXmlRoot(&document, path, "body", XmlSource::kVfsOnly);
    if (root == nullptr) {
        b2Log("the body file %s cannot be read or has no root <body>; the instrument is left out", path);
        return false;
    }
    // A description that fails to read is only logged: the template stays in use and the file
    // still counts as loaded.
    if (!ReadXml(root, &bodyTemplate->desc)) {
        LogXmlReadFailure(path, *root);
    }
    bodyTemplate->desc.ToBodyDef(&bodyTemplate->bodyDef, bodyTemplate->circles.data(), bodyTemplate->polygons.data());
    RegisterChildTemplates(&bodyTemplate->desc, bodyTemplate->desc.type_name, 0);
    return true;
}

// Each child template takes a copy of its description before the child's own children are
// renamed, so the copy keeps the names the file gave them.
void PhysObjectLibrary::RegisterChildTemplates(TBodyDesc* parent, const std::string& objectName, int depth) {
    if (depth >= kMaxTreeDepth) {
        b2Log("the instrument %s nests its bodies deeper than %d; the deeper ones are left out", objectName.c_str(),
              kMaxTreeDepth);
        parent->bodies.clear();
        return;
    }
    for (size_t i = 0; i < parent->bodies.size(); ++i) {
        TBodyDesc& child = parent->bodies[i];
        // For an object named "Lamp", the first child is "Lamp_chield0_recur0", and the second
        // child of that child is "Lamp_chield1_recur1". The object's name is passed down
        // unchanged, so names do not grow with depth.
        child.type_name = ChildTemplateName(objectName, static_cast<int>(i), depth);
        auto childTemplate = std::make_unique<CBodyTemplate>();
        childTemplate->name = child.type_name;
        childTemplate->desc = child;
        templates[child.type_name] = std::move(childTemplate);
        RegisterChildTemplates(&child, objectName, depth + 1);
    }
}

void PhysObjectLibrary::LoadTemplates(const char* listPath) {
    if (!ReadList(listPath)) {
        return;
    }
    for (size_t index = 0; index < fileList.size(); ++index) {
        auto bodyTemplate = std::make_unique<CBodyTemplate>();
        if (!LoadTemplateFile(fileList[index].c_str(), bodyTemplate.get())) {
            continue;
        }
        // The key is the type name inside the file, not the file's path; a later file with the
        // same type name replaces the earlier template.
        bodyTemplate->name = bodyTemplate->desc.type_name;
        // The position in the list is used even when files before it were skipped: if the second
        // of three fails, the others keep 0 and 2.
        bodyTemplate->desc.entity.render_prior = static_cast<int>(index);
        // The move is only a cast until the assignment runs, so the key is still read from a live
        // template.
        templates[bodyTemplate->name] = std::move(bodyTemplate);
    }
    CreatePrototypes();
    static_cast<void>(LoadDescriptions(kDescriptionsFile));
}

void PhysObjectLibrary::CreatePrototypes() {
    constexpr float kOutOfSight = 3000.0f;
    for (const auto& [name, bodyTemplate] : templates) {
        b2Body* prototype = CreateBodyByName(name.c_str(), kOutOfSight, kOutOfSight, true, false);
        if (prototype == nullptr) {
            continue;
        }
        // The body was asked for as saveable, so the marking has to follow the creation to take
        // that back.
        MarkPrototype(prototype);
        // The joint list leads to the bodies joined directly to the root, which get the same
        // marks.
        for (const b2JointNode* node = prototype->m_jointList; node != nullptr; node = node->next) {
            MarkPrototype(node->other);
        }
        prototypes[name] = prototype;
    }
}

bool PhysObjectLibrary::LoadDescriptions(const char* path) {
    TiXmlDocument document;
    const TiXmlElement* root = LoadXmlRoot(&document, path, "Objects", XmlSource::kDiskFirst);
    if (root == nullptr) {
        b2Log("the instrument descriptions %s cannot be read or have no root <Objects>", path);
        return false;
    }
    for (const TiXmlElement* object = root->FirstChildElement("Object"); object != nullptr;
         object = object->NextSiblingElement("Object")) {
        const char* techName = ChildText(*object, "Tech_name");
        CBodyTemplate* bodyTemplate = techName != nullptr ? FindTemplate(techName) : nullptr;
        // An entry whose Tech_name matches no template is passed over, so the texts may cover more
        // objects than were loaded.
        if (bodyTemplate != nullptr) {
            bodyTemplate->displayName = AnsiChildText(*object, "Name");
            bodyTemplate->descriptionText = AnsiChildText(*object, "Desc");
        }
    }
    return true;
}

CBodyTemplate* PhysObjectLibrary::FindTemplate(const std::string& name) const {
    // The empty name is refused before the search, so a template stored under an empty type name
    // is not found either.
    const auto found = name.empty() ? templates.end() : templates.find(name);
    return found == templates.end() ? nullptr : found->second.get();
}

b2Body* PhysObjectLibrary::FindPrototype(const std::string& name) const {
    const auto found = prototypes.find(name);
    return found == prototypes.end() ? nullptr : found->second;
}

bool PhysObjectLibrary::HasInstrumentsInCategory(int category) const {
    // Child templates sit in the same map and are judged by the same test.
    for (const auto& [name, bodyTemplate] : templates) {
        if (bodyTemplate->desc.category == category && bodyTemplate->instrumentCount > 0) {
            return true;
        }
    }
    return false;
}
