/*
 * Runs a strip of picture slots that can scroll, be selected from, give up an element to the mouse
 * and take it back. Load reads the layout and effects from properties; Update then steps the
 * slide, the fades, the drag state and the particle effects, and redraws the strip into its render
 * target if there is one; Render puts that target on screen or draws the elements directly. The
 * members `first`, `held` and `selected` are plain indices into `elements`, so code that inserts
 * or erases must leave them in range or rely on the bounds checks. Particle effects are integer
 * handles held by layers and elements, and must be released before their holder is erased or
 * overwritten.
 */
#include "gui/multi_element.h"

#include <algorithm>
#include <utility>

#include "core/engine/resource_manager.h"
#include "core/engine/sprite.h"
#include "core/engine/texture_utils.h"
#include "core/event_dispatcher.h"
#include "core/globals.h"
#include "core/inventory_item_store.h"
#include "core/text.h"
#include "data/records/game_desc.h"
#include "data/records/globals.h"
#include "data/records/world_object_desc.h"
#include "gui/globals.h"
#include "gui/gui_manager.h"
#include "gui/mouse_input.h"
#include "gui/play_hooks.h"
#include "gui/text.h"
#include "services/cursor_manager.h"
#include "services/media/approach.h"
#include "services/media/particle_manager.h"
#include "services/render_targets.h"

namespace {

constexpr float kPixelThreshold = 0.5f;
constexpr float kHoverScale = 1.08f;
constexpr float kScaleSpeed = 0.5f;
constexpr float kScrollSlideSpeed = 2.0f;
constexpr float kReturnSpeed = 4.1f;
// How far a press moves before it drags its element out of the strip, as a list item does.
constexpr float kDragPickDistance = 5.0f;
constexpr float kCombiAlphaSpeed = 400.0f;
constexpr float kFadeSpeed = 300.0f;
// A fade counts as finished below this value, so the test does not depend on the alpha landing on
// exactly zero.
constexpr float kFadedAlpha = 0.0001f;
constexpr float kFlySeconds = 2.0f;
constexpr const char* kInventoryButtons[] = {"InventoryBtn2", "InventoryBtn", "SearchListBtn"};

// Packs an alpha of 0 to 255 into the top byte over a 24-bit colour. The clamp comes before the
// shift so that a value out of range cannot wrap: 300 gives 0xFFFFFFFF, -5 gives 0x00FFFFFF, and
// 127.9 is cut to 127, giving 0x7FFFFFFF.
uint32_t Colour(float a, uint32_t rgb = 0x00FFFFFFu) {
    return static_cast<uint32_t>(std::clamp(static_cast<int>(a), 0, 255)) << 24 | (rgb & 0x00FFFFFFu);
}

void ReleaseLayerEffects(ElementLayer& layer) {
    g_particleManager.ReleaseEmitter(layer.fly_fx);
    g_particleManager.ReleaseEmitter(layer.icon_fx);
}

// Returns -1 for an empty name, the value that StepElementEffects reads as no effect.
int StartEffect(const std::string& effect) {
    if (effect.empty()) {
        return -1;
    }
    const int handle = g_particleManager.CreateEmitter(effect.c_str(), nullptr, nullptr);
    g_particleManager.Start(handle);
    return handle;
}

void MoveEffect(int handle, const hgeVector& at) {
    const float p[2] = {at.x, at.y};
    g_particleManager.MoveTo(handle, p, true);
}

// A null sprite gives a zero vector, so callers can add the result without a test of their own.
hgeVector HalfSize(const hgeSprite* sprite) {
    return sprite != nullptr ? hgeVector(sprite->GetWidth() * 0.5f, sprite->GetHeight() * 0.5f) : hgeVector();
}

// The carried element's picture: its drag sprite, else its first layer's sprite.
hgeSprite* CarriedPicture(const StripElement& element) {
    if (element.drag_sprite != nullptr) {
        return element.drag_sprite;
    }
    return element.layers.empty() ? nullptr : element.layers.front().sprite;
}

}  // namespace

CMultiElement::~CMultiElement() {
    // Load gave the dispatcher a raw pointer to this strip for its scroll callbacks, so the
    // subscriptions must end with the object or a later click would call into a destroyed strip.
    g_eventDispatcher.RemoveSubscriber(this);
    for (int& fx : hint_fx) {
        g_particleManager.ReleaseEmitter(fx);
    }
    g_particleManager.ReleaseEmitter(return_fx);
    for (StripElement& element : elements) {
        ReleaseElementEffects(element);
    }
}

// Covers the effects of the stacked layers, the back layer and the combination. A handle is a
// plain integer, so the code that erases or replaces an element calls this first.
void CMultiElement::ReleaseElementEffects(StripElement& element) {
    for (ElementLayer& layer : element.layers) {
        ReleaseLayerEffects(layer);
    }
    ReleaseLayerEffects(element.back_layer);
    g_particleManager.ReleaseEmitter(element.combine_fx);
}

// ---- set-up ----

