/*
 * Turns GUI events and each frame's mouse state into changes on the selected body and its tree of
 * children. Init subscribes static handlers that get the editor back as a void pointer. Ring
 * clicks pass through DoAction, which admits them only in the idle and start modes, to
 * PerformAction, which looks the selection up in the world again, acts and reports the action.
 * Update steps the placement or the link according to the mode, then the ring, and stores the
 * button state last so that a release shows in the next frame.
 */
#include "physics_mode/level_editor.h"

#include <tinyxml.h>

#include "core/event_dispatcher.h"
#include "core/globals.h"
#include "core/mouse.h"
#include "core/text.h"
#include "data/binding/document_loader.h"
#include "engine/hge.h"
#include "gui/button.h"
#include "gui/globals.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "gui/tool_tip.h"
#include "physics/dynamics/body.h"
#include "physics/dynamics/world.h"
#include "physics/globals.h"
#include "physics_mode/body_tree.h"
#include "physics_mode/entity.h"
#include "physics_mode/globals.h"
#include "physics_mode/object_library.h"
#include "physics_mode/quest_pointer.h"
#include "services/camera.h"
#include "services/categories.h"
#include "services/media/sprite_drawing.h"

namespace {

constexpr uint32_t kSelectedEventColour = 0xFFFF0000;
constexpr uint32_t kGoalColour = 0xFF0000FF;
constexpr int kEditorCircleEvent = 1;
// The ability kind a selection must have for LinkTree to hand it to the renderer as the linking
// body.
constexpr int kPinionKind = 10;

// The ring buttons: name, action index, the editor action of a click and its angle.
struct RingButton {
    const char* name;
    // The key in actionButtons, separate from the action code: "action" has index 1 but performs
    // kSwitchOn, which is 2.
    int index;
    int action;
    float angle;
};

// These rows drive the click subscriptions, the lookup of a clicked control and the registration
// of serials, so each name must equal that of its control on the physics layer.
constexpr RingButton kRingButtons[] = {
    {"right_rot", 0, CLevelEditor::kRotate, -CLevelEditor::kRotationStep},
    {"action", 1, CLevelEditor::kSwitchOn, 0.0f},
    {"delete", 2, CLevelEditor::kTakeBack, 0.0f},
    {"link", 3, CLevelEditor::kLinkAction, 0.0f},
    {"left_rot", 4, CLevelEditor::kRotate, CLevelEditor::kRotationStep},
    {"mirror", 5, CLevelEditor::kMirror, 0.0f},
};

const RingButton* RingButtonNamed(const std::string& name) {
    for (const RingButton& button : kRingButtons) {
        if (name == button.name) {
            return &button;
        }
    }
    return nullptr;
}

// A null from ChildText becomes an empty string, because building a std::string from null is
// undefined.
std::string TextOf(const TiXmlElement& parent, const char* name) {
    const char* text = ChildText(parent, name);
    return text != nullptr ? text : "";
}

// Goes depth first, a body's own abilities before its children. A body without an entity is passed
// over but its children are still visited. The visitor must not add or remove abilities or
// children, since both loops iterate the live containers.
template <class Visit>
void ForEachAbilityInTree(b2Body* body, const Visit& visit) {
    if (body == nullptr) {
        return;
    }
    if (CBodyEntity* entity = GetBodyEntity(body)) {
        for (const auto& ability : entity->abilities) {
            visit(*ability);
        }
    }
    for (b2Body* child : body->m_children) {
        ForEachAbilityInTree(child, visit);
    }
}

}  // namespace

void CLevelEditor::Init() {
    FillComponentList(showAll);
    LoadCategories(kCategoriesFile);
    ringState = kRingClosing;
    LoadObjectDescriptions(kButtonDescriptionsFile);
    SubscribeHandlers();
    RegisterPendingTools();
    // The cast gives null when the control is missing or of another type; Update tests
    // g_questPointer before it steps the quest.
    g_toolTip = dynamic_cast<CToolTip*>(g_guiManager.FindGui(kPhysicsLayer, "tool_tip"));
    g_questPointer = dynamic_cast<CToolTip*>(g_guiManager.FindGui(kPhysicsLayer, "tool_tip2"));
}

