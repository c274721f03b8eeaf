/*
 * Draws a list of items through one shared text control and turns mouse input into selection,
 * activation, dragging, in-place editing and inline sub-lists. Update and drawing feed each other:
 * DrawItems finds the hovered row and handles click releases, and the next Update reads that row
 * for tool tips, double clicks and the start of a press. The mode field carries a drag from
 * pressed through dragging to dropped, one update at a time. An optional linked box receives
 * copies of the expanded item's sub-items, is drawn by its parent, and has its events sent on as
 * the parent's own.
 */
#include "gui/list_box.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/engine/resource_manager.h"
#include "core/engine/sprite.h"
#include "core/event_dispatcher.h"
#include "core/globals.h"
#include "gui/button.h"
#include "gui/edit_field.h"
#include "gui/gui_manager.h"
#include "gui/mouse_input.h"
#include "gui/text.h"
#include "services/media/animation_manager.h"
#include "services/media/approach.h"
#include "services/media/particle_manager.h"

namespace {

constexpr float kItemFadeSpeed = 160.0f;
constexpr float kParticleSeconds = 2.0f;
// Two presses pair up as a double click only if they are closer together than this distance and
// less than kDoubleClickSeconds apart.
constexpr float kDoubleClickDistance = 4.0f;
constexpr float kDoubleClickSeconds = 0.35f;
constexpr float kDragThreshold = 5.0f;
// Measured from both the top and the bottom edge. AutoScroll arms only between the two bands, so a
// box must be taller than 160 for a drag to scroll it.
constexpr float kAutoScrollBand = 80.0f;
constexpr hgeVector kAnimOffset{60.0f, 10.0f};
constexpr hgeVector kParticleOffset{91.0f, 16.0f};
constexpr hgeVector kToolTipOffset{38.0f, 35.0f};

// Alpha goes into the top byte over full white, so 128 gives 0x80FFFFFF. The clamp matters because
// 256 shifted by 24 bits would wrap to 0 and make the sprite transparent.
uint32_t White(int a) {
    return static_cast<uint32_t>(std::clamp(a, 0, 255)) << 24 | 0x00FFFFFFu;
}

// A missing control, or one that is not a button, counts as not held, so callers can pass the
// result of a failed lookup.
bool ButtonHeld(CBaseGui* control) {
    const auto* button = dynamic_cast<CButton*>(control);
    return button != nullptr && (button->state == CButton::kPressed || button->state == CButton::kPressedHover);
}

}  // namespace

// ---- items ----

CListBoxBaseElement::~CListBoxBaseElement() {
    g_particleManager.ReleaseEmitter(particle);
}

// The default member values are set before the body runs, so particle is already -1 when the
// assignment releases it.
CListBoxBaseElement::CListBoxBaseElement(const CListBoxBaseElement& other) {
    *this = other;
}

CListBoxBaseElement& CListBoxBaseElement::operator=(const CListBoxBaseElement& other) {
    // Without this test a self-assignment would release the item's own running emitter.
    if (this == &other) {
        return *this;
    }
    g_particleManager.ReleaseEmitter(particle);
    control_serial = other.control_serial;
    text = other.text;
    data = other.data;
    // Sub-items are copied through the same copy operations, so nested copies have no emitter of
    // their own either.
    sub_items = other.sub_items;
    expanded = other.expanded;
    icon = other.icon;
    text_shift = other.text_shift;
    enabled = other.enabled;
    anim_part_release = other.anim_part_release;
    alpha = other.alpha;
    font = other.font;
    anim = other.anim;
    particle_time = 0.0f;
    return *this;
}

// The returned pointer holds only until the next sub-item is added, because the vector may then
// move its storage. Such a move copies the entries, and a copied entry loses its running particle
// effect.
CListBoxBaseElement* CListBoxBaseElement::AddSubItem(hgeSprite* subIcon, intptr_t subData) {
    if (subIcon == nullptr) {
        return nullptr;
    }
    CListBoxBaseElement& item = sub_items.emplace_back();
    item.icon = subIcon;
    item.data = subData;
    return &item;
}

int CListBoxBaseElement::CopySubItemsTo(CBaseListBox* box) const {
    if (box == nullptr) {
        return 0;
    }
    // The box is emptied even when there are no sub-items, so entries from a previously opened
    // item cannot remain. ClearItems also resets its selection and any drag in progress.
    box->ClearItems();
    for (const CListBoxBaseElement& item : sub_items) {
        box->AppendItem(item);
    }
    return static_cast<int>(sub_items.size());
}