bool CMultiElement::Load() {
    CBaseGui::Load();
    width_segment = GetPropertyFloat("width_segment");
    height_segment = GetPropertyFloat("height_segment");
    hos_spot = {GetPropertyFloat("hos_spot_x"), GetPropertyFloat("hos_spot_y")};
    hos_spot_rt = {GetPropertyFloat("hos_spot_rt_x"), GetPropertyFloat("hos_spot_rt_y")};
    text_delta = {GetPropertyFloat("text_delta_x"), GetPropertyFloat("text_delta_y")};
    hint_delta = {GetPropertyFloat("hint_delta_x"), GetPropertyFloat("hint_delta_y")};
    min_alpha_hint = GetPropertyFloat("min_alpha_hint");
    max_alpha_hint = GetPropertyFloat("max_alpha_hint");
    coeff_alpha_hint = GetPropertyFloat("coeff_alpha_hint");
    template_text = FindChild(GetProperty("template_text_id").c_str());
    left_button = FindChildById(GetPropertyInt("left_button_id"));
    right_button = FindChildById(GetPropertyInt("right_button_id"));
    drugable = GetPropertyFlag("drugable");
    horizontal = GetPropertyFlag("horizontal");
    selectable = GetPropertyFlag("selectable");
    test_per_first_shift = GetPropertyFlag("test_per_first_shift");
    // At least one slot is kept: with zero, the range from `first` to `first + max_visible` would
    // be empty and ElementAtMouse could not hit an element.
    max_visible = std::max(GetPropertyInt("max_visible"), 1);
    render_target = g_renderTargets.Find(GetProperty("render_target").c_str());
    scroll_sound = GetProperty("scroll_sound");
    take_sound = GetProperty("take_sound");
    give_sound = GetProperty("give_sound");
    // The earlier emitter goes before its handle is overwritten, and it goes even when the
    // property is now empty.
    g_particleManager.ReleaseEmitter(return_fx);
    if (const std::string effect = GetProperty("return_fx"); !effect.empty()) {
        return_fx = g_particleManager.CreateEmitter(effect.c_str(), nullptr, nullptr);
    }
    if (left_button != nullptr) {
        g_eventDispatcher.Subscribe(0, kGuiClick, left_button, this, OnScrollLeft);
    }
    if (right_button != nullptr) {
        g_eventDispatcher.Subscribe(0, kGuiClick, right_button, this, OnScrollRight);
    }
    if (const std::string effect = GetProperty("hint_particle"); !effect.empty()) {
        for (int& fx : hint_fx) {
            g_particleManager.ReleaseEmitter(fx);
            fx = g_particleManager.CreateEmitter(effect.c_str(), nullptr, nullptr);
            // The hint effects are created stopped and wait for RestartHintEffects to start them.
            g_particleManager.Stop(fx, true);
        }
    }
    return true;
}

// The dispatcher hands back the strip that Load subscribed as the second argument. The sound plays
// even when Scroll refuses to move, for instance at the first element or during a slide.
void CMultiElement::OnScrollLeft(void*, void* strip) {
    auto* self = static_cast<CMultiElement*>(strip);
    self->Scroll(-1);
    if (!self->scroll_sound.empty()) {
        PlayGuiSound(self->scroll_sound.c_str());
    }
}

void CMultiElement::OnScrollRight(void*, void* strip) {
    auto* self = static_cast<CMultiElement*>(strip);
    self->Scroll(1);
    if (!self->scroll_sound.empty()) {
        PlayGuiSound(self->scroll_sound.c_str());
    }
}

// ---- lookups ----

const THidingObjectDesc* CMultiElement::Desc(const std::string& type) {
    return type.empty() ? nullptr : g_playHooks.findObjectDesc(type);
}

// Inside a sub-game the store items are grouped under a number from its record; otherwise the main
// list is used. FinishFade passes this group to its store calls.
int CMultiElement::CurrentItemGroup() {
    const TGame* record = g_playHooks.currentGameRecord();
    return record != nullptr && record->sub_game ? record->n : CInventoryItemStore::kMainList;
}

// The distance from one slot to the next. One coordinate is zero, so multiplying by an index
// difference moves along a single axis: a horizontal strip with segments of 80 puts the third slot
// at (160, 0) from the first.
hgeVector CMultiElement::SlotStep() const {
    return horizontal ? hgeVector(width_segment, 0.0f) : hgeVector(0.0f, height_segment);
}

// With the shift table the base position no longer depends on the index or the scroll, which
// leaves ElementOffset alone to tell the slots apart.
bool CMultiElement::UsesShiftTable() const {
    return name == "inventory" && !g_gameParams.inventory_elements_shift.empty();
}

std::string CMultiElement::GetElementName(int i) const {
    return i >= 0 && i < GetElementCount() ? elements[i].name : std::string();
}

// Returns the first match when a name occurs more than once, and -1 when it does not occur.
int CMultiElement::FindElementIndex(const std::string& elementName) const {
    const auto found = std::find_if(elements.begin(), elements.end(), [&](const auto& e) { return e.name == elementName; });
    return found != elements.end() ? static_cast<int>(found - elements.begin()) : -1;
}

// Names the element at `held`, not the one at `selected`; the result is empty while `held` is -1.
std::string CMultiElement::GetSelectedName() const {
    return GetElementName(held);
}

// The current element is the one at the start of the window when `test_per_first_shift` is set,
// else the clicked one. The pointer leads into the vector, so it must not be kept across an
// insertion or removal.
StripElement* CMultiElement::GetCurrentElement() {
    const int i = test_per_first_shift ? first : selected;
    return i >= 0 && i < GetElementCount() ? &elements[i] : nullptr;
}

// In the hand the picture is centred on the mouse: a 60 by 40 sprite with the mouse at (300, 200)
// gives (270, 180). In the other states the stored `held_pos` is returned, and a zero vector when
// there is no element or its first layer has no sprite.
hgeVector CMultiElement::GetCurrentElementPos() {
    if (held < 0 || held >= GetElementCount() || elements[held].layers.empty() ||
        elements[held].layers.front().sprite == nullptr) {
        return {};
    }
    if (drag_state == kHeld) {
        return MousePosition() - HalfSize(elements[held].layers.front().sprite);
    }
    return held_pos;
}

// The first layer must have a sprite even when the drag sprite is the one returned; otherwise the
// result is null.
hgeSprite* CMultiElement::GetCurrentElementSprite() {
    if (held < 0 || held >= GetElementCount() || elements[held].layers.empty() ||
        elements[held].layers.front().sprite == nullptr) {
        return nullptr;
    }
    return CarriedPicture(elements[held]);
}

void CMultiElement::PutElementInHand(const std::string& elementName, const hgeVector& grab) {
    const int i = FindElementIndex(elementName);
    if (i == -1) {
        return;
    }
    drag_state = kHeld;
    held = i;
    grab_offset = grab;
    // The guard keeps the release of a button that is already down from dropping the element at
    // once. UpdateDragState lifts it on the first update with the button up, so the drop takes
    // another press and release.
    pick_guard = true;
}

// Position of a slot on screen, valid also for an index just past the last element. With a step of
// 80 and `first` at 2, index 4 lies 160 from the base, plus whatever is left of the slide in
// `scroll_anim`.
hgeVector CMultiElement::GetElementScreenPos(int i) {
    hgeVector base = pos + hos_spot_rt + hos_spot;
    if (!UsesShiftTable()) {
        base += SlotStep() * static_cast<float>(i - first) + scroll_anim;
    }
    hgeVector offset;
    ElementOffset(i, offset);
    return base + offset;
}