// Missing or broken, the file leaves the ring without tool-tips.
void CLevelEditor::LoadObjectDescriptions(const char* path) {
    // The elements walked below belong to this document, so it has to live until the loop ends;
    // the map keeps its own strings.
    TiXmlDocument document;
    const TiXmlElement* root = LoadXmlRoot(&document, path, "Objects", XmlSource::kDiskFirst);
    if (root == nullptr) {
        return;
    }
    for (const TiXmlElement* object = root->FirstChildElement("Object"); object != nullptr;
         object = object->NextSiblingElement("Object")) {
        // Objects without a technical name are skipped, as they would all land on one key. For a
        // repeated name the later entry replaces the earlier one.
        if (object->FirstChildElement("Tech_name") != nullptr) {
            objectDescriptions[TextOf(*object, "Tech_name")] = {AnsiChildText(*object, "Name"),
                                                                AnsiChildText(*object, "Desc")};
        }
    }
}

// A missing control merely loses its handler. The editor's address is stored with each
// subscription, so the editor must not move or die while the subscriptions stand.
void CLevelEditor::SubscribeHandlers() {
    if (CBaseListBox* list = ComponentList()) {
        g_eventDispatcher.Subscribe(0, kListItemDropped, list, this, OnListPressEvent);
        g_eventDispatcher.Subscribe(0, kListItemDragged, list, this, OnListDragEvent);
        g_eventDispatcher.Subscribe(0, kListItemActivated, list, this, OnListSelectEvent);
    }
    actionButtons.clear();
    for (const RingButton& button : kRingButtons) {
        if (CBaseGui* control = g_guiManager.FindGui(kPhysicsLayer, button.name)) {
            g_eventDispatcher.Subscribe(0, kGuiClick, control, this, OnRingClick);
        }
    }
    // This button is a toggle: its click switches the selection on through the ring table, and
    // this second event switches it off.
    if (CBaseGui* action = g_guiManager.FindGui(kPhysicsLayer, "action")) {
        g_eventDispatcher.Subscribe(0, kGuiToggleOff, action, this, OnActionToggledOff);
    }
    if (CBaseGui* dialog = g_guiManager.FindGui(kPhysicsLayer, "save_scene_dialog")) {
        g_eventDispatcher.Subscribe(0, kGuiDialogOk, dialog, this, OnSaveDialogOk);
    }
    for (const RingButton& button : kRingButtons) {
        RegisterActionButton(button.name, button.index);
    }
}

void CLevelEditor::RegisterActionButton(const char* name, int index) {
    if (const CBaseGui* control = g_guiManager.FindGui(kPhysicsLayer, name)) {
        // The serial is kept instead of the pointer, so ActionButton gets null for a control that
        // has left the control map, not a dangling pointer.
        actionButtons[index] = control->serial;
    }
}

CBaseListBox* CLevelEditor::ComponentList() {
    return dynamic_cast<CBaseListBox*>(g_guiManager.FindGui(kPhysicsLayer, "list_comp"));
}

CBaseGui* CLevelEditor::ActionButton(int index) const {
    const auto entry = actionButtons.find(index);
    if (entry == actionButtons.end()) {
        return nullptr;
    }
    const auto control = g_guiManager.control_map.find(entry->second);
    return control != g_guiManager.control_map.end() ? control->second : nullptr;
}

void CLevelEditor::Update(float /*dt*/) {
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    const bool leftDown = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    const bool rightDown = g_hge->Input_GetKeyState(HGEK_RBUTTON);
    // Cleared every frame; LinkTree sets it again while a link is under way, so it lapses by
    // itself once linking stops.
    g_physicsRenderer.linkingBody = nullptr;
    if (CBaseListBox* list = ComponentList(); list != nullptr && list->LinkedBox() != nullptr) {
        list->LinkedBox()->tool_tip_enabled = !QuestRunning();
    }
    if (g_questPointer != nullptr) {
        StepQuest();
    }
    if (mode == kPlacing) {
        PlacingFrame(leftDown);
    } else if (mode == kLink) {
        LinkFrame(leftDown, rightDown);
    }
    // Outside placement a tool stays active only while a body is selected and its ring is not
    // closing.
    if (mode != kPlacing && (selectedBody == nullptr || ringState == kRingClosing) && g_inputState != nullptr) {
        g_inputState->ClearActiveTool();
    }
    UpdateActionRing(mouse);
    // Has to follow LinkFrame, which compares the old value with the current one to notice a
    // release.
    prevLeftButton = leftDown;
}

