// A vertical (optionally multi-column) list of text items drawn through a borrowed text
// control (the template): select by click, activate by double click, drag and drop, edit an
// item in place through a linked edit control, and open an item into a second list box
// drawn inline below it.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "gui/base_gui.h"

class CBaseListBox;
class CEditField;
class CText;
class hgeFont;
class hgeSprite;

// The GUI events of a list box, sent with the list box as sender.
enum ListBoxEvent {
    kListItemActivated = 3,
    kListItemRemoved = 9,
    kListItemDropped = 11,
    kListItemDragged = 12,
    kListItemHovered = 13,
};

class CListBoxBaseElement {
public:
    CListBoxBaseElement() = default;
    virtual ~CListBoxBaseElement();
    // A copy has no particle effect of its own: an emitter belongs to the item that started it
    // (a copied handle was released by both items, the second time freeing whatever emitter
    // had been given that handle again).
    CListBoxBaseElement(const CListBoxBaseElement& other);
    CListBoxBaseElement& operator=(const CListBoxBaseElement& other);

    // Draws the item through the template at (x, y); offset (may be null) moves the pictures
    // drawn after the text.
    virtual void Render(CBaseListBox& box, CText& tmpl, float x, float y, float width, const hgeVector* offset);

    // Null and nothing added without an icon.
    CListBoxBaseElement* AddSubItem(hgeSprite* subIcon, intptr_t subData);
    // Empties the box, then fills it with copies of the sub-items; their count (0 for null).
    int CopySubItemsTo(CBaseListBox* box) const;
    void PlayParticle(const char* effect);

    int32_t control_serial = -1;
    std::wstring text;
    // The caller's value (often a pointer), reported with every event about the item.
    intptr_t data = 0;
    std::vector<CListBoxBaseElement> sub_items;
    bool expanded = false;
    hgeSprite* icon = nullptr;
    hgeVector text_shift;
    bool enabled = true;
    bool anim_part_release = false;
    float alpha = 255.0f;
    int particle = -1;
    hgeFont* font = nullptr;
    int anim = -1;  // the caller's animation instance, not released by the item
    float particle_time = 0.0f;

private:
    void StepEffects(const CBaseListBox& box);
    void DrawExtras(const CBaseListBox& box, float x, float y);
};

// The five values a list box gives up while it draws with another box's geometry.
struct ListBoxGeometry {
    float height_step = 0.0f;
    int32_t max_in_column = 0;
    float width_step = 0.0f;
    hgeVector pos;
    hgeVector home_pos;
};

class CBaseListBox : public CBaseGui {
public:
    enum Mode { kIdle = 0, kEditing = 1, kEditPending = 2, kPressed = 3, kDragging = 4, kDropped = 5 };
    enum DrawMode { kReduced = 0, kFull = 3 };

    CBaseListBox() = default;
    ~CBaseListBox() override;

    void Render() override;
    void Update(float dt) override;
    [[nodiscard]] bool HitTestRect(float x, float y) override;
    bool Load() override;
    void ForgetChildLayer() override;
    // Draws with the other box's row, column and position values until RestoreGeometry.
    virtual void AdoptGeometry(CBaseListBox* other);
    virtual void RestoreGeometry();

    // Null and nothing added for an empty text.
    CListBoxBaseElement* AddItem(const std::wstring& itemText, intptr_t itemData, hgeFont* itemFont);
    CListBoxBaseElement* AppendItem(const CListBoxBaseElement& item);
    // An empty item at the front, selected and waiting to be edited.
    void AddEmptyItem();
    [[nodiscard]] CListBoxBaseElement* GetItem(int i);
    [[nodiscard]] CListBoxBaseElement* FindItemByControl(intptr_t value);
    // Event 9 before an existing item goes; the selection is cleared in every case.
    void RemoveAt(int i);
    void RemoveSelectedItem();
    // No event; the selection then designates the following item, or none.
    void EraseSelectedItem();
    void ClearSelectedText();
    // Every item goes; the linked box is reset but keeps its items.
    void ClearItems();
    void ScrollBy(float delta);
    [[nodiscard]] float ItemsHeight();
    [[nodiscard]] int HitItem(float x, float y);
    [[nodiscard]] int ItemCount() const { return static_cast<int>(items.size()); }

    [[nodiscard]] CText* Template();
    [[nodiscard]] CEditField* EditControl();
    [[nodiscard]] CBaseListBox* LinkedBox();
    // The linked box takes input with the list.
    [[nodiscard]] CBaseGui* ChainedControl() override;

    ListBoxGeometry saved_geometry;
    int32_t draw_mode = kReduced;
    int32_t max_in_column = 10000;
    float width_step = 30.0f;
    bool tool_tip_enabled = true;
    hgeVector render_offset;
    int32_t max_drawn = -1;
    std::list<CListBoxBaseElement> items;
    bool drawn_by_parent = false;
    int32_t button1_id = 0;
    int32_t button2_id = 0;
    hgeVector hit_offset;
    bool drag_enabled = true;
    int32_t text_id = -1;
    int32_t edit_id = -1;
    float height_step = 10.0f;
    bool button_down_at_draw = false;
    int32_t selected = -1;
    int32_t hovered = -1;
    int32_t mode = kIdle;
    int32_t listbox_id = -1;
    float scroll_offset = 0.0f;
    hgeVector press_pos;
    int32_t dragged = -1;
    int32_t pressed = -1;
    intptr_t event_data = 0;
    CListBoxBaseElement* event_item = nullptr;
    hgeVector last_click_pos;
    bool double_click_armed = false;
    float last_click_time = 0.0f;
    bool button_down_at_update = false;
    bool autoscroll_armed = false;
    hgeSprite* open_sprite = nullptr;
    hgeSprite* close_sprite = nullptr;
    hgeVector oc_offset;
    CBaseGui* tool_tip = nullptr;
    int32_t tool_tip_index = -1;
    // The box whose geometry is adopted; null while the box draws with its own.
    CBaseListBox* geometry_source = nullptr;

private:
    // Fires the event about the item; with keep the item stays reported after it.
    void FireHoverEvent(const CListBoxBaseElement* item);
    void FireItemEvent(int event, CListBoxBaseElement* item, bool keep = false);
    [[nodiscard]] bool IsDoubleClick(const hgeVector& mouse, bool down);
    [[nodiscard]] bool LinkedBoxInMode(int linkedMode);
    void UpdateIdle(const hgeVector& mouse, bool down, bool doubleClick);
    void UpdatePressed(const hgeVector& mouse, bool down);
    void AutoScroll(const hgeVector& mouse);
    [[nodiscard]] float SubListHeight(const CListBoxBaseElement& item);
    void DrawItems();
    // A release over item i; true when a toggle or expansion stops sub-lists for the pass.
    bool ClickItem(int i);
    void DrawSubList(CBaseListBox& linked, CText& tmpl, float x, float y);
    void BeginEdit();
    void EndEdit(bool commit);
    static void OnEditCommit(void* sender, void* box);
    static void OnEditCancel(void* sender, void* box);
    void RefireDragged(void* sender, int event);
    static void OnLinkedDrop(void* sender, void* box);
    static void OnLinkedDrag(void* sender, void* box);
    static void OnLinkedActivate(void* sender, void* box);
};

// The same control under a second class name.
class CCompositeListBox : public CBaseListBox {
public:
    void Render() override { CBaseListBox::Render(); }
    void Update(float dt) override { CBaseListBox::Update(dt); }
    bool Load() override {
        CBaseListBox::Load();
        return true;
    }
};