void CMultiElement::CellPosByName(hgeVector& out, const std::string& elementName) {
    const int i = FindElementIndex(elementName);
    // An unknown name gets the slot after the last element, which is where an appended one would
    // go.
    out = GetElementScreenPos(i != -1 ? i : GetElementCount());
}

// Tests the slots of the window against the sprites' pixels and returns the lowest index hit, or
// -1. Mouse minus slot, plus the hot spot, is the point in the sprite's own coordinates.
int CMultiElement::ElementAtMouse(bool zoom) {
    const hgeVector mouse = MousePosition();
    const int last = std::min(first + max_visible, GetElementCount());
    for (int i = std::max(first, 0); i < last; ++i) {
        const hgeVector slot = GetElementScreenPos(i);
        for (const ElementLayer& layer : elements[i].layers) {
            if (layer.sprite == nullptr) {
                continue;
            }
            hgeVector hot;
            layer.sprite->GetHotSpot(&hot.x, &hot.y);
            hgeVector point = mouse - slot + hot;
            if (zoom) {
                // DrawLayer enlarges about the centre, so the picture begins before its slot: at
                // scale 1.08 a sprite 100 wide starts 4 pixels to the left, and the point is
                // shifted by the same 4.
                point += HalfSize(layer.sprite) * (elements[i].scale - 1.0f);
            }
            if (HitTestSpritePixel(layer.sprite, point, 0.0f, kPixelThreshold, false, false, 0, false, false)) {
                return i;
            }
        }
    }
    return -1;
}

bool CMultiElement::IsMouseOverInventoryButtons() {
    if (g_gameParams.inventory_type == 0) {
        return false;
    }
    const hgeVector mouse = MousePosition();
    bool over = false;
    // The buttons are looked up on first use and the pointers kept; one not found is tried again
    // on the next call. `inventory_buttons` must not have more entries than `kInventoryButtons`,
    // as both are read with the same index.
    for (size_t i = 0; i < inventory_buttons.size(); ++i) {
        if (inventory_buttons[i] == nullptr) {
            inventory_buttons[i] = g_guiManager.FindGui(kHiddenObjectLayer, kInventoryButtons[i]);
        }
        CBaseGui* button = inventory_buttons[i];
        over = over || (button != nullptr && button->visible && button->HitTest(mouse));
    }
    return over;
}

bool CMultiElement::IsHintPlaying() {
    return g_particleManager.IsPlaying(hint_fx[0]) || g_particleManager.IsPlaying(hint_fx[1]);
}

// ---- changing the elements ----

void CMultiElement::ClearElements() {
    for (StripElement& element : elements) {
        ReleaseElementEffects(element);
    }
    elements.clear();
    // `held` and `first` keep their values here; Render sets `held` back to -1 once it no longer
    // fits the list.
    selected = -1;
}

// Removes the element of this name and also the elements whose group bears it, then returns the
// new count. The name must not refer to a string inside `elements`, because it is still read after
// the first erase.
int CMultiElement::RemoveElement(const std::string& elementName) {
    const auto drop = [&](auto first_, auto last_) {
        for (auto it = first_; it != last_; ++it) {
            ReleaseElementEffects(*it);
        }
        elements.erase(first_, last_);
    };
    if (const int i = FindElementIndex(elementName); i != -1) {
        drop(elements.begin() + i, elements.begin() + i + 1);
    }
    // The partition moves the group's elements to the end and keeps the order of the rest, so the
    // remaining slots do not change places.
    drop(std::stable_partition(elements.begin(), elements.end(), [&](const auto& e) { return e.group != elementName; }),
         elements.end());
    // Pulls the window back into the list: with `first` at 4 and four elements left it becomes 3.
    // For an empty list the inner minimum is -1 and the outer maximum makes it 0.
    first = std::max(std::min(first, GetElementCount() - 1), 0);
    return GetElementCount();
}

void CMultiElement::EraseSelectedElement() {
    if (selected >= 0 && selected < GetElementCount()) {
        ReleaseElementEffects(elements[selected]);
        elements.erase(elements.begin() + selected);
    }
    selected = -1;
}

// Sets the window without a slide and takes the index as given; the range check protects only the
// name lookup.
void CMultiElement::SetScrollIndex(int i) {
    first = i;
    if (i >= 0 && i < GetElementCount()) {
        last_name = elements[i].name;
    }
}

// Moves the window by `n` slots, but not during a slide or while an element is carried or
// returning. A move that would leave the list is refused, not shortened.
void CMultiElement::Scroll(int n) {
    if (scroll_anim.x != 0.0f || scroll_anim.y != 0.0f || drag_state != kIdle) {
        return;
    }
    if (first + n < 0 || first + n >= GetElementCount()) {
        return;
    }
    // `first` changes at once, so the slide starts with an equal opposite shift. For one step of
    // 80 the slots drop back by 80 and `scroll_anim` adds 80: the picture starts where it stood
    // and Update lets the shift run down to zero.
    scroll_anim += SlotStep() * static_cast<float>(n);
    first += n;
    last_name = elements[first].name;
}

// Entering a name in `fading` is what starts its fade; StepFading counts the value down and
// FinishFade acts on the end. The key is the name because indices shift as other elements go.
void CMultiElement::StoreElementAlpha(int i) {
    if (i >= 0 && i < GetElementCount()) {
        fading[elements[i].name] = static_cast<float>(alpha);
    }
}

// Records what element `i` is to become, and must run before that element's fade ends. If `i` is
// out of range, `replaced_name` stays empty and FinishFade then removes the faded elements without
// putting a result in their place.
void CMultiElement::SetElementDescFromObject(const std::string& object, int i) {
    const THidingObjectDesc* desc = Desc(object);
    result_icon = desc != nullptr ? g_playHooks.objectSprite(desc->sprite_icon) : nullptr;
    replaced_name = GetElementName(i);
    result_name = object;
}

