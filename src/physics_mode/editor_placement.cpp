// The level editor's component list and the placement of an instrument dragged out of it.
#include <cstdio>
#include <map>
#include <vector>

#include "core/engine/resource_manager.h"
#include "core/mouse.h"
#include "core/text.h"
#include "gui/dialog.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "physics/dynamics/body.h"
#include "physics/globals.h"
#include "physics/physics_overlap.h"
#include "physics_mode/entity.h"
#include "physics_mode/globals.h"
#include "physics_mode/level_editor.h"
#include "physics_mode/mechanism_abilities.h"
#include "physics_mode/object_library.h"
#include "services/camera.h"
#include "services/categories.h"

namespace {

constexpr int kDialogType = 2;  // GUI type "Dialog"
const hgeVector kCountTextOffset(60.0f, 25.0f);

// The buffer fits the longest int: "x-2147483648" takes 12 characters and the terminator.
std::wstring CountLabel(int count) {
    char text[16];
    std::snprintf(text, sizeof(text), "x%d", count);
    return WidenCopy(text);
}

// The element's data is a template address stored as an integer by FillComponentList. It does not
// own the template; an element without one gives null.
CBodyTemplate* TemplateOf(const CListBoxBaseElement& element) {
    return reinterpret_cast<CBodyTemplate*>(element.data);
}

bool HasChain(const b2Body* body) {
    return FindAbility(body, kChainAbility) != nullptr;
}

hgeVector MouseOnScreen() {
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    return mouse;
}

// Dialogs do not count: the only ones open during play are the floating tool-tips, and the
// lesson's pointer stands on the very instrument it asks the player to put down.
bool MouseOverControl() {
    return g_guiManager.HitTest(MouseOnScreen(), g_guiManager.currentLayer, kDialogType, nullptr);
}

// The item to open: the remembered category's (-1 when it has no icons), else the first
// with icons, else one past the last.
int ItemToOpen(const std::map<int, CListBoxBaseElement*>& added, const std::vector<CListBoxBaseElement*>& order) {
    // With a first item without icons and a second with three, the result is 1 when nothing is
    // remembered. If neither has icons it is 2, for which the caller has to expect no item. A
    // remembered category that is not in the list falls through to this search.
    if (const auto open = added.find(g_openCategory); open != added.end()) {
        for (size_t i = 0; i < order.size(); ++i) {
            if (order[i] == open->second) {
                return open->second->sub_items.empty() ? -1 : static_cast<int>(i);
            }
        }
    }
    for (size_t i = 0; i < order.size(); ++i) {
        if (!order[i]->sub_items.empty()) {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(order.size());
}

}  // namespace

// Rebuilds the list from the object library: first the categories, then the icons of their
// templates, and last the choice of the item to open, which depends on the icons being in place.
void CLevelEditor::FillComponentList(bool showAllEntries) {
    CBaseListBox* list = ComponentList();
    if (list == nullptr) {
        return;
    }
    countEntry = nullptr;  // it pointed into the items about to go
    list->ClearItems();
    // Two views of the same items: by category number, to file the icons, and in list order, to
    // turn an item back into its index.
    std::map<int, CListBoxBaseElement*> added;
    std::vector<CListBoxBaseElement*> order;
    for (const auto& [number, name] : g_categoryNames) {
        if (showAllEntries || (g_physObjectLibrary != nullptr && g_physObjectLibrary->HasInstrumentsInCategory(number))) {
            std::wstring wide;
            ToWide(name, wide);
            if (CListBoxBaseElement* item = list->AddItem(wide, 0, nullptr)) {
                added[number] = item;
                order.push_back(item);
            }
        }
    }
    if (g_physObjectLibrary != nullptr && g_physObjectLibrary->resources != nullptr) {
        for (const auto& [name, bodyTemplate] : g_physObjectLibrary->templates) {
            hgeSprite* icon = g_physObjectLibrary->resources->GetSprite(bodyTemplate->desc.entity.icon_sprite.c_str());
            const auto item = added.find(bodyTemplate->desc.category);
            // Left out are templates without an icon, those whose category has no item and, unless
            // everything is shown, those with no instruments left.
            if (icon == nullptr || item == added.end() || (!showAllEntries && bodyTemplate->instrumentCount <= 0)) {
                continue;
            }
            if (CListBoxBaseElement* entry = item->second->AddSubItem(icon, reinterpret_cast<intptr_t>(bodyTemplate.get()))) {
                entry->text = CountLabel(bodyTemplate->instrumentCount);
                entry->text_shift = kCountTextOffset;
            }
        }
    }
    list->selected = ItemToOpen(added, order);
    CBaseListBox* strip = list->LinkedBox();
    CListBoxBaseElement* open = list->GetItem(list->selected);
    if (open != nullptr && strip != nullptr) {
        open->expanded = !open->expanded;
        if (open->expanded) {
            open->CopySubItemsTo(strip);
        }
    }
    // The remembered category serves one rebuild; StartPlacement and RemoveSelected set it again
    // before theirs.
    g_openCategory = -1;
}

// Updates the visible strip in place and copies its entries back into the open item, without
// consulting the library. An entry erased here comes back only through FillComponentList.
void CLevelEditor::RefreshComponentStrip() {
    CBaseListBox* list = ComponentList();
    CBaseListBox* strip = list != nullptr ? list->LinkedBox() : nullptr;
    if (strip == nullptr) {
        return;
    }
    countEntry = nullptr;
    CListBoxBaseElement* open = list->GetItem(list->selected);
    if (open != nullptr) {
        // Emptied here and refilled in the loop, so that the open item and the strip keep the same
        // entries and labels.
        open->sub_items.clear();
    }
    for (auto element = strip->items.begin(); element != strip->items.end();) {
        const CBodyTemplate* bodyTemplate = TemplateOf(*element);
        if (bodyTemplate == nullptr) {
            ++element;
            continue;
        }
        element->text = CountLabel(bodyTemplate->instrumentCount);
        if (bodyTemplate->instrumentCount <= 0 && !editing) {
            // erase gives the next element, so the iterator must not be advanced again.
            element = strip->items.erase(element);
            continue;
        }
        if (open != nullptr) {
            open->sub_items.push_back(*element);
        }
        ++element;
    }
}

void CLevelEditor::RebuildList() {
    // In play an instrument may run out or be handed back, so its icon, and even its category, can
    // go or reappear: that needs the full rebuild. While editing, entries with a count of zero
    // stay, and new labels are enough.
    if (editing) {
        RefreshComponentStrip();
    } else {
        FillComponentList(false);
    }
}

void CLevelEditor::OnListPress(CBaseListBox* list) {
    stripArmed = true;
    list->enable = true;
    if (CBaseGui* strip = list->ChainedControl()) {
        strip->EnableChain(true);
    }
}

void CLevelEditor::OnListSelect(CBaseListBox* list) {
    if (!showAll) {
        return;
    }
    // Points into the list's items, which is why both functions that rebuild those items reset it
    // to null.
    countEntry = list->event_item;
    if (countEntry != nullptr) {
        ShowLayerDialog(kPhysicsLayer, "save_scene_dialog");
        mode = kCountEntry;
    }
}

// Turns a drag out of the strip into a live body under the mouse. PlacingFrame then carries it
// until the button is released.
void CLevelEditor::StartPlacement(CBaseListBox* list) {
    // A null list gives a null template and returns below, so the later uses of list need no
    // check.
    auto* bodyTemplate = reinterpret_cast<CBodyTemplate*>(list != nullptr ? list->event_data : 0);
    if (!stripArmed || bodyTemplate == nullptr || MouseOverControl()) {
        return;
    }
    b2Body* body = CreateBodyWithEntity(&bodyTemplate->bodyDef, false);
    if (body == nullptr) {
        return;
    }
    // Counted after the body exists, so a failed creation costs the player nothing. The category
    // is remembered for RebuildList below, which would otherwise open the first one with icons.
    --bodyTemplate->instrumentCount;
    g_openCategory = bodyTemplate->desc.category;
    placedBody = body;
    const hgeVector at = ScreenToWorld(MouseOnScreen());
    CreateFromTemplate(bodyTemplate, at.x, at.y, body, false, false);
    body->m_rotation = 0.0f;
    body->m_rotation0 = 0.0f;
    if (auto* chain = dynamic_cast<CChainAbility*>(FindAbility(body, kChainAbility))) {
        chain->StartLaying();
    }
    RebuildList();
    // Keeps the list from reacting while the instrument is dragged, and disarms the strip so that
    // no second placement starts before EndPlacement arms it again.
    list->EnableChain(false);
    mode = kPlacing;
    stripArmed = false;
}

// Carries the placed body with the first input tool for as long as the left button is held; the
// frame that sees it released finishes the placement.
void CLevelEditor::PlacingFrame(bool leftDown) {
    CBaseInterface* tool = g_inputState != nullptr && !g_inputState->tools.empty() ? g_inputState->tools.front() : nullptr;
    if (tool == nullptr || FindBodyInWorld(placedBody, false) == nullptr) {
        EndPlacement();  // nothing carries it, or the body left the world under the mouse
        return;
    }
    // No active tool means the first frame of the drag: the tool starts from the body's own
    // position with no step left over, and the body gets its action ring.
    if (g_inputState->activeTool == nullptr) {
        tool->dragStep = {};
        tool->pressPoint = {placedBody->m_position.x, placedBody->m_position.y};
        if (auto* bodyTool = dynamic_cast<CBodyDescInterface*>(tool)) {
            bodyTool->grabPoint = {};
        }
        SelectBody(placedBody);
    }
    g_inputState->activeTool = tool;
    if (CBaseListBox* list = ComponentList()) {
        list->EnableChain(false);
    }
    tool->body = placedBody;
    g_inputState->Update();
    // Set again after the update, so the tool holds the placed body whatever the update did to it;
    // the rotation is put back to zero for the same reason.
    tool->body = placedBody;
    SetRotationTree(placedBody, 0.0f);
    // Called to record lastFreePosition; the answer itself is not needed here.
    static_cast<void>(CheckPlacement(placedBody));
    if (leftDown) {
        return;
    }
    if (!editing) {
        PerformAction(kPlace, 0.0f, placedBody);
    }
    if (CBaseListBox* list = ComponentList()) {
        list->EnableChain(true);
    }
    // Letting go over a control, such as the component list, means putting the instrument back.
    if (MouseOverControl()) {
        RemoveSelected();
    }
    EndPlacement();
}

void CLevelEditor::EndPlacement() {
    mode = kIdle;
    placedBody = nullptr;
    stripArmed = true;
    if (g_inputState == nullptr) {
        return;
    }
    // The tools must not keep a pointer to the body, which may just have been destroyed by
    // RemoveSelected.
    for (CBaseInterface* tool : g_inputState->tools) {
        if (tool != nullptr) {
            tool->body = nullptr;
        }
    }
    g_inputState->ClearActiveTool();
}

// True means the spot is taken. Without a body it checks the one the active tool holds; if there
// is none either, it gives false and leaves lastFreePosition alone.
bool CLevelEditor::CheckPlacement(b2Body* body) {
    if (body == nullptr && g_inputState != nullptr && g_inputState->activeTool != nullptr) {
        body = g_inputState->activeTool->body;
    }
    if (body == nullptr) {
        return false;
    }
    BodySet touched;
    const bool overlaps = BodyOverlapsWorld(body, &touched);
    // An overlap is allowed as soon as the body or one it touches has the chain ability, so a
    // chain can be laid across other instruments.
    bool chain = HasChain(body);
    for (const b2Body* other : touched) {
        chain = chain || HasChain(other);
    }
    if (overlaps && !chain) {
        return true;
    }
    lastFreePosition = {body->m_position.x, body->m_position.y};
    return false;
}

// Hands the instrument back to its template's count and destroys the body. The type name, the
// entity and its abilities are reached through the body, so their work has to come before
// DestroyBody.
void CLevelEditor::RemoveSelected() {
    if (selectedBody != nullptr) {
        b2Body* body = selectedBody;
        if (CBodyTemplate* bodyTemplate = g_physObjectLibrary != nullptr ? g_physObjectLibrary->FindTemplate(body->m_typeName) : nullptr) {
            ++bodyTemplate->instrumentCount;
            g_openCategory = bodyTemplate->desc.category;
        }
        if (CBodyEntity* entity = GetBodyEntity(body)) {
            for (const auto& ability : entity->abilities) {
                ability->OnRemove();
            }
        }
        SelectBody(nullptr);
        g_physicsManager.DestroyBody(body);
        selectedBody = nullptr;  // an open ring keeps its selection through SelectBody
        StartClosing();
    }
    RebuildList();
}