void CLevelEditor::StartQuest(const TLevelQuest& quest) {
    ::StartQuest(quest);
}

// Requests made during placement, count entry or linking are dropped and not reported. Since
// kLinkAction itself changes the mode, ring clicks stay refused until LinkFrame returns to idle.
void CLevelEditor::DoAction(int code, float angle, b2Body* body) {
    if (mode != kIdle && mode != kStart) {
        return;
    }
    PerformAction(code, angle, body);
}

void CLevelEditor::PerformAction(int code, float angle, b2Body* body) {
    // An ability or the level may have destroyed the selection since the ring last looked.
    selectedBody = FindBodyInWorld(selectedBody, false);
    switch (code) {
        case kTakeBack:
            RemoveSelected();
            break;
        case kRotate:
            RotateSelected(angle);
            break;
        case kSwitchOn:
        case kSwitchOff:
            SetEnableTree(selectedBody, code == kSwitchOn);
            break;
        case kLinkAction:
            mode = kLink;
            ringState = kRingHeld;
            // LinkFrame counts a change from down to up. With this cleared, a button already up
            // again by the next frame is not taken for a link click.
            prevLeftButton = false;
            linkClicks = 0;
            break;
        case kMirror:
            MirrorTree(nullptr);
            break;
        case kPlace:
            PlaceAtLastFreePosition(body);
            break;
        default:
            break;
    }
    // Reported even if nothing was changed, for instance a rotation without a selection.
    OnEditorAction(code);
}

void CLevelEditor::PlaceAtLastFreePosition(b2Body* body) {
    if (body == nullptr && g_inputState != nullptr && g_inputState->activeTool != nullptr) {
        body = g_inputState->activeTool->body;
    }
    // The body may be gone from the world by now, so it is looked up first; a null result means
    // nothing is moved. The rotation is kept.
    if (b2Body* placed = FindBodyInWorld(body, false)) {
        placed->SetCenterPosition({lastFreePosition.x, lastFreePosition.y}, placed->m_rotation);
    }
}

// The body and the abilities take opposite signs: "left_rot" passes +0.2617994, so TurnBody gets
// -0.2617994 while each ability in the tree gets +0.2617994.
void CLevelEditor::RotateSelected(float angle) {
    if (selectedBody == nullptr) {
        return;
    }
    TurnBody(selectedBody, -angle);
    ForEachAbilityInTree(selectedBody, [angle](CBaseAbility& ability) { ability.Rotate(angle); });
}

// Null stands for the selection. The tree is walked here and not by ForEachAbilityInTree because
// the flag of each body must flip too, even without an entity. A second call flips the flags back.
void CLevelEditor::MirrorTree(b2Body* body) {
    if (body == nullptr) {
        body = selectedBody;
    }
    if (body == nullptr) {
        return;
    }
    body->m_mirror = !body->m_mirror;
    if (CBodyEntity* entity = GetBodyEntity(body)) {
        for (const auto& ability : entity->abilities) {
            ability->Reverse();
        }
    }
    for (b2Body* child : body->m_children) {
        MirrorTree(child);
    }
}

void CLevelEditor::ResetStateTree(b2Body* body) {
    ForEachAbilityInTree(body != nullptr ? body : selectedBody, [](CBaseAbility& ability) { ability.ResetState(); });
}

// Null stands for the selection and also updates the renderer's linking body; an explicit body
// leaves the renderer alone. LinkFrame uses the first form to begin and the second to end.
void CLevelEditor::LinkTree(b2Body* body, bool begin) {
    if (body == nullptr) {
        g_physicsRenderer.linkingBody = FindAbility(selectedBody, kPinionKind) != nullptr ? selectedBody : nullptr;
        body = selectedBody;
    }
    ForEachAbilityInTree(body, [begin](CBaseAbility& ability) {
        if (begin) {
            ability.BeginLink();
        } else {
            ability.EndLink();
        }
    });
}