// A new effect replaces the running one. It is stepped once right after the start, then
// StepEffects counts down particle_time and stops it after two seconds.
void CListBoxBaseElement::PlayParticle(const char* effect) {
    g_particleManager.ReleaseEmitter(particle);
    particle = g_particleManager.CreateEmitter(effect, nullptr, nullptr);
    g_particleManager.Start(particle);
    g_particleManager.Update(g_hge->Timer_GetDelta(), particle);
    particle_time = kParticleSeconds;
}

// Called from Render, so time passes only for items that are drawn: one beyond max_drawn or hidden
// behind the edit field stands still until it is drawn again.
void CListBoxBaseElement::StepEffects(const CBaseListBox& box) {
    const float dt = g_hge->Timer_GetDelta();
    particle_time -= dt;
    // The stop does not free the emitter. It is released below only once the manager reports that
    // it no longer plays.
    if (particle_time < 0.0f) {
        g_particleManager.Stop(particle, false);
    }
    g_particleManager.Update(dt, particle);
    if (particle != -1 && !g_particleManager.IsPlaying(particle)) {
        g_particleManager.ReleaseEmitter(particle);
    }
    // An enabled item follows the box's alpha and a disabled one fades towards 0, so disabling an
    // item makes it vanish gradually and leaves its row in the list.
    ApproachValue(&alpha, enabled ? static_cast<float>(box.GetAlpha()) : 0.0f, kItemFadeSpeed);
    if (!enabled) {
        g_animationManager.Start(anim, true, false, false);
        if (anim_part_release) {
            g_animationManager.ReleaseInstancePart(anim);
        }
    }
    g_animationManager.Update(anim, dt);
}

void CListBoxBaseElement::DrawExtras(const CBaseListBox& box, float x, float y) {
    const int boxAlpha = box.GetAlpha();
    g_animationManager.Render(anim, x + kAnimOffset.x, y + kAnimOffset.y, 0.0f, nullptr, &boxAlpha);
    const float at[2] = {x + kParticleOffset.x, y + kParticleOffset.y};
    g_particleManager.MoveTo(particle, at, true);
    g_particleManager.Render(particle, nullptr, false, nullptr, nullptr);
}

// The template is shared by the whole list, so position, shift, alpha, font and text are set here
// before anything is drawn; a value left out would carry over from the item drawn before.
void CListBoxBaseElement::Render(CBaseListBox& box, CText& tmpl, float x, float y, float, const hgeVector* offset) {
    StepEffects(box);
    // The lower of the two alphas wins: an item at 200 in a box at 120 is drawn at 120, and a
    // disabled item can fade out in a fully opaque box.
    const int shown = std::min(static_cast<int>(alpha), box.GetAlpha());
    tmpl.SetPos(x, y);
    tmpl.text_shift = text_shift;
    tmpl.SetAlpha(shown);
    tmpl.font_override = font;
    tmpl.SetText(text);
    // The picture goes under every item; the full form draws the whole template over it, the
    // picture again among it.
    tmpl.CAnimObject::Render();
    if (box.draw_mode != CBaseListBox::kFull) {
        tmpl.DrawLine(text.c_str(), 0);
        DrawExtras(box, x, y);
        return;
    }
    tmpl.Render();
    if (control_serial != -1) {
        // The control is looked up by serial on every draw and no pointer is kept, so a control
        // that has gone is simply skipped.
        const auto found = g_guiManager.control_map.find(control_serial);
        if (found != g_guiManager.control_map.end()) {
            found->second->SetAlpha(shown);
        }
    }
    // The text has been drawn by now, so a dragged item's text stays in its row while the icon,
    // sign, animation and particles follow the mouse.
    if (offset != nullptr) {
        x += offset->x;
        y += offset->y;
    }
    const uint32_t colour = White(box.GetAlpha());
    const bool hideIcon = box.mode == CBaseListBox::kDragging && !box.drag_enabled;
    if (icon != nullptr && !hideIcon) {
        icon->SetColor(colour);
        icon->Render(x, y);
    }
    // The expanded state picks the sign. If the sprite for that state was not loaded, no sign is
    // drawn.
    if (hgeSprite* sign = expanded ? box.open_sprite : box.close_sprite) {
        sign->SetColor(colour);
        sign->Render(x + box.oc_offset.x, y + box.oc_offset.y);
    }
    DrawExtras(box, x, y);
}

// ---- list box: set-up and lookups ----

CBaseListBox::~CBaseListBox() {
    // The subscriptions made in Load hold this box as a raw pointer, so they must go before the
    // object does.
    g_eventDispatcher.RemoveSubscriber(this);
}

