/*
 * Reads an XML list of named off-screen targets into a map and keeps an engine target and a sprite
 * for each entry. Load builds each entry locally and stores it once its target exists. Release
 * empties the entries without erasing them, which is what lets Restore rebuild them from the
 * stored sizes without reading the file again. The free functions apply these steps to the one
 * global list.
 */
#include "services/render_targets.h"

#include <tinyxml.h>

#include "core/engine/engine_ref.h"
#include "core/engine/sprite.h"
#include "data/binding/document_loader.h"

CRenderTargetList g_renderTargets;

RenderTargetEntry::RenderTargetEntry() = default;
RenderTargetEntry::RenderTargetEntry(RenderTargetEntry&&) noexcept = default;
RenderTargetEntry& RenderTargetEntry::operator=(RenderTargetEntry&&) noexcept = default;
RenderTargetEntry::~RenderTargetEntry() = default;

namespace {

// Makes the entry's target and sprite; false, with nothing made, when the engine refuses.
bool CreateTarget(RenderTargetEntry* entry) {
    EngineRef hge;
    entry->target = hge->Target_Create(entry->width, entry->height, true, entry->original);
    if (entry->target == nullptr) {
        return false;
    }
    entry->sprite =
        std::make_unique<hgeSprite>(hge->Target_GetTexture(entry->target), 0.0f, 0.0f,
                                    static_cast<float>(entry->width), static_cast<float>(entry->height));
    return true;
}

// Nulling the handle makes a second call harmless: Release may run on entries that are already
// released, as Restore does after a Release.
void FreeTarget(RenderTargetEntry* entry) {
    if (entry->target != nullptr) {
        EngineRef hge;
        hge->Target_Free(entry->target);
        entry->target = nullptr;
    }
    entry->sprite.reset();
}

}  // namespace

bool CRenderTargetList::Load(const char* path) {
    TiXmlDocument document;
    const TiXmlElement* root = LoadXmlRoot(&document, path, "Targets", XmlSource::kVfsOnly);
    if (root == nullptr) {
        return false;
    }
    for (const TiXmlElement* item = root->FirstChildElement("Item"); item != nullptr;
         item = item->NextSiblingElement("Item")) {
        const char* name = item->Attribute("name");
        RenderTargetEntry entry;
        int original = 0;
        // A missing attribute leaves the 0 set above; any non-zero number, such as 5, is stored as
        // 1.
        item->QueryIntAttribute("Original", &original);
        entry.original = original != 0 ? 1 : 0;
        if (name == nullptr || item->QueryIntAttribute("Width", &entry.width) != TIXML_SUCCESS ||
            item->QueryIntAttribute("Height", &entry.height) != TIXML_SUCCESS || entry.width == 0 ||
            entry.height == 0) {
            continue;
        }
        if (CreateTarget(&entry)) {
            // The new target already exists here, so a failed duplicate leaves the earlier entry
            // in place. The old target must be freed by hand, since the move assignment below
            // would only overwrite its plain handle.
            if (const auto old = entries_.find(name); old != entries_.end()) {
                FreeTarget(&old->second);
            }
            entries_[name] = std::move(entry);
        }
    }
    return true;
}

RenderTargetEntry* CRenderTargetList::Find(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    const auto found = entries_.find(name);
    return found != entries_.end() ? &found->second : nullptr;
}

void CRenderTargetList::Release() {
    for (auto& [name, entry] : entries_) {
        FreeTarget(&entry);
    }
}

void CRenderTargetList::Restore() {
    Release();
    for (auto& [name, entry] : entries_) {
        // An entry whose creation fails stays in the map with a null target and sprite, and the
        // next Restore tries it again.
        CreateTarget(&entry);
    }
}

void LoadRenderTargets() {
    g_renderTargets.Load("Data/Scripts/System/RenderTargets/RTList.xml");
}

void RestoreRenderTargets() {
    g_renderTargets.Restore();
}

void ReleaseRenderTargets() {
    g_renderTargets.Release();
}