void CMultiElement::SetElementCount(const std::string& elementName, int count, int subtract, bool flyIn) {
    if (const int i = FindElementIndex(elementName); i != -1) {
        AddElement(elementName, count, i, subtract, flyIn, false);
    }
}

// Decides how a part of a larger object is shown; false means that nothing is to be added. Take a
// lamp made of base and shade: with only the base in the store, the group becomes the lamp and the
// base keeps its name. With both, the name becomes the lamp, which is added to the store, and the
// elements of its group leave the strip. If the lamp is already there, the result is false.
bool CMultiElement::AssembleGeneral(std::string& elementName, std::string& elementGroup,
                                    const THidingObjectDesc& desc) {
    const THidingObjectDesc* general = Desc(desc.general_object_name);
    CInventoryItemStore* store = g_playHooks.itemStore();
    if (general == nullptr) {
        return true;
    }
    const auto held_ = [&](const std::string& part) {
        return store != nullptr && store->FindInventoryItem(part, CInventoryItemStore::kMainList) != nullptr;
    };
    if (!std::all_of(general->parts_names.begin(), general->parts_names.end(), held_)) {
        elementGroup = desc.general_object_name;
        return true;
    }
    if (held_(desc.general_object_name)) {
        return false;
    }
    elementName = desc.general_object_name;
    // A general object listing no parts is complete even without a store to keep it in.
    if (store != nullptr) {
        store->AddItem(elementName, -1, 0, 0, CInventoryItemStore::kMainList);
    }
    std::erase_if(elements, [&](StripElement& e) {
        if (e.group != elementName) {
            return false;
        }
        ReleaseElementEffects(e);
        return true;
    });
    return true;
}

// Builds a layer from the object's record and the store's count, then leaves its place to
// InsertElement. While an object of this name is in flight, a count below 2 is not added unless
// `force` is set.
void CMultiElement::AddElement(const std::string& elementName, int count, int index, int subtract, bool flyIn,
                               bool force) {
    if (g_playHooks.hasFlight(FlightQuery::kNamed, elementName) && count < 2 && !force) {
        return;
    }
    const THidingObjectDesc* desc = Desc(elementName);
    if (desc == nullptr) {
        return;
    }
    std::string shownName = elementName;
    std::string elementGroup;
    if (!desc->general_object_name.empty() && !AssembleGeneral(shownName, elementGroup, *desc)) {
        return;
    }
    // Looked up again because AssembleGeneral may have changed the name from the part to the whole
    // object.
    desc = Desc(shownName);
    if (desc == nullptr) {
        return;
    }
    ElementLayer layer;
    layer.sprite = g_playHooks.objectSprite(desc->sprite_icon);
    layer.sprite2 = g_playHooks.objectSprite(desc->sprite_icon_add);
    // The effect already runs before it is known whether the element will be accepted, so
    // InsertElement has to release it on the paths that turn the layer away.
    layer.icon_fx = StartEffect(desc->fx_icon);
    layer.icon_fx_offset = desc->fx_icon_delta;
    layer.text_offset = text_delta;
    CInventoryItemStore* store = g_playHooks.itemStore();
    const InventoryItem* item =
        store != nullptr ? store->FindInventoryItem(shownName, CInventoryItemStore::kMainList) : nullptr;
    const int itemCount = item != nullptr ? item->count : 0;
    // A single item shows no number and three show "x3". `subtract` does not alter this text; it
    // counts only in the parts display below.
    if (itemCount > 1 && desc->inventory_max_parts == 0) {
        ToWide(FormatText("x%d", itemCount), layer.counter_text);
    }
    int shown = itemCount;
    // In this inventory type the number is the count of store items whose record names this slot,
    // not the count of the item itself.
    if (g_gameParams.inventory_type == 2 && store != nullptr) {
        shown = static_cast<int>(std::count_if(store->items.begin(), store->items.end(), [&](const InventoryItem& i) {
            const THidingObjectDesc* itemDesc = Desc(i.name);
            return itemDesc != nullptr && itemDesc->inventory_slot == index;
        }));
    }
    shown -= subtract;
    bool isDraggable = true;
    if (const int parts = desc->inventory_max_parts; parts > 0) {
        ToWide(FormatText("%d/%d", shown, parts), layer.counter_text);
        // An object made of parts can be dragged only once it is complete. With 5 parts needed, 4
        // in the store and 1 subtracted, the text is "3/5" and the element stays put; at "5/5" it
        // can be taken.
        isDraggable = parts <= shown;
    }
    InsertElement(std::move(layer), shownName, index, elementGroup, desc->name_desc, count, isDraggable, flyIn,
                  item != nullptr ? item->value2 : 0);
    last_name = shownName;
}

// Takes over the layer and its effects, then tries in order: join an element of the same group,
// append for index -1, append for an index outside the list, stack on a stackable element, and
// lastly replace the element at the index.
void CMultiElement::InsertElement(ElementLayer layer, const std::string& elementName, int index,
                                  const std::string& elementGroup, const std::string& nameDesc, int, bool isDraggable,
                                  bool flyIn, int kind) {
    if (layer.sprite == nullptr) {
        ReleaseLayerEffects(layer);
        return;
    }
    if (!elementGroup.empty()) {
        const auto found =
            std::find_if(elements.begin(), elements.end(), [&](const auto& e) { return e.group == elementGroup; });
        if (found != elements.end()) {
            // A further part becomes another layer of the group's element. The index and `flyIn`
            // have no effect on this path.
            found->layers.push_back(std::move(layer));
            return;
        }
    }
    StripElement element;
    element.name = elementName;
    element.group = elementGroup;
    element.name_desc = nameDesc;
    element.draggable = isDraggable;
    // For a grouped part the back, drag and background pictures come from the whole object's
    // record, not from the part's.
    if (const THidingObjectDesc* desc = Desc(elementGroup.empty() ? elementName : elementGroup)) {
        element.back_layer.sprite = g_playHooks.objectSprite(desc->sprite_icon);
        element.back_layer.sprite2 = g_playHooks.objectSprite(desc->sprite_icon_add);
        element.drag_sprite = g_playHooks.objectSprite(desc->drag_spt);
        element.back_sprite = g_playHooks.objectSprite(desc->sprite_icon_back);
        if (flyIn) {
            layer.fly_fx = StartEffect(desc->particle_to_inventory);
            layer.fly_time = kFlySeconds;
            layer.fly_offset = desc->particle_to_inventory_delta;
        }
    }
    element.layers.push_back(std::move(layer));
    if (index == -1) {
        const int current = g_playHooks.specialGameKind();
        // During a special game an item of another kind is not appended. The effects started above
        // must be released here, since the element is thrown away. Calls with an explicit index
        // skip this test.
        if (current != -1 && current != kind) {
            ReleaseElementEffects(element);
            return;
        }
        elements.push_back(std::move(element));
        return;
    }
    if (index < 0 || index >= GetElementCount()) {
        // Past the end (a slot not reserved): appended, as for no index.
        elements.push_back(std::move(element));
        return;
    }
    StripElement& target = elements[index];
    if (target.stackable) {
        target.layers.push_back(std::move(element.layers.front()));
        // The handles in the moved layer are integers and keep their values in the old copy.
        // Without clearing it, the release below would also end the effects that now belong to the
        // target.
        element.layers.clear();
        ReleaseElementEffects(element);
        return;
    }
    ReleaseElementEffects(target);
    target = std::move(element);
}