CText* CBaseListBox::Template() {
    return dynamic_cast<CText*>(FindChildById(text_id));
}

CEditField* CBaseListBox::EditControl() {
    return dynamic_cast<CEditField*>(FindChildById(edit_id));
}

// Looked up and type-checked on each call, so callers must handle null. An id of -1 skips the
// search.
CBaseListBox* CBaseListBox::LinkedBox() {
    return listbox_id != -1 ? dynamic_cast<CBaseListBox*>(FindChildById(listbox_id)) : nullptr;
}

CBaseGui* CBaseListBox::ChainedControl() {
    return LinkedBox();
}

bool CBaseListBox::Load() {
    CBaseGui::Load();
    if (const std::string value = GetProperty("text_id"); !value.empty()) {
        text_id = GetPropertyInt("text_id");
    }
    if (const std::string value = GetProperty("edit_id"); !value.empty()) {
        edit_id = GetPropertyInt("edit_id");
        if (CEditField* edit = EditControl()) {
            g_eventDispatcher.Subscribe(0, kGuiEditCommit, edit, this, OnEditCommit);
            g_eventDispatcher.Subscribe(0, kGuiEditCancel, edit, this, OnEditCancel);
        }
    }
    if (const std::string value = GetProperty("tool_tip_id"); !value.empty()) {
        tool_tip = FindChildById(GetPropertyInt("tool_tip_id"));
    }
    // The control's own resources come before the global ones. With neither, the sign sprites stay
    // null and drawing leaves them out.
    hgeResourceManager* own = resources != nullptr ? resources : g_resourceManager;
    if (const std::string value = GetProperty("open_factor_spt"); !value.empty() && own != nullptr) {
        open_sprite = own->GetSprite(value.c_str());
    }
    if (const std::string value = GetProperty("close_factor_spt"); !value.empty() && own != nullptr) {
        close_sprite = own->GetSprite(value.c_str());
    }
    if (!GetProperty("oc_factor_dx").empty()) {
        oc_offset.x = GetPropertyFloat("oc_factor_dx");
    }
    if (!GetProperty("oc_factor_dy").empty()) {
        oc_offset.y = GetPropertyFloat("oc_factor_dy");
    }
    if (!GetProperty("button1").empty()) {
        button1_id = GetPropertyInt("button1");
    }
    if (!GetProperty("button2").empty()) {
        button2_id = GetPropertyInt("button2");
    }
    if (!GetProperty("listbox_id").empty()) {
        listbox_id = GetPropertyInt("listbox_id");
        if (CBaseListBox* linked = LinkedBox()) {
            // From here on the linked box's own Render skips its items; they appear only when
            // DrawSubList places them under an expanded item.
            linked->drawn_by_parent = true;
            g_eventDispatcher.Subscribe(0, kListItemDropped, linked, this, OnLinkedDrop);
            g_eventDispatcher.Subscribe(0, kListItemDragged, linked, this, OnLinkedDrag);
            g_eventDispatcher.Subscribe(0, kListItemActivated, linked, this, OnLinkedActivate);
        } else {
            // An id that names no list box is dropped, so later LinkedBox calls return null
            // without searching.
            listbox_id = -1;
        }
    }
    if (!GetProperty("height_step").empty()) {
        height_step = GetPropertyFloat("height_step");
    }
    if (!GetProperty("max_in_column").empty()) {
        max_in_column = GetPropertyInt("max_in_column");
    }
    width_step = GetPropertyFloat("width_step");
    return true;
}

void CBaseListBox::ForgetChildLayer() {
    // Must come before the base call: ClearItems reaches the linked box through the child lookup.
    ClearItems();
    CBaseGui::ForgetChildLayer();
}

void CBaseListBox::AdoptGeometry(CBaseListBox* other) {
    // A second adoption is ignored until RestoreGeometry runs; otherwise the borrowed values would
    // be saved over the box's own. The values are copied once, so later changes in the other box
    // are not followed.
    if (geometry_source != nullptr || other == nullptr || other == this) {
        return;
    }
    saved_geometry = {height_step, max_in_column, width_step, pos, home_pos};
    height_step = other->height_step;
    max_in_column = other->max_in_column;
    width_step = other->width_step;
    pos = other->pos;
    home_pos = other->home_pos;
    geometry_source = other;
}

void CBaseListBox::RestoreGeometry() {
    if (geometry_source == nullptr) {
        return;
    }
    height_step = saved_geometry.height_step;
    max_in_column = saved_geometry.max_in_column;
    width_step = saved_geometry.width_step;
    pos = saved_geometry.pos;
    home_pos = saved_geometry.home_pos;
    geometry_source = nullptr;
}

