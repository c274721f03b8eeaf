#include "hidden_object/find_game/serial_xo.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "data/records/world_object_desc.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/list_box.h"

namespace {

constexpr float kBatchPauseSeconds = 1.4f;

// From the current state on; an object past its last state stays in that one.
bool AsksForSerialAccept(const CWorldObject& object) {
    const THidingObjectDesc* desc = object.GetDescriptor();
    if (desc == nullptr || desc->states.empty() || object.stateIndex < 0) {
        return false;
    }
    const auto from = desc->states.begin() + std::min<ptrdiff_t>(object.stateIndex, std::ssize(desc->states) - 1);
    return std::any_of(from, desc->states.end(), [](const TStateHidingObjDesc& s) { return s.serial_xo_accept; });
}

// The listed description's first object depends on objects of the type.
bool ListedObjectDependsOn(const THidingObjectDesc* listed, const std::string& type) {
    std::vector<CWorldObject*> objects;
    if (!g_worldObjectManager.FindObjectsByDesc(listed, objects)) {
        return false;
    }
    const TStateHidingObjDesc* state = objects.front()->GetCurrentState();
    return state != nullptr && std::ranges::find(state->dependes, type) != state->dependes.end();
}

}  // namespace

bool CSerialXO::Init() {
    static_cast<void>(CFindObject::Init());
    auto* layout = m_rightMenu != nullptr ? dynamic_cast<CBaseListBox*>(m_rightMenu->FindChild("list_game_serial_xo"))
                                          : nullptr;
    if (m_listBox != nullptr) {
        m_listBox->AdoptGeometry(layout);
    }
    return true;
}

void CSerialXO::OnFindsUpdated() {
    if (IsFindBatchComplete()) {
        m_batchComplete = true;
        m_batchPause = kBatchPauseSeconds;
    }
}

// Nothing is clicked during the pause after a batch; the next batch is listed once it ends,
// before the find game's frame, which so never sees the finished batch as the level's end.
void CSerialXO::Update(float dt) {
    m_batchPause -= dt;
    if (m_batchPause > 0.0f) {
        RestoreObjectStates(dt);
    } else {
        if (m_batchComplete) {
            StartNextBatch();
        }
        CFindObject::Update(dt);
    }
    if (m_batchComplete) {
        ClearCompletion();
    }
    m_objectsDone = m_debugSolve || (m_completed && NoSerialAcceptLeft());
}

void CSerialXO::ClearCompletion() {
    m_completed = false;
    m_justCompleted = false;
    m_searchListDone = false;
}

void CSerialXO::StartNextBatch() {
    m_batchComplete = false;
    m_foundCounts2.clear();
    ParseFindList(GetGameParam("finds"));
}

bool CSerialXO::NoSerialAcceptLeft() const {
    const std::vector<CWorldObject*> objects = ObjectsOfThisGame();
    return std::none_of(objects.begin(), objects.end(), [](const CWorldObject* o) { return AsksForSerialAccept(*o); });
}

// The developer's solve key ends the game whatever is left to accept.
bool CSerialXO::IsCompleted() {
    return m_debugSolve || (NoSerialAcceptLeft() && CFindObject::IsCompleted());
}

bool CSerialXO::CanUseObject(CWorldObject* object, bool flag) {
    if (object == nullptr) {
        return false;
    }
    const TStateHidingObjDesc* state = object->GetCurrentState();
    if (state != nullptr && (state->auto_play || state->xo_exception || !state->dependes_finds.empty())) {
        return true;
    }
    return IsSearchedObject(object, flag ? 1 : 0);
}

// A listed object, or one that a listed object depends on.
bool CSerialXO::CanFindObject(CWorldObject* object) {
    if (object == nullptr || m_listBox == nullptr) {
        return true;
    }
    const THidingObjectDesc* desc = object->GetDescriptor();
    return std::ranges::any_of(m_listBox->items, [desc](const CListBoxBaseElement& item) {
        const auto* listed = reinterpret_cast<const THidingObjectDesc*>(item.data);
        return listed != nullptr &&
               (listed == desc || (desc != nullptr && ListedObjectDependsOn(listed, desc->type)));
    });
}
