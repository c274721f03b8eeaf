// The search list of a game: the "finds" parameter, the choice of what the player is asked
// to find now, the counts of objects still in play, and the test of a completed batch.
#include <algorithm>
#include <numeric>
#include <set>

#include "core/engine/number_format.h"
#include "data/records/game_desc.h"
#include "data/records/globals.h"
#include "data/records/world_object_desc.h"
#include "game/base_game.h"
#include "game/controller_hooks.h"
#include "game/rule_text.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "scenes/globals.h"

namespace {

// More of one type than any scene holds: a quantity above it is a broken parameter.
constexpr int kMaxQuantity = 10000;
// Free play asks for every object of the location in one list.
constexpr int kFreePlayFindCount = 10000;

int RandomIndex(size_t size) {
    return g_gameParams.random_list ? RandomIntEngine(0, static_cast<int>(size) - 1) : 0;
}

int SumOf(const std::map<std::string, int>& counts) {
    return std::accumulate(counts.begin(), counts.end(), 0, [](int sum, const auto& entry) { return sum + entry.second; });
}

// The entries whose type is not available leave the list; their types go to missing.
template <class IsAvailable>
std::vector<SearchEntry> Available(const std::vector<SearchEntry>& list, IsAvailable available,
                                   std::set<std::string>* missing) {
    std::vector<SearchEntry> kept;
    for (const SearchEntry& entry : list) {
        if (available(entry.type)) {
            kept.push_back(entry);
        } else {
            missing->insert(entry.type);
        }
    }
    return kept;
}

// Units over the limit go from the back: an entry of one unit leaves the list.
void TrimQuantities(std::vector<SearchEntry>* list, int limit) {
    const auto total = [list] {
        return std::accumulate(list->begin(), list->end(), 0,
                               [](int sum, const SearchEntry& entry) { return sum + entry.quantity; });
    };
    for (int excess = total() - limit; excess > 0; --excess) {
        auto last = std::find_if(list->rbegin(), list->rend(), [](const SearchEntry& e) { return e.quantity >= 1; });
        if (last == list->rend()) {
            return;
        }
        if (last->quantity > 1) {
            --last->quantity;
        } else {
            list->erase(std::next(last).base());
        }
    }
}

// Every live object of the game's own scene that can be found, counted per type: the scene
// the player leaves by a door may still be registered while the next one starts.
std::vector<SearchEntry> FreePlayEntries(const CBaseGame* game) {
    std::map<std::string, int> counts;
    for (const auto& [id, field] : g_worldObjectManager.fields) {
        if (field.owner != game) {
            continue;
        }
        for (const CWorldObject* object : field.objects) {
            const THidingObjectDesc* desc = object->GetDescriptor();
            if (object->combi_mutex <= 0 && desc != nullptr && !desc->decor) {
                ++counts[desc->type];
            }
        }
    }
    std::vector<SearchEntry> entries;
    for (const auto& [type, count] : counts) {
        entries.push_back({type, count});
    }
    while (!entries.empty() && static_cast<int>(entries.size()) > g_gameParams.free_game_max_count_objs) {
        entries.erase(entries.begin() + RandomIndex(entries.size()));
    }
    return entries;
}

}  // namespace

void CBaseGame::ParseFindList(const std::string& ruleText) {
    m_findListStarred.clear();
    m_findListPlain.clear();
    if (g_freePlay) {
        m_findListPlain = FreePlayEntries(this);
        m_findCount = kFreePlayFindCount;
    } else {
        for (const std::string& token : SplitTokens(ruleText, '|')) {
            ParseFindToken(token);
        }
    }
    BuildSearchList();
}

// type#quantity, starred with a final "*".
void CBaseGame::ParseFindToken(const std::string& token) {
    if (token.empty()) {
        return;
    }
    const size_t hash = token.find('#');
    const bool starred = token.back() == '*';
    const std::string quantityText =
        hash == std::string::npos ? std::string() : token.substr(hash + 1, token.size() - hash - 1 - (starred ? 1 : 0));
    const std::optional<int> quantity = ParseWholeNumber(quantityText, kMaxQuantity);
    if (hash == std::string::npos || hash == 0 || !quantity) {
        LogSkippedRule("finds", token);
        return;
    }
    (starred ? m_findListStarred : m_findListPlain).push_back({token.substr(0, hash), *quantity});
}

void CBaseGame::BuildSearchList() {
    m_listedQuantity = 0;
    m_searchList.clear();
    if (m_listBox != nullptr) {
        SelectSearchEntries();
    }
    FillSearchListBox();
}