// Gives the whole tree the same absolute angle, not an added turn, and leaves the positions as
// they are.
void CLevelEditor::SetRotationTree(b2Body* body, float angle) {
    if (body == nullptr) {
        return;
    }
    body->m_rotation = angle;
    for (b2Body* child : body->m_children) {
        SetRotationTree(child, angle);
    }
}

// Calls BeginLink on the abilities every frame until the left button is released, then EndLink
// once and returns to idle. Down in one frame and up in the next makes linkClicks 1, which ends
// the link in that same frame.
void CLevelEditor::LinkFrame(bool leftDown, bool rightDown) {
    if (prevLeftButton && !leftDown) {
        ++linkClicks;
    }
    if (linkClicks == 0) {
        LinkTree(nullptr, true);
    } else {
        LinkTree(selectedBody, false);
        ringState = kRingClosing;
        mode = kIdle;
    }
    // The right button cancels. It is tested last, so the reset follows whatever BeginLink or
    // EndLink did in this frame.
    if (rightDown) {
        ringState = kRingClosing;
        mode = kIdle;
        ResetStateTree(selectedBody);
    }
}

void CLevelEditor::Render() {
    if (b2Body* body = FindBodyInWorld(selectedBody, false)) {
        if (const CBodyEntity* entity = GetBodyEntity(body)) {
            for (const TBodyEvent& event : entity->bodyEvents) {
                if (event.type == kEditorCircleEvent) {
                    // The event's offset is in the body's own frame, so it is turned with the body
                    // before being added to its position: 10 along x lies along the y axis after a
                    // quarter turn.
                    const hgeVector offset = hgeVector(event.dx, event.dy).Rotate(body->m_rotation);
                    const hgeVector centre(body->m_position.x + offset.x, body->m_position.y + offset.y);
                    DrawFilledCircle(WorldToScreen(centre), event.radius, kSelectedEventColour);
                    break;
                }
            }
        }
    }
    const b2World* world = g_physicsManager.mainWorld;
    if (editing && world != nullptr && world->m_finalRadius > 0.0f) {
        DrawFilledCircle(WorldToScreen({world->m_finalX, world->m_finalY}), world->m_finalRadius, kGoalColour);
    }
}

void CLevelEditor::OnListPressEvent(void* sender, void* editor) {
    static_cast<CLevelEditor*>(editor)->OnListPress(static_cast<CBaseListBox*>(sender));
}

// The placement starts from the list first; only then are the list and the controls chained to it
// disabled.
void CLevelEditor::OnListDragEvent(void* sender, void* editor) {
    auto* list = static_cast<CBaseListBox*>(sender);
    static_cast<CLevelEditor*>(editor)->StartPlacement(list);
    list->enable = false;
    if (CBaseGui* strip = list->ChainedControl()) {
        strip->EnableChain(false);
    }
}

void CLevelEditor::OnListSelectEvent(void* sender, void* editor) {
    static_cast<CLevelEditor*>(editor)->OnListSelect(static_cast<CBaseListBox*>(sender));
}

void CLevelEditor::OnRingClick(void* sender, void* editor) {
    // The clicked control is matched to its row by name, and a name outside the table is ignored.
    if (const RingButton* button = RingButtonNamed(static_cast<CBaseGui*>(sender)->GetName())) {
        static_cast<CLevelEditor*>(editor)->DoAction(button->action, button->angle, nullptr);
    }
}

void CLevelEditor::OnActionToggledOff(void* /*sender*/, void* editor) {
    static_cast<CLevelEditor*>(editor)->DoAction(kSwitchOff, 0.0f, nullptr);
}

// The cast is unchecked, so the control named "save_scene_dialog" must be a CXDialog.
void CLevelEditor::OnSaveDialogOk(void* sender, void* editor) {
    static_cast<CLevelEditor*>(editor)->OnSceneDialogClosed(static_cast<CXDialog*>(sender));
}
