/*
 * Reads an XML index of named debris sets, then a second XML file per set that gives a resource
 * script and sprite names. The resource manager made from that script stays in the set, because
 * the sprite pointers belong to it. Callers look a set up by name or through a body's entity, and
 * space the pieces with the offset function. Load has to run before a lookup can succeed, and
 * after FreeResources lookups give null until the next Load.
 */
#include "physics_mode/debris_store.h"

#include <numbers>

#include "core/engine/resource_manager.h"
#include "data/binding/document_loader.h"
#include "physics/common/settings.h"
#include "physics/physics_manager.h"
#include "physics_mode/entity.h"

namespace {

constexpr const char* kRoot = "ExplodeCrash";

}  // namespace

ExplodeCrashStore::ExplodeCrashStore() = default;
// Defined here, where hgeResourceManager is a complete type: the header merely declares it, and
// destroying the unique_ptr needs the full class.
ExplodeCrashStore::~ExplodeCrashStore() = default;

void ExplodeCrashStore::Load(const char* path) {
    sets.clear();
    TiXmlDocument document;
    const TiXmlElement* root = LoadXmlRoot(&document, path, kRoot, XmlSource::kVfsOnly);
    if (root == nullptr) {
        b2Log("the debris index %s cannot be read or has no root <%s>", path, kRoot);
        return;
    }
    for (const TiXmlElement* object = root->FirstChildElement("object"); object != nullptr;
         object = object->NextSiblingElement("object")) {
        const char* name = ChildText(*object, "name");
        const std::string setName = name != nullptr ? name : "";
        // A set that failed to load was not stored, so a later entry of the same name still gets
        // its turn.
        if (sets.contains(setName)) {
            continue;
        }
        const char* setPath = ChildText(*object, "path");
        CDebrisSet set;
        if (setPath != nullptr && LoadSet(setPath, &set)) {
            set.name = setName;
            sets.emplace(setName, std::move(set));
        }
    }
}

bool ExplodeCrashStore::LoadSet(const char* path, CDebrisSet* set) {
    TiXmlDocument document;
    const TiXmlElement* root = LoadXmlRoot(&document, path, kRoot, XmlSource::kVfsOnly);
    const char* script = root != nullptr ? ChildText(*root, "Resource") : nullptr;
    if (script == nullptr) {
        b2Log("the debris set %s cannot be read or names no <Resource>; it is left out", path);
        return false;
    }
    set->resourceScript = script;
    set->resources = std::make_unique<hgeResourceManager>(script);
    for (const TiXmlElement* item = root->FirstChildElement("sprite"); item != nullptr;
         item = item->NextSiblingElement("sprite")) {
        const char* spriteName = ChildText(*item, "name");
        hgeSprite* sprite = spriteName != nullptr ? set->resources->GetSprite(spriteName) : nullptr;
        if (sprite != nullptr) {
            set->sprites.push_back(sprite);
        } else if (spriteName != nullptr) {
            b2Log("the debris set %s names the sprite %s, which %s lacks", path, spriteName, script);
        }
    }
    return !set->sprites.empty();
}

const std::vector<hgeSprite*>* ExplodeCrashStore::Find(const char* name) const {
    const auto found = name != nullptr ? sets.find(name) : sets.end();
    // FreeResources leaves the entries and their sprite pointers in the map; the missing manager
    // is the sign that those pointers dangle.
    return found == sets.end() || found->second.resources == nullptr ? nullptr : &found->second.sprites;
}

const std::vector<hgeSprite*>* ExplodeCrashStore::FindForBody(const b2Body* body) const {
    const CBodyEntity* entity = GetBodyEntity(body);
    return entity == nullptr ? nullptr : Find(entity->explode.c_str());
}

void ExplodeCrashStore::FreeResources() {
    for (auto& [name, set] : sets) {
        set.resources.reset();
    }
}

b2Vec2 DebrisFragmentOffset(int index, int count, float settingRadius) {
    if (count <= 1) {
        return {};
    }
    constexpr float kRadiusInset = 15.0f;
    // The outer count - 1 pieces share the circle. With count 5 and radius 55 the step is 90
    // degrees: index 0 lands at (-1, 0), index 1 at (0, -40), and index 4, turned by 450 degrees,
    // at (-40, 0).
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(count - 1);
    b2Mat22 turn;
    turn.Set(static_cast<float>(index + 1) * step);
    const b2Vec2 offset = b2Mul(turn, b2Vec2{0.0f, 1.0f});
    return index == 0 ? offset : (settingRadius - kRadiusInset) * offset;
}