void CBaseGame::SelectSearchEntries() {
    m_searchList.clear();
    const auto available = [this](const std::string& type) { return IsRegisteredGlobal(type); };
    std::set<std::string> missingStarred;
    std::set<std::string> missingPlain;
    const std::vector<SearchEntry> starred = Available(m_findListStarred, available, &missingStarred);
    std::vector<SearchEntry> plain = Available(m_findListPlain, available, &missingPlain);
    while (!plain.empty() && static_cast<int>(plain.size()) > m_findCount) {
        plain.erase(plain.end() - 1 - RandomIndex(plain.size()));
    }
    if (plain.size() >= 2) {
        std::swap(plain.front(), plain[static_cast<size_t>(RandomIndex(plain.size()))]);
    }
    plain.insert(plain.begin(), starred.rbegin(), starred.rend());
    ListFirstEntries(plain);
    if (ListsAllObjects() && static_cast<int>(m_foundCounts.size()) >= m_findCount) {
        m_searchList.clear();
    }
    for (SearchEntry& entry : m_searchList) {
        int count = 0;
        if (const THidingObjectDesc* desc = g_worldObjectManager.FindObjectDescByType(entry.type.c_str())) {
            entry.quantity = CountObject(desc, &count, this) ? count : 0;
        }
    }
    TrimQuantities(&m_searchList, m_findCount);
    for (const std::set<std::string>* missing : {&missingPlain, &missingStarred}) {
        for (const std::string& type : *missing) {
            m_searchList.push_back({type, 0});
        }
    }
}

// As many entries as the batch still asks for; an entry the finds give no quantity is
// passed over and lets one more in.
void CBaseGame::ListFirstEntries(const std::vector<SearchEntry>& candidates) {
    std::vector<SearchEntry> all = m_findListStarred;
    all.insert(all.end(), m_findListPlain.begin(), m_findListPlain.end());
    int found = SumOf(m_foundCounts);
    if (!ListsAllObjects() && m_findCount > 0) {
        found %= m_findCount;
    }
    int skipped = 0;
    for (size_t k = 0; k < candidates.size() && static_cast<int>(k) < m_findCount + skipped - found; ++k) {
        const std::string& type = candidates[k].type;
        if (std::ranges::any_of(all, [&type](const SearchEntry& e) { return e.type == type && e.quantity < 1; })) {
            ++skipped;
        } else if (g_worldObjectManager.FindObjectDescByType(type.c_str()) != nullptr) {
            m_searchList.push_back(candidates[k]);
        }
    }
}

bool CBaseGame::IsFindBatchComplete() {
    // A game that asks for no objects at a time has no batches to complete.
    if (ListsAllObjects() || m_findCount <= 0) {
        return false;
    }
    return SumOf(m_foundCounts) % m_findCount == 0;
}

bool CBaseGame::CountObject(const THidingObjectDesc* desc, int* out, const CBaseGame* game) {
    *out = 0;
    if (desc == nullptr) {
        return false;
    }
    const int inParent = CountObjectInCurrentGame(desc->type);
    std::vector<CWorldObject*> live;
    g_worldObjectManager.FindObjectsByType(desc->type, live, game);
    if (live.empty() && inParent == 0) {
        return false;
    }
    *out = static_cast<int>(live.size()) + inParent;
    return true;
}

int CBaseGame::CountObjectInCurrentGame(const std::string& type) const {
    const TGame* current = g_controllerHooks.currentGameRecord();
    if (current == nullptr || m_owner == nullptr) {
        return 0;
    }
    if (current->n == m_owner->chield_game) {
        const CBaseGame* parent = g_controllerHooks.currentGame();
        std::vector<CWorldObject*> live;
        return parent != nullptr && g_worldObjectManager.FindObjectsByType(type, live, parent)
                   ? static_cast<int>(live.size())
                   : 0;
    }
    std::vector<std::string> names;
    if (!g_controllerHooks.storedObjectNames(m_owner->chield_game, &names)) {
        return 0;
    }
    return static_cast<int>(std::ranges::count_if(names, [&type](const std::string& name) {
        const THidingObjectDesc* desc = g_worldObjectManager.FindObjectDesc(name.c_str());
        return desc != nullptr && desc->type == type;
    }));
}

bool CBaseGame::IsRegisteredGlobal(const std::string& type) {
    std::vector<CWorldObject*> live;
    g_worldObjectManager.FindObjectsByType(type, live, nullptr);
    if (std::ranges::any_of(live, IsObjectForCurrentRank)) {
        return true;
    }
    return m_owner != nullptr && m_owner->chield_game != -1 && CountObjectInCurrentGame(type) != 0;
}

int CBaseGame::GetObjectFindCount(const THidingObjectDesc* desc) {
    if (desc == nullptr) {
        return 0;
    }
    const auto found = m_foundCounts.find(desc->type);
    return found != m_foundCounts.end() ? found->second : 0;
}
