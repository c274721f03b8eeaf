#include "hidden_object/find_game/find_silhouette.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/records/world_object_desc.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/list_box.h"

namespace {

// The variant number of the silhouette list.
constexpr int kSilhouetteVariant = 2;
constexpr int kSilhouettesShown = 4;
constexpr float kSilhouetteRowStep = 75.0f;
// Where the (empty) text of a silhouette row would stand, right of its picture.
constexpr hgeVector kSilhouetteTextShift{70.0f, 10.0f};

}  // namespace

CFindSilhouette::CFindSilhouette() {
    m_findVariant = kSilhouetteVariant;
}

bool CFindSilhouette::Init() {
    m_listCapacity = kSilhouettesShown;
    const bool started = CFindObject::Init();
    UseSilhouetteLayout();
    return started;
}

void CFindSilhouette::Update(float dt) {
    CFindObject::Update(dt);
    UseSilhouetteLayout();
}

// The pictures stand 75 apart. Where the right menu has "list_game_silhouette", its whole
// layout is taken first: the list's own, two rows a column for names, would put the second
// row of pictures below the panel. Taken again each frame: a find game opened in the window
// meanwhile gives the shared list back its own layout.
void CFindSilhouette::UseSilhouetteLayout() {
    if (m_listBox == nullptr) {
        return;
    }
    if (m_rightMenu != nullptr) {
        m_listBox->AdoptGeometry(dynamic_cast<CBaseListBox*>(m_rightMenu->FindChild("list_game_silhouette")));
    }
    m_listBox->height_step = kSilhouetteRowStep;
}

bool CFindSilhouette::IsRegisteredGlobal(const std::string& name) {
    std::vector<CWorldObject*> objects;
    return g_worldObjectManager.FindObjectsByDesc(g_worldObjectManager.FindObjectDesc(name.c_str()), objects);
}

bool CFindSilhouette::CountObjectsOfDesc(const THidingObjectDesc* desc, int* count) {
    std::vector<CWorldObject*> objects;
    const bool any = g_worldObjectManager.FindObjectsByDesc(desc, objects);
    *count = static_cast<int>(objects.size());
    return any;
}

// A row for a description with objects left to find; the listed total counts each of them.
void CFindSilhouette::BuildObjectListText(const THidingObjectDesc* desc, CBaseListBox* listBox, int wanted) {
    if (desc == nullptr || listBox == nullptr || desc->silhouette_sprite == nullptr) {
        return;
    }
    int live = 0;
    if (!CountObjectsOfDesc(desc, &live)) {
        return;
    }
    const int remaining = std::min(wanted - GetObjectFindCount(desc), live);
    if (remaining <= 0) {
        return;
    }
    CListBoxBaseElement row;
    row.icon = desc->silhouette_sprite;
    row.data = reinterpret_cast<intptr_t>(desc);
    row.text_shift = kSilhouetteTextShift;
    listBox->AppendItem(row);
    m_listedQuantity += remaining;
}

int CFindSilhouette::GetObjectFindCount(const THidingObjectDesc* desc) {
    if (desc == nullptr) {
        return 0;
    }
    const auto found = m_foundCounts.find(desc->name);
    return found != m_foundCounts.end() ? found->second : 0;
}

void CFindSilhouette::OnObjectFound(CWorldObject* object) {
    if (const THidingObjectDesc* desc = object != nullptr ? object->GetDescriptor() : nullptr) {
        ++m_foundCounts[desc->name];
    }
}