bool CBaseListBox::HitTestRect(float x, float y) {
    const hgeVector own = pos;
    // The base test works from pos, so the render offset is added for the call and the real
    // position is put back afterwards.
    pos = pos + render_offset;
    const bool hit = CBaseGui::HitTestRect(x, y);
    pos = own;
    return hit;
}

// ---- items of the list ----

CListBoxBaseElement* CBaseListBox::AddItem(const std::wstring& itemText, intptr_t itemData, hgeFont* itemFont) {
    if (itemText.empty()) {
        return nullptr;
    }
    // Items live in a linked list, so the returned pointer stays valid while other items are added
    // or removed.
    CListBoxBaseElement& item = items.emplace_back();
    item.text = itemText;
    item.data = itemData;
    item.font = itemFont;
    return &item;
}

CListBoxBaseElement* CBaseListBox::AppendItem(const CListBoxBaseElement& item) {
    return &items.emplace_back(item);
}

void CBaseListBox::AddEmptyItem() {
    // Inserting at the front moves existing items up one index. The edit itself starts in the next
    // Update, which sees kEditPending and calls BeginEdit.
    items.emplace_front();
    selected = 0;
    mode = kEditPending;
}

// Any index outside the list gives null, so callers may pass -1 for "no item". The list is walked
// from its start, so the cost grows with the index.
CListBoxBaseElement* CBaseListBox::GetItem(int i) {
    if (i < 0 || i >= ItemCount()) {
        return nullptr;
    }
    return &*std::next(items.begin(), i);
}

CListBoxBaseElement* CBaseListBox::FindItemByControl(intptr_t value) {
    // Zero is the value of an item without data, so it cannot be searched for. If several items
    // share a value, the first one is returned.
    if (value == 0) {
        return nullptr;
    }
    const auto found = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.data == value; });
    return found != items.end() ? &*found : nullptr;
}

void CBaseListBox::RemoveAt(int i) {
    if (GetItem(i) != nullptr) {
        FireGuiEvent(kListItemRemoved);
        // A handler may have emptied the list meanwhile.
        if (i < ItemCount()) {
            items.erase(std::next(items.begin(), i));
        }
    }
    selected = -1;
}

void CBaseListBox::RemoveSelectedItem() {
    if (selected >= 0) {
        RemoveAt(selected);
    }
}

void CBaseListBox::EraseSelectedItem() {
    if (GetItem(selected) != nullptr) {
        items.erase(std::next(items.begin(), selected));
    }
    // With three items, erasing index 1 leaves the selection on the former index 2, while erasing
    // index 2 leaves nothing there and the selection becomes -1.
    if (GetItem(selected) == nullptr) {
        selected = -1;
    }
}

void CBaseListBox::ClearSelectedText() {
    CListBoxBaseElement* item = GetItem(selected);
    CEditField* edit = EditControl();
    if (item != nullptr && edit != nullptr) {
        item->text.clear();
        edit->SetText(L"");
    }
}

void CBaseListBox::ClearItems() {
    items.clear();
    selected = -1;
    dragged = -1;
    mode = kIdle;
    // The linked box holds copies of a removed item's sub-items, so its selection and drag state
    // must not outlive this list's items.
    if (CBaseListBox* linked = LinkedBox()) {
        linked->mode = kIdle;
        linked->selected = -1;
        linked->dragged = -1;
    }
}

void CBaseListBox::FireItemEvent(int event, CListBoxBaseElement* item, bool keep) {
    // Handlers receive only the sender and read the item and its data from these two fields, so
    // both must be set before the event fires. The item may belong to the linked box's list.
    event_item = item;
    event_data = item != nullptr ? item->data : 0;
    FireGuiEvent(event);
    if (!keep) {
        event_item = nullptr;
        event_data = 0;
    }
}

// The hover event reports the item's data only; the event item stays as it was.
void CBaseListBox::FireHoverEvent(const CListBoxBaseElement* item) {
    event_data = item != nullptr ? item->data : 0;
    FireGuiEvent(kListItemHovered);
    event_data = 0;
}

// ---- geometry ----

float CBaseListBox::SubListHeight(const CListBoxBaseElement& item) {
    CBaseListBox* linked = LinkedBox();
    if (!item.expanded || linked == nullptr) {
        return 0.0f;
    }
    return linked->height_step * static_cast<float>(item.sub_items.size());
}