// Starts the hint effects afresh and scrolls towards the hinted elements. With five visible slots,
// `first` at 4 and hints at 6 and 10, `c` becomes 10 - 5 + 1 = 6, so Scroll(2) shows 6 to 10. With
// a first hint at 2 the window moves back to 2; with -1 Scroll refuses the move.
void CMultiElement::RestartHintEffects(bool loop) {
    for (int fx : hint_fx) {
        g_particleManager.Stop(fx, true);
        g_particleManager.Start(fx);
        g_particleManager.SetLoopMode(fx, loop ? 1 : 0);
    }
    hgeSprite* hint = g_resourceManager != nullptr ? g_resourceManager->GetSprite("spt_inventory_hint") : nullptr;
    hint_wink = CWinkingEffect(hint, min_alpha_hint, max_alpha_hint, coeff_alpha_hint);
    int c = hint_index[0];
    if (c >= first) {
        c = first;
        if (hint_index[1] >= first + max_visible) {
            c = hint_index[1] - max_visible + 1;
        }
    }
    Scroll(c - first);
}

// ---- update ----

void CMultiElement::Update(float dt) {
    g_particleManager.Update(dt, return_fx);
    hint_time -= dt;
    if (hint_time <= 0.0f) {
        hint_index = {-1, -1};
        for (int fx : hint_fx) {
            g_particleManager.Stop(fx, false);
        }
    }
    for (int fx : hint_fx) {
        g_particleManager.Update(dt, fx);
    }
    hint_wink.Update(dt);
    CBaseGui::Update(dt);
    const bool down = LeftButtonDown();
    const hgeVector mouse = MousePosition();
    // A strip without both scroll buttons only shows its elements.
    if (left_button == nullptr || right_button == nullptr) {
        return;
    }
    g_requestedCursor = 0;
    const hgeVector rest;
    ApproachPoint(&scroll_anim, &rest, kScrollSlideSpeed);
    left_button->SetEnabled(first > 0);
    // With seven elements and five visible, the right button works while `first` is 0 or 1 and is
    // off at 2, where the last element is in view.
    right_button->SetEnabled(first + max_visible < GetElementCount());
    // Runs before the loop because a finished fade can add and remove elements, which must not
    // happen while they are being iterated.
    StepFading();
    for (StripElement& element : elements) {
        ApproachValue(&element.scale, element.target_scale, kScaleSpeed);
        for (ElementLayer& layer : element.layers) {
            g_particleManager.Update(dt, layer.icon_fx);
        }
    }
    UpdateDragState(mouse, down);
    StepElementEffects(dt);
    const int count = GetElementCount();
    // Keeps the last page filled: with six elements, five visible and `first` at 3, the window
    // goes back to 1. It waits while an object is in flight, since a new `first` changes the slot
    // positions. The count is read after the steps above because they can change it.
    if (first + max_visible > count && count > 1 && !g_playHooks.hasFlight(FlightQuery::kAny, {})) {
        first = std::max(count - max_visible, 0);
    }
    // HGE does not nest scenes, so the target is filled here and not from within Render.
    if (render_target != nullptr) {
        DrawIntoTarget();
    }
    // Stored last, because the drag code compares this frame's button with the previous one to
    // find presses and releases.
    button_was_down = down;
}

// Steps one carry: idle, held, dropped, and then either idle again or returning until the slot is
// reached.
void CMultiElement::UpdateDragState(const hgeVector& mouse, bool down) {
    const bool released = button_was_down && !down;
    switch (drag_state) {
        case kIdle:
            UpdateIdle(mouse, down);
            break;
        case kHeld:
            if (g_gameParams.drug_no_cursor) {
                g_cursorVisible = false;
            }
            if (released && !pick_guard) {
                g_particleManager.Stop(return_fx, true);
                // The state is already kDropped when the event is fired, and `held` still names
                // the element, so a listener can ask which one was let go.
                drag_state = kDropped;
                FireGuiEvent(kGuiElementDropped);
                drop_handled = false;
            }
            if (!down) {
                pick_guard = false;
            }
            break;
        case kDropped:
            // Settled one update after the drop. With `drop_handled` false the element simply
            // leaves the hand; with it set, and `held` still pointing at an element, the picture
            // glides back to its slot.
            if (!drop_handled) {
                held = -1;
                drag_state = kIdle;
            } else if (held == -1) {
                drag_state = kIdle;
            } else {
                g_particleManager.Start(return_fx);
                const StripElement* element = held < GetElementCount() ? &elements[held] : nullptr;
                MoveEffect(return_fx, held_pos + HalfSize(element != nullptr ? element->drag_sprite : nullptr));
                drag_state = kReturning;
                drop_handled = false;
            }
            break;
        case kReturning: {
            // The slot is worked out afresh on each update, so the picture still heads for the
            // right place if the strip's layout changes on the way.
            const hgeVector slot = GetElementScreenPos(held);
            const bool arrived = !ApproachPoint(&held_pos, &slot, kReturnSpeed);
            if (held >= 0 && held < GetElementCount()) {
                MoveEffect(return_fx, held_pos + HalfSize(CarriedPicture(elements[held])));
            }
            if (arrived) {
                held = -1;
                drag_state = kIdle;
                g_particleManager.Stop(return_fx, false);
            }
            break;
        }
        default:
            break;
    }
}

