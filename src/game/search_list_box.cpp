// The search list in the HUD's list box ("list_game"): one line per type with its count,
// the lines of types found already faded, and the lookups on those lines.
#include <algorithm>

#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "core/localization_table.h"
#include "core/text.h"
#include "data/records/world_object_desc.h"
#include "game/base_game.h"
#include "game/globals.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/list_box.h"

namespace {

bool Lists(const std::vector<SearchEntry>& list, const std::string& type) {
    return std::ranges::any_of(list, [&type](const SearchEntry& entry) { return entry.type == type; });
}

hgeFont* ListFont(const THidingObjectDesc& desc) {
    return g_resourceManager != nullptr && !desc.alternative_font.empty()
               ? g_resourceManager->GetFont(desc.alternative_font.c_str())
               : nullptr;
}

void ShowItem(CListBoxBaseElement* item, bool visible) {
    item->enabled = visible;
    item->alpha = visible ? 255.0f : 0.0f;
}

}  // namespace

void CBaseGame::FillSearchListBox() {
    if (m_listBox == nullptr) {
        return;
    }
    m_listedQuantity = 0;
    m_foundInList = 0;
    m_listBox->ClearItems();
    m_listBox->max_drawn = m_listCapacity;
    int found = 0;
    for (const auto& [type, count] : m_foundCounts) {
        if (Lists(m_findListPlain, type) || Lists(m_findListStarred, type)) {
            found += count;
        }
    }
    if (ListsAllObjects()) {
        m_foundInList = found;
        if (found >= m_findCount) {
            return;
        }
    } else {
        found = 0;
    }
    m_listedEntries = 0;
    for (const SearchEntry& entry : m_searchList) {
        // A list cut short by the batch keeps the name of the last find for the next fill.
        if (m_listedQuantity >= m_findCount - found) {
            return;
        }
        if (const THidingObjectDesc* desc = g_worldObjectManager.FindObjectDescByType(entry.type.c_str())) {
            BuildObjectListText(desc, m_listBox, entry.quantity);
            if (m_listedEntries >= m_findCount) {
                break;
            }
        }
    }
    g_lastFoundObjectName.clear();
}

void CBaseGame::BuildObjectListText(const THidingObjectDesc* desc, CBaseListBox* listBox, int wanted) {
    if (desc == nullptr || listBox == nullptr) {
        return;
    }
    int live = 0;
    const std::wstring text = g_localizationTable.Localize(desc->name_desc.c_str());
    const auto data = reinterpret_cast<intptr_t>(desc);
    if (CountObject(desc, &live, this)) {
        int shown = std::min(wanted, live);
        ++m_listedEntries;
        const int room = m_findCount - m_foundInList;
        const bool visible = shown > 0;
        if (visible) {
            shown = std::min(shown, room - m_listedQuantity);
            m_listedQuantity += shown;
        }
        const std::wstring line = shown > 1 ? FormatTextW(L"%ls №%d", text.c_str(), shown) : text;
        if (CListBoxBaseElement* item = listBox->AddItem(line, data, ListFont(*desc))) {
            ShowItem(item, visible);
        }
        return;
    }
    if (!ListsAllObjects() && (IsFindBatchComplete() || !m_foundCounts2.contains(desc->type))) {
        return;
    }
    CListBoxBaseElement* item = listBox->AddItem(text, data, ListFont(*desc));
    if (item == nullptr) {
        return;
    }
    // A type found before keeps its place faded. Lit again with the accept particle, as the
    // last find is not, every later fill (the next find, a window closing) would flash back
    // each word found before and burst over it once more; the find itself showed its burst.
    ShowItem(item, false);
    item->anim_part_release = desc->type == g_lastFoundObjectName;
}

bool CBaseGame::IsSearchedObject(CWorldObject* object, int /*unused*/) {
    const THidingObjectDesc* desc = object != nullptr ? object->GetDescriptor() : nullptr;
    if (desc == nullptr || m_listBox == nullptr) {
        return false;
    }
    const TStateHidingObjDesc* state = object->GetCurrentState();
    if (state != nullptr && !state->inventory_cast_obj.empty()) {
        return false;
    }
    return std::ranges::any_of(m_listBox->items, [desc](const CListBoxBaseElement& item) {
        const auto* listed = reinterpret_cast<const THidingObjectDesc*>(item.data);
        return listed != nullptr && listed->type == desc->type;
    });
}

void CBaseGame::ResetListEntry(const THidingObjectDesc* desc) {
    CListBoxBaseElement* item = desc != nullptr && m_listBox != nullptr
                                    ? m_listBox->FindItemByControl(reinterpret_cast<intptr_t>(desc))
                                    : nullptr;
    if (item != nullptr) {
        ShowItem(item, false);
        item->PlayParticle(GetGameParam("list_particle_accept").c_str());
    }
}