void CBaseListBox::ScrollBy(float delta) {
    // A positive delta moves the content down. With content 200 and box height 150 the offset ends
    // at 50: a step of -1 from 50 gives 51, and the check below sets it back to 50.
    scroll_offset = std::max(scroll_offset - delta, 0.0f);
    const float content = ItemsHeight();
    const auto boxHeight = static_cast<float>(frame_rect.h);
    if (content < boxHeight + scroll_offset) {
        scroll_offset = content - boxHeight;
        delta = 0.0f;
    }
    // Content shorter than the box would have produced a negative offset just above, so it is
    // pinned to the top.
    if (content < boxHeight) {
        scroll_offset = 0.0f;
        delta = 0.0f;
    }
    if (scroll_offset == 0.0f) {
        delta = 0.0f;
    }
    CBaseListBox* linked = LinkedBox();
    if (delta != 0.0f && linked != nullptr && linked->mode == kDragging) {
        // A dragged sub-item is drawn at its row plus mouse minus press_pos. The row has just
        // moved by delta, so the press point moves too and the picture stays under the mouse.
        linked->press_pos.y += delta;
    }
}

float CBaseListBox::ItemsHeight() {
    const CText* tmpl = Template();
    if (tmpl == nullptr) {
        return 0.0f;
    }
    float height = static_cast<float>(tmpl->frame_rect.h);
    if (!items.empty()) {
        // The last row counts with the template's full height and the others with the row step:
        // three rows of step 10 and a template 30 high give 50, plus any open sub-list.
        height += height_step * static_cast<float>(items.size() - 1);
    }
    for (const CListBoxBaseElement& item : items) {
        height += SubListHeight(item);
    }
    return height;
}

int CBaseListBox::HitItem(float x, float y) {
    // The point and the rows are both shifted by render_offset, so the shift cancels out and the
    // result depends on pos and hit_offset.
    x += render_offset.x - hit_offset.x;
    y += render_offset.y - hit_offset.y;
    const CText* tmpl = Template();
    if (tmpl == nullptr || !HitTestRect(x, y)) {
        return -1;
    }
    const auto width = static_cast<float>(tmpl->frame_rect.w);
    const auto height = static_cast<float>(tmpl->frame_rect.h);
    const float left = pos.x + render_offset.x;
    float extra = 0.0f;
    int i = 0;
    for (const CListBoxBaseElement& item : items) {
        const float top = pos.y + render_offset.y + static_cast<float>(i) * height_step + extra - scroll_offset;
        // Rows are tested from the top, so where the template is taller than the row step and rows
        // overlap, the upper one wins.
        if (x >= left && x <= left + width && y >= top && y <= top + height) {
            return i;
        }
        // An open sub-list pushes the rows after it down, the same extra that DrawItems adds, so
        // hits match the drawn places.
        extra += SubListHeight(item);
        ++i;
    }
    return -1;
}

// ---- update ----

bool CBaseListBox::LinkedBoxInMode(int linkedMode) {
    const CBaseListBox* linked = LinkedBox();
    return linked != nullptr && linked->mode == linkedMode;
}

void CBaseListBox::Update(float dt) {
    float step = 0.0f;
    if (ButtonHeld(FindChildById(button1_id))) {
        step = 1.0f;
    }
    if (ButtonHeld(FindChildById(button2_id))) {
        step = -1.0f;
    }
    // Called even with a step of 0, because that brings the offset back into range after items
    // were removed or a sub-list was closed. If both buttons are held, the second decides.
    ScrollBy(step);
    CBaseGui::Update(dt);
    if (mode == kEditPending) {
        BeginEdit();
    }
    const hgeVector mouse = MousePosition();
    const bool down = LeftButtonDown();
    const bool doubleClick = IsDoubleClick(mouse, down);
    if (tool_tip != nullptr) {
        // Hidden on every update and shown again only by UpdateIdle, so it disappears during a
        // press, a drag or an edit.
        tool_tip->SetVisible(false);
    }
    switch (mode) {
        case kIdle:
            UpdateIdle(mouse, down, doubleClick);
            break;
        case kPressed:
            UpdatePressed(mouse, down);
            break;
        case kDragging:
            if (!down) {
                // A release only changes the mode; the drop event goes out on the next update.
                // Until then the drag event is sent on every update while the item exists.
                mode = kDropped;
            } else if (CListBoxBaseElement* item = GetItem(dragged)) {
                FireItemEvent(kListItemDragged, item, true);
            }
            break;
        case kDropped:
            if (CListBoxBaseElement* item = GetItem(dragged)) {
                // dragged is cleared only after the event, because a parent box handling it reads
                // the item through this index in RefireDragged.
                FireItemEvent(kListItemDropped, item);
                dragged = -1;
                mode = kIdle;
            }
            break;
        default:
            break;
    }
    // The linked box keeps the full form its own update set: inline below an item its
    // entries show their icons (an instrument's or a shop article's picture).
    draw_mode = kFull;
    button_down_at_update = down;
}