void CMultiElement::UpdateIdle(const hgeVector& mouse, bool down) {
    if (IsMouseOverInventoryButtons()) {
        return;
    }
    // With nothing carried there is no partner to highlight, so StepElementEffects lets the
    // combination pictures fade out again.
    held_combi.clear();
    if (drugable && visible && !elements.empty()) {
        TryPickUp(mouse, down);
    }
    if (selectable && down && !button_was_down) {
        if (const int i = ElementAtMouse(true); i != -1) {
            selected = i;
        }
    }
}

// A click picks an element up (the next click drops it); a press dragged away from its element
// picks it up too, and the release then drops it where the player let go, as players expect of
// a drag from an inventory.
void CMultiElement::TryPickUp(const hgeVector& mouse, bool down) {
    if (down && !button_was_down) {
        pressed_element = ElementAtMouse(true);
        press_point = mouse;
        return;
    }
    if (down) {
        const hgeVector moved = mouse - press_point;
        if (pressed_element != -1 && moved.Length() >= kDragPickDistance) {
            // Forgetting the pressed element first means that one press makes a single attempt,
            // even when CanPickUp refuses. A move of (3, 4) has length 5 and just reaches the
            // limit. The index is checked again because the list may have shrunk since the press.
            const int i = std::exchange(pressed_element, -1);
            if (i < GetElementCount() && CanPickUp(i, press_point)) {
                // The point of the press is used, not the present mouse position, so the grab
                // offset matches the spot the player took hold of.
                PickUp(i, press_point);
            }
        }
        return;
    }
    pressed_element = -1;
    const int i = ElementAtMouse(true);
    // With the button up now, `button_was_down` is true only on the update of the release, so
    // merely hovering picks nothing up.
    if (i != -1 && button_was_down && CanPickUp(i, mouse)) {
        PickUp(i, mouse);
    }
}

bool CMultiElement::CanPickUp(int i, const hgeVector& point) {
    // As in drawing, a limit of 0 leaves every item of a revert game to be taken: otherwise a
    // game without the parameter could never be played.
    const int limit = g_gameParams.max_visible_elements_rever_xo;
    if (g_playHooks.specialGameKind() == kRevertXoKind && limit != 0 && i >= limit) {
        return false;
    }
    // The index must be valid and both scroll buttons present; Update returns before reaching this
    // when a button is absent. An element with a group is an incomplete object and cannot be
    // taken.
    const StripElement& element = elements[i];
    return element.draggable && CanTake(i) && element.group.empty() && !left_button->HitTest(point) &&
           !right_button->HitTest(point);
}

// Puts a valid element in the hand. `held_combi` names its partner, which StepElementEffects then
// highlights in the strip.
void CMultiElement::PickUp(int i, const hgeVector& grab) {
    const StripElement& element = elements[i];
    const THidingObjectDesc* desc = Desc(element.name);
    held_combi = desc != nullptr ? desc->inventory_combi : std::string();
    drag_state = kHeld;
    // The offset is the grab point seen from the slot. With the strip's origin at (100, 500), a
    // step of 80 and the third visible slot, the slot is at (260, 500), and a grab at (275, 520)
    // gives (15, 20).
    grab_offset = grab - (pos + hos_spot + SlotStep() * static_cast<float>(i - first));
    held = i;
    g_playHooks.inventoryObjectGiven(element.name);
    if (!take_sound.empty()) {
        PlayGuiSound(take_sound.c_str());
    }
}

// Combination: the faded elements go; the replaced one becomes the combination's result.
void CMultiElement::StepFading() {
    for (auto& entry : fading) {
        ApproachValue(&entry.second, 0.0f, kFadeSpeed);
    }
    const int group = CurrentItemGroup();
    for (auto it = fading.begin(); it != fading.end();) {
        if (it->second >= kFadedAlpha) {
            ++it;
            continue;
        }
        // The name is copied because erasing destroys the key. The entry goes before FinishFade
        // runs, so that its test for an empty `fading` recognises the last fade.
        const std::string faded = it->first;
        it = fading.erase(it);
        FinishFade(faded, g_playHooks.itemStore(), group);
    }
}

// Handles one element that has faded out. The replaced one turns into the result in the same slot
// and in the store; another one just leaves the strip.
void CMultiElement::FinishFade(const std::string& faded, CInventoryItemStore* store, int group) {
    const int d = FindElementIndex(faded);
    if (!replaced_name.empty() && faded == replaced_name) {
        AddElement(result_name, 1, d, 0, false, false);
        if (store != nullptr) {
            store->AddItem(result_name, d, 1, 0, group);
            store->RemoveItem(faded, false, group);
        }
        replaced_name.clear();
        result_icon = nullptr;
    } else {
        RemoveElement(faded);
    }
    // Removes what is still stored under the faded name. For an element that was not replaced,
    // this is its removal from the store, as RemoveElement touches only the strip.
    if (store != nullptr && store->FindInventoryItem(faded, group) != nullptr) {
        store->RemoveItemInGroup(faded, group);
    }
    // The refresh, the effect and the notice below belong to the whole combination, so they wait
    // until the last of its elements has faded.
    if (!fading.empty()) {
        return;
    }
    const TGame* record = g_playHooks.currentGameRecord();
    Refresh(!(record != nullptr && record->sub_game));
    // Searched for only after Refresh, so that the index fits the list as Refresh leaves it.
    if (const int i = FindElementIndex(result_name); i != -1) {
        if (const THidingObjectDesc* desc = Desc(result_name)) {
            StripElement& result = elements[i];
            g_particleManager.ReleaseEmitter(result.combine_fx);
            result.combine_fx = StartEffect(desc->particle_combine_objects);
            g_particleManager.Update(g_hge->Timer_GetDelta(), result.combine_fx);
        }
    }
    const std::string combined = result_name;
    // Cleared before the hook is called, so a new combination begun from inside the hook keeps its
    // result name.
    result_name.clear();
    g_playHooks.inventoryObjectsCombined(combined);
}

