#include "minigames/scene_games/revert_xo.h"

#include <vector>

#include "core/inventory_item_store.h"
#include "game/progress_use.h"
#include "gui/multi_element.h"

namespace {

// The strip shows an item given with this value only while the revert game is played.
constexpr int kRevertItemKind = 2;

}  // namespace

bool CRevertXO::Init() {
    static_cast<void>(CFindObject::Init());
    return true;
}

// Done once the strip is empty and the last used place has shown its new picture: the window
// closes when the game is done, and closing at the use cut the place's cross-fade short, so the
// filled place was never seen, only a faint disc fading out with the window.
void CRevertXO::Update(float dt) {
    CFindObject::Update(dt);
    const CMultiElement* strip = InventoryStrip();
    m_completed = m_justCompleted = strip != nullptr && strip->GetElementCount() == 0 && !HasBusyObjects();
}

void CRevertXO::BuildSearchList() {
    CInventoryItemStore* store = CurrentItemStore();
    if (store == nullptr) {
        return;
    }
    for (const std::vector<SearchEntry>* list : {&m_findListStarred, &m_findListPlain}) {
        for (const SearchEntry& entry : *list) {
            static_cast<void>(store->AddItem(entry.type, -1, -1, kRevertItemKind, CInventoryItemStore::kMainList));
        }
    }
    if (CMultiElement* strip = InventoryStrip()) {
        strip->Refresh(false);
    }
}