bool CBaseListBox::IsDoubleClick(const hgeVector& mouse, bool down) {
    const float distance = Distance(last_click_pos, mouse);
    const float now = g_hge->Timer_GetTime();
    if (down && !button_down_at_update) {
        // Pairing is decided at the moment of the press, against the one before it. The update
        // that sees the press returns false; later ones return true while the pair is fresh and
        // the mouse stays close.
        double_click_armed = distance < kDoubleClickDistance && now - last_click_time < kDoubleClickSeconds;
        last_click_pos = mouse;
        last_click_time = now;
        return false;
    }
    if (distance >= kDoubleClickDistance) {
        // Moving away forgets the press, so coming back to the same spot and pressing again does
        // not complete a double click.
        last_click_pos = {};
        last_click_time = 0.0f;
        return false;
    }
    return double_click_armed && now - last_click_time < kDoubleClickSeconds;
}

void CBaseListBox::UpdateIdle(const hgeVector& mouse, bool down, bool doubleClick) {
    // The hovered row comes from the last draw. It is taken and cleared here, so a box that is not
    // drawn again reports no hover.
    const int h = hovered;
    if (h == -1) {
        tool_tip_index = -1;
    } else if (tool_tip != nullptr && tool_tip_enabled) {
        tool_tip->SetVisible(true);
        // The hover event is sent once when the mouse enters another item, not on every update.
        // Leaving the items resets the index, so returning to the same item sends it again.
        if (h != tool_tip_index) {
            tool_tip_index = h;
            FireHoverEvent(GetItem(h));
        }
    }
    hovered = -1;
    if (doubleClick && h != -1) {
        // The event carries the selected item, not the hovered one; in a box without a linked box
        // the first click's release has selected it.
        if (CListBoxBaseElement* item = GetItem(selected)) {
            FireItemEvent(kListItemActivated, item);
        }
    }
    const CListBoxBaseElement* item = GetItem(h);
    // Only a fresh press over an enabled item counts; a button already held when the mouse arrives
    // starts nothing. The linked box must not be dragging, so one drag runs at a time.
    if (down && !button_down_at_update && item != nullptr && item->enabled && drag_enabled &&
        !LinkedBoxInMode(kDragging)) {
        mode = kPressed;
        press_pos = mouse;
        pressed = h;
    }
    AutoScroll(mouse);
}

void CBaseListBox::UpdatePressed(const hgeVector& mouse, bool down) {
    // A press that moves less than 5 before the release falls back to idle and no drag events are
    // sent.
    if (Distance(mouse, press_pos) >= kDragThreshold) {
        dragged = pressed;
        mode = kDragging;
        pressed = -1;
    } else if (!down) {
        mode = kIdle;
        pressed = -1;
    }
}

// While a sub-item is dragged near the top or bottom edge the list follows; a drag that
// starts inside an edge band scrolls only once the mouse has been in the middle.
void CBaseListBox::AutoScroll(const hgeVector& mouse) {
    if (!LinkedBoxInMode(kDragging)) {
        autoscroll_armed = false;
        return;
    }
    // Leaving the box stops the scrolling but keeps it armed, so a drag that returns straight into
    // an edge band scrolls at once.
    if (!HitTestX(mouse.x, mouse.y)) {
        return;
    }
    const float top = mouse.y - pos.y;
    const float bottom = pos.y + static_cast<float>(frame_rect.h) - mouse.y;
    if (top > kAutoScrollBand && bottom > kAutoScrollBand) {
        autoscroll_armed = true;
        return;
    }
    if (autoscroll_armed) {
        // Near the bottom -1 raises the scroll offset and shows later items; near the top 1 lowers
        // it.
        ScrollBy(bottom <= kAutoScrollBand ? -1.0f : 1.0f);
    }
}

// ---- editing ----

void CBaseListBox::BeginEdit() {
    CListBoxBaseElement* item = GetItem(selected);
    CEditField* edit = EditControl();
    // The mode stays at kEditPending, so Update tries again next time.
    if (item == nullptr || edit == nullptr) {
        return;
    }
    // The edit control lives in this box's child layer, placed relative to the box: the layer
    // shifts it by the box's position for its update, so a screen position would have put its
    // hit test off by that much, and a press on the field would have committed the edit as a
    // press outside it.
    edit->SetPos(0.0f, height_step * static_cast<float>(selected));
    edit->UsePrimaryFont(false);
    edit->SetText(item->text);
    edit->PlaceCaret();
    mode = kEditing;
}