// Steps the combination highlight, the arrival effects and the combination effects, releasing an
// effect once it has stopped playing.
void CMultiElement::StepElementEffects(float dt) {
    bool flightReleased = false;
    for (StripElement& element : elements) {
        const float combiTarget = element.name == held_combi ? 255.0f : 0.0f;
        for (ElementLayer& layer : element.layers) {
            ApproachValue(&layer.combi_alpha, combiTarget, kCombiAlphaSpeed);
            if (layer.fly_fx == -1) {
                continue;
            }
            g_particleManager.Update(dt, layer.fly_fx);
            layer.fly_time -= dt;
            // Time running out only stops the effect; its handle is released when it no longer
            // plays, which may be in a later update.
            if (layer.fly_time < 0.0f) {
                g_particleManager.Stop(layer.fly_fx, false);
            }
            if (!g_particleManager.IsPlaying(layer.fly_fx)) {
                g_particleManager.ReleaseEmitter(layer.fly_fx);
                flightReleased = true;
            }
        }
        g_particleManager.Update(dt, element.combine_fx);
        if (element.combine_fx != -1 && !g_particleManager.IsPlaying(element.combine_fx)) {
            g_particleManager.ReleaseEmitter(element.combine_fx);
        }
    }
    // Refresh runs after the loop, and only when the strip's last arrival effect has ended and the
    // current game has no flight left. The test needs a released handle to read -1.
    const bool anyFlying = std::any_of(elements.begin(), elements.end(), [](const StripElement& e) {
        return std::any_of(e.layers.begin(), e.layers.end(), [](const ElementLayer& l) { return l.fly_fx != -1; });
    });
    if (flightReleased && !anyFlying && !g_playHooks.hasFlight(FlightQuery::kCurrentGame, {})) {
        Refresh(false);
    }
}

// ---- drawing ----

void CMultiElement::DrawIntoTarget() {
    drawing_into_target = true;
    g_hge->Gfx_BeginScene(render_target->target);
    g_hge->Gfx_Clear(0);
    Render();
    g_hge->Gfx_EndScene();
    drawing_into_target = false;
}

// Serves two passes. The pass into the target draws just the elements. The screen pass shows the
// finished target and draws the effects and the carried element over it, outside the target, so
// that its edges do not cut them off.
void CMultiElement::Render() {
    const bool revertXo = g_playHooks.specialGameKind() == kRevertXoKind;
    if (revertXo) {
        first = 0;
    } else if (!drawing_into_target) {
        SetAlpha(alpha);
        CBaseGui::Render();
    }
    // Must come before the uses of `elements[held]` below, as the list may have shrunk since the
    // element was taken.
    if (held >= GetElementCount()) {
        held = -1;
    }
    const int hover = ElementAtMouse(true);
    const int shown = selected != -1 ? selected : hover;
    if (!drawing_into_target && render_target != nullptr) {
        if (render_target->sprite != nullptr) {
            render_target->sprite->Render(pos.x + hos_spot.x, pos.y + hos_spot.y);
        }
        if (drag_state == kHeld && held != -1) {
            PlayEffectAt(GetElementScreenPos(held) + HalfSize(CarriedPicture(elements[held])));
        }
        DrawFlyEffects();
        for (size_t h = 0; h < hint_fx.size(); ++h) {
            if (hint_index[h] >= first && hint_index[h] < first + max_visible && g_particleManager.IsPlaying(hint_fx[h])) {
                g_particleManager.Render(hint_fx[h], nullptr, false, nullptr, nullptr);
            }
        }
        g_particleManager.Render(return_fx, nullptr, false, nullptr, nullptr);
        DrawHeldElement();
        return;
    }
    if (!drawing_into_target) {
        DrawHeldElement();
    }
    // Inside the target, positions count from its own corner. If `pos + hos_spot` is at 100 and
    // `hos_spot_rt` at 20, a slot is drawn at 20 and appears on screen at 120, the place
    // GetElementScreenPos reports for the hit test.
    DrawElements(drawing_into_target ? hos_spot_rt : pos + hos_spot, hover, shown);
}

void CMultiElement::DrawElements(const hgeVector& start, int hover, int shown) {
    if (elements.empty() || first < 0) {
        return;
    }
    const int k = std::min(first, GetElementCount() - 1);
    if (hgeSprite* back = elements[k].back_layer.sprite) {
        hgeVector offset;
        ElementOffset(k, offset);
        const int blend = back->GetBlendMode();
        // With zero alpha and HGE's depth-writing blend mode the picture itself stays invisible.
        // The sprite's own mode is put back afterwards.
        back->SetColor(Colour(0.0f));
        back->SetBlendMode(BLEND_DEFAULT_Z);
        back->Render(start.x + offset.x, start.y + offset.y);
        back->SetBlendMode(blend);
    }
    // One extra neighbour is drawn past the window for the slide, except in a one-slot strip
    // without a render target.
    const int m = max_visible > 1 || render_target != nullptr ? 1 : 0;
    const int limit = g_gameParams.max_visible_elements_rever_xo;
    const bool revertXo = g_playHooks.specialGameKind() == kRevertXoKind;
    // Also covers a page before the window, whose slots are still sliding out after a scroll
    // forward. With `k` at 4, five visible and `m` at 1, indices 0 to 9 are considered, though the
    // window is 4 to 8.
    for (int i = std::max(k - max_visible, 0); i < std::min(k + max_visible + m, GetElementCount()); ++i) {
        if (revertXo && limit != 0 && i >= limit) {
            continue;
        }
        hgeVector slot = start;
        if (!UsesShiftTable()) {
            const hgeVector shift = SlotStep() * static_cast<float>(i - k) + scroll_anim;
            if (render_target == nullptr && !InsideWindow(shift)) {
                continue;
            }
            slot += shift;
        }
        hgeVector offset;
        ElementOffset(i, offset);
        DrawElement(i, slot + offset, hover, shown, m, k);
    }
}

// The neighbours of the shown slots are drawn for the scroll's slide, and a render target cuts
// them off at the strip's edges. A strip without one drew them beside itself (over the help
// button once it was scrolled): it draws a slot only while at least half of it lies inside.
bool CMultiElement::InsideWindow(const hgeVector& shift) const {
    const hgeVector step = SlotStep();
    const float stepSquared = step.x * step.x + step.y * step.y;
    // Without a step there is no direction to measure along, and the division below would be by
    // zero, so the slot is drawn.
    if (stepSquared == 0.0f) {
        return true;
    }
    // Projects the shift onto the step to get a distance in slots. With a step of 80 and five
    // visible, a shift of 359 is just under 4.5 and is drawn, while 360 and -40 fall on the limits
    // and are not.
    const float slots = (shift.x * step.x + shift.y * step.y) / stepSquared;
    return slots > -0.5f && slots < static_cast<float>(max_visible) - 0.5f;
}

void CMultiElement::DrawElement(int i, const hgeVector& slot, int hover, int shown, int m, int k) {
    StripElement& element = elements[i];
    if (g_playHooks.hasFlight(FlightQuery::kNamedLanded, element.name)) {
        return;
    }
    const auto fade = fading.find(element.name);
    const float a = fade != fading.end() ? fade->second : static_cast<float>(alpha);
    // The result appears under the element it replaces, which is drawn after it. With a render
    // target the two cross-fade: at an alpha of 100 the result has 155. Without one it is opaque
    // from the start.
    if (!replaced_name.empty() && element.name == replaced_name && result_icon != nullptr) {
        result_icon->SetColor(Colour(render_target != nullptr ? 255.0f - a : 255.0f));
        result_icon->Render(slot.x, slot.y);
    }
    // A hidden element gets colour 0 for its layers, while its background sprite keeps its alpha
    // and turns black.
    const bool hidden = (i == shown && !test_per_first_shift) || (i == held && drag_state != kIdle);
    const uint32_t colour = hidden ? 0u : Colour(a);
    if (element.back_sprite != nullptr) {
        element.back_sprite->SetColor(Colour(a, hidden ? 0u : 0x00FFFFFFu));
        element.back_sprite->Render(slot.x, slot.y);
    }
    // Drawing only sets the goal; Update moves the scale towards it, and ElementAtMouse uses the
    // scale reached so far.
    element.target_scale = i == hover ? kHoverScale : 1.0f;
    for (ElementLayer& layer : element.layers) {
        DrawLayer(element, layer, i, slot, colour, a, m, k);
    }
}

void CMultiElement::DrawLayer(StripElement& element, ElementLayer& layer, int i, const hgeVector& slot,
                              uint32_t colour, float a, int m, int k) {
    if (hint_time >= 0.0f) {
        for (size_t h = 0; h < hint_fx.size(); ++h) {
            if (hint_index[h] != i) {
                continue;
            }
            hgeVector at = slot + hint_delta;
            // With a target, `slot` counts from the target's corner, but Render draws the hint
            // effects on the screen, so the target's screen position is added.
            if (render_target != nullptr) {
                at += pos + hos_spot;
            }
            MoveEffect(hint_fx[h], at);
        }
    }
    // Drawn also once the hint time is over, while the stopped effects fade out where they stood.
    if (render_target == nullptr) {
        const int fxAlpha = static_cast<int>(a);
        for (size_t h = 0; h < hint_fx.size(); ++h) {
            if (hint_index[h] >= k - m && hint_index[h] < k + max_visible + m &&
                g_particleManager.IsPlaying(hint_fx[h])) {
                g_particleManager.Render(hint_fx[h], &fxAlpha, false, nullptr, nullptr);
            }
        }
    }
    if (layer.sprite != nullptr) {
        float x = 0.0f;
        float y = 0.0f;
        float w = 0.0f;
        float h = 0.0f;
        layer.sprite->GetTextureRect(&x, &y, &w, &h);
        // Shows only the lower part of the picture, by the element's value in per cent. At 75 and
        // a height of 80, `cut` is 20: the top 20 rows are left out and the rest is drawn 20
        // lower, so the bottom edge stays put.
        const float cut = h * (100.0f - ElementValue(i)) / 100.0f;
        layer.sprite->SetTextureRect(x, y + cut, w, h - cut);
        layer.sprite->SetColor(colour);
        const hgeVector half = HalfSize(layer.sprite);
        layer.sprite->RenderEx(slot.x + half.x * (1.0f - element.scale), slot.y + cut + half.y * (1.0f - element.scale),
                               0.0f, element.scale);
        // The full rectangle is restored because the hit test and the next drawing start from the
        // sprite's whole size.
        layer.sprite->SetTextureRect(x, y, w, h);
    }
    // A count set again stacks a new layer on the element, each with its count: only the last,
    // the current one, is drawn, where all of them would smudge into one another.
    const bool currentCount = &layer == &element.layers.back();
    // One text control serves as the template for the counters: it is moved to the slot, drawn and
    // put back. If the child is absent or is not a text, the cast gives null and no number is
    // drawn.
    if (auto* counter = dynamic_cast<CText*>(template_text);
        counter != nullptr && currentCount && !layer.counter_text.empty()) {
        const hgeVector home = counter->pos;
        counter->SetPosV(slot + layer.text_offset);
        counter->DrawLine(layer.counter_text.c_str(), 0);
        counter->SetPosV(home);
    }
    if (layer.sprite2 != nullptr) {
        // The highlight is never stronger than the element itself: at an element alpha of 120 a
        // full highlight of 255 is drawn at 120.
        layer.sprite2->SetColor(Colour(std::min(a, layer.combi_alpha), colour));
        layer.sprite2->Render(slot.x, slot.y);
    }
    // Taken from the layer's colour, so the icon effect of a hidden element is given an alpha of 0
    // along with its picture.
    const int fxAlpha = static_cast<int>(colour >> 24);
    MoveEffect(layer.icon_fx, slot + layer.icon_fx_offset);
    g_particleManager.Render(layer.icon_fx, &fxAlpha, false, nullptr, nullptr);
    MoveEffect(element.combine_fx, slot);
    g_particleManager.Render(element.combine_fx, nullptr, false, nullptr, nullptr);
}