void CBaseListBox::EndEdit(bool commit) {
    CEditField* edit = EditControl();
    CListBoxBaseElement* item = GetItem(selected);
    if (edit != nullptr && item != nullptr) {
        if (commit) {
            item->text = edit->GetText();
            // An accepted text keeps the item and sends the commit event while the mode is still
            // kEditing. An empty text falls through and is treated like a cancel.
            if (!item->text.empty()) {
                FireGuiEvent(kGuiEditCommit);
                mode = kIdle;
                return;
            }
        }
        // Zero data marks an entry that was only being created, as AddEmptyItem makes it, so
        // giving up the edit removes it. An item with data stays in the list.
        if (item->data == 0) {
            RemoveAt(selected);
        }
    }
    mode = kIdle;
}

void CBaseListBox::OnEditCommit(void*, void* box) {
    static_cast<CBaseListBox*>(box)->EndEdit(true);
}

void CBaseListBox::OnEditCancel(void*, void* box) {
    static_cast<CBaseListBox*>(box)->EndEdit(false);
}

// The linked box's drops, drags and activations are reported as this box's, with its item:
// the dragged one for drops and drags (only while it exists), the selected one (or none) for
// activations.
void CBaseListBox::RefireDragged(void* sender, int event) {
    auto* linked = static_cast<CBaseListBox*>(sender);
    if (CListBoxBaseElement* item = linked->GetItem(linked->dragged)) {
        FireItemEvent(event, item);
    }
}

void CBaseListBox::OnLinkedDrop(void* sender, void* box) {
    static_cast<CBaseListBox*>(box)->RefireDragged(sender, kListItemDropped);
}

void CBaseListBox::OnLinkedDrag(void* sender, void* box) {
    static_cast<CBaseListBox*>(box)->RefireDragged(sender, kListItemDragged);
}

void CBaseListBox::OnLinkedActivate(void* sender, void* box) {
    auto* linked = static_cast<CBaseListBox*>(sender);
    static_cast<CBaseListBox*>(box)->FireItemEvent(kListItemActivated, linked->GetItem(linked->selected));
}

// ---- drawing ----

void CBaseListBox::Render() {
    SetAlpha(alpha);
    CBaseGui::Render();
    if (!drawn_by_parent) {
        DrawItems();
    }
    if (CBaseListBox* linked = LinkedBox()) {
        linked->Render();
    }
    // Drawn after the items and the linked box, so the tool tip lies on top of both.
    if (tool_tip != nullptr && tool_tip->visible) {
        const hgeVector mouse = MousePosition();
        tool_tip->SetPos(mouse.x + kToolTipOffset.x, mouse.y + kToolTipOffset.y);
        tool_tip->Render();
    }
}

bool CBaseListBox::ClickItem(int i) {
    // Clicking another item leaves edit mode without EndEdit, so nothing is written back to the
    // item from here.
    if (i != selected && (mode == kEditing || mode == kEditPending)) {
        mode = kIdle;
    }
    CBaseListBox* linked = LinkedBox();
    // The index must name an existing item, as there is no null check; DrawItems passes the row it
    // is drawing.
    CListBoxBaseElement& item = *GetItem(i);
    if (i == selected) {
        item.expanded = !item.expanded;
        if (item.expanded && !item.sub_items.empty()) {
            item.CopySubItemsTo(linked);
            return false;
        }
        item.expanded = false;
        // Without a linked box the selection survives a second click, which lets a double click
        // still find the item to activate. With one, closing the item also deselects it.
        if (linked != nullptr) {
            selected = -1;
        }
        return true;
    }
    if (item.sub_items.empty()) {
        // With a linked box only an item that opens a sub-list takes the selection.
        if (linked == nullptr) {
            selected = i;
        }
        return false;
    }
    if (CListBoxBaseElement* previous = GetItem(selected)) {
        // There is only one linked box to show sub-items in, so the item opened before is closed
        // first.
        previous->expanded = false;
    }
    selected = i;
    item.CopySubItemsTo(linked);
    item.expanded = true;
    return true;
}

void CBaseListBox::DrawSubList(CBaseListBox& linked, CText& tmpl, float x, float y) {
    linked.hit_offset = {};
    linked.render_offset = pos;
    const hgeVector own = linked.pos;
    const IntRect frame = linked.frame_rect;
    // Position and height are borrowed for this draw and put back below. For a parent at 100 with
    // height 300, a row at 150, a template 20 high and an own offset of 5, the sub-list starts at
    // 175 and gets 225, ending at the parent's lower edge.
    linked.pos = {own.x + x, own.y + y + static_cast<float>(tmpl.frame_rect.h)};
    linked.frame_rect.h = static_cast<int32_t>(pos.y + static_cast<float>(frame_rect.h) - linked.pos.y);
    linked.SetVisible(true);
    // Called directly, because the linked box's Render leaves its items out.
    linked.DrawItems();
    linked.frame_rect = frame;
    linked.pos = own;
    linked.SetVisible(false);
}

void CBaseListBox::DrawItems() {
    hovered = -1;
    CText* tmpl = Template();
    if (tmpl == nullptr) {
        return;
    }
    const bool down = LeftButtonDown();
    const hgeVector mouse = MousePosition();
    CBaseListBox* linked = LinkedBox();
    tmpl->SetVisible(true);
    const hgeVector home = tmpl->pos;
    const bool linkedBusy = LinkedBoxInMode(kDragging) || LinkedBoxInMode(kDropped);
    bool clickHandled = false;
    bool subListsStopped = false;
    float extra = 0.0f;
    CListBoxBaseElement* draggedItem = nullptr;
    hgeVector draggedAt;
    int i = 0;
    for (auto it = items.begin(); it != items.end(); ++it, ++i) {
        if (max_drawn != -1 && i >= max_drawn) {
            break;
        }
        // Items fill a column from the top before the next one starts: with 3 per column, item 5
        // lands in column 1, row 2. The lower bound of 1 prevents a division by zero.
        const int column = i / std::max(max_in_column, 1);
        const int row = i % std::max(max_in_column, 1);
        const float x = pos.x + home.x + width_step * static_cast<float>(column);
        const float y = pos.y + static_cast<float>(row) * height_step * scale + extra - scroll_offset;
        tmpl->UsePrimaryFont(!it->expanded);
        // HitItem tests the rectangle itself, with the offset of a list drawn inline. No second
        // test of the mouse against the box: a linked box drawn inline stands at screen places
        // already, and that test, shifted once more by the parent's position, missed every
        // sub-item, so an open category's entries could never be hovered or clicked.
        if (!linkedBusy) {
            // Tested again for every row because a click handled in this pass can open or close a
            // sub-list and shift the rows. While a sub-item is dragged or dropped, nothing here is
            // hovered.
            hovered = HitItem(mouse.x, mouse.y);
        }
        // A click counts on release. It is handled once per pass, since after the layout has
        // changed the same release could hit a later row too. Drawing keeps its own button state,
        // separate from the one Update compares with.
        if (hovered == i && button_down_at_draw && !down && !clickHandled) {
            clickHandled = true;
            subListsStopped = ClickItem(i) || subListsStopped;
            if (selected != i) {
                tmpl->UsePrimaryFont(false);
            }
        }
        if (i == selected) {
            tmpl->UsePrimaryFont(false);
        }
        const bool hiddenByEdit = i == selected && mode == kEditing;
        if (i == dragged) {
            // Held back until the loop ends so that it is drawn over the other rows. Its row stays
            // empty meanwhile.
            draggedItem = &*it;
            draggedAt = {x, y};
        } else if (!hiddenByEdit) {
            it->Render(*this, *tmpl, x, y, static_cast<float>(tmpl->frame_rect.w), nullptr);
        }
        if (linked != nullptr && it->expanded && !subListsStopped) {
            // Rows below move down by the sub-list's height: three sub-items at a step of 20 add
            // 60.
            extra += linked->height_step * static_cast<float>(it->sub_items.size());
            DrawSubList(*linked, *tmpl, x, y);
        }
        tmpl->UsePrimaryFont(true);
    }
    if (draggedItem != nullptr && mode == kDragging) {
        const hgeVector offset = mouse - press_pos;
        draggedItem->Render(*this, *tmpl, draggedAt.x, draggedAt.y, static_cast<float>(tmpl->frame_rect.w), &offset);
    }
    // The item draws moved the template, and its home position is part of the next pass's x, so it
    // must be put back.
    tmpl->SetPosV(home);
    tmpl->SetVisible(false);
    if (mode == kEditing) {
        if (CEditField* edit = EditControl()) {
            const hgeVector at = edit->pos;
            // The field's position is relative to the box. It is moved to its screen place for
            // drawing only and then restored, because its update relies on the relative one.
            edit->SetPosV(at + pos);
            edit->Render();
            edit->SetPosV(at);
        }
    }
    button_down_at_draw = down;
}
