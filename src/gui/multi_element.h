// A row (or column) of pictured elements, a few visible at a time and scrolled by two arrow
// buttons, from which the player picks an element up with a click, carries it and drops it
// with a second click (event 14; the games answer the drop). Each element stands for a game
// object of the location: its pictures come from the object's description, its count from
// the current profile's item store. The base of the hidden-object inventory.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "gui/base_gui.h"
#include "services/media/sprite_effects.h"

class CInventoryItemStore;
class hgeSprite;
struct RenderTargetEntry;
struct THidingObjectDesc;

// Sent with the strip as sender when the carried element is dropped.
constexpr int kGuiElementDropped = 14;

// One picture of an element, with its counter and effects.
struct ElementLayer {
    hgeSprite* sprite = nullptr;
    hgeSprite* sprite2 = nullptr;  // shown while the element is the carried one's combination target
    std::wstring counter_text;
    hgeVector text_offset;
    float combi_alpha = 0.0f;
    int fly_fx = -1;
    float fly_time = 0.0f;
    hgeVector fly_offset;
    int icon_fx = -1;
    hgeVector icon_fx_offset;
};

struct StripElement {
    std::vector<ElementLayer> layers;
    std::string name;
    std::string group;  // the general object while its parts are incomplete
    std::string name_desc;
    ElementLayer back_layer;
    hgeSprite* drag_sprite = nullptr;
    hgeSprite* back_sprite = nullptr;
    bool draggable = true;
    int combine_fx = -1;
    bool stackable = true;
    float scale = 1.0f;
    float target_scale = 1.0f;
};

class CMultiElement : public CBaseGui {
public:
    enum DragState { kIdle = 0, kHeld = 1, kDropped = 2, kReturning = 3 };

    CMultiElement() = default;
    ~CMultiElement() override;

    void Render() override;
    void Update(float dt) override;
    bool Load() override;

    virtual void DrawHeldElement() {}
    virtual void ClearElements();
    virtual void Refresh(bool) {}
    virtual void CellPosByName(hgeVector& out, const std::string& elementName);
    virtual void Layout() {}
    [[nodiscard]] virtual bool CanTake(int) { return true; }
    // The part of the element's pictures shown, from the bottom, in percent.
    [[nodiscard]] virtual float ElementValue(int) { return 100.0f; }
    virtual void ElementOffset(int, hgeVector&) {}
    virtual void ShowElementDescription(int) {}
    virtual void PlayEffectAt(const hgeVector&) {}
    virtual void DrawFlyEffects() {}

    void AddElement(const std::string& elementName, int count, int index, int subtract, bool flyIn,
                    bool force);
    void SetElementCount(const std::string& elementName, int count, int subtract, bool flyIn);
    void InsertElement(ElementLayer layer, const std::string& elementName, int index,
                       const std::string& elementGroup, const std::string& nameDesc, int count,
                       bool isDraggable, bool flyIn, int kind);
    int RemoveElement(const std::string& elementName);
    void EraseSelectedElement();
    [[nodiscard]] int GetElementCount() const { return static_cast<int>(elements.size()); }
    [[nodiscard]] std::string GetElementName(int i) const;
    [[nodiscard]] int FindElementIndex(const std::string& elementName) const;
    [[nodiscard]] std::string GetSelectedName() const;
    // The item group of the current game: its record's number for a sub-game, else -1.
    [[nodiscard]] static int CurrentItemGroup();
    [[nodiscard]] StripElement* GetCurrentElement();
    [[nodiscard]] hgeVector GetCurrentElementPos();
    [[nodiscard]] hgeSprite* GetCurrentElementSprite();
    void PutElementInHand(const std::string& elementName, const hgeVector& grab);
    [[nodiscard]] hgeVector GetElementScreenPos(int i);
    [[nodiscard]] int ElementAtMouse(bool zoom);
    void SetScrollIndex(int i);
    void Scroll(int n);
    void StoreElementAlpha(int i);
    void SetElementDescFromObject(const std::string& object, int i);
    void RestartHintEffects(bool loop);
    [[nodiscard]] bool IsHintPlaying();
    [[nodiscard]] bool IsFading() const { return !fading.empty(); }
    [[nodiscard]] bool IsMouseOverInventoryButtons();

    int32_t drag_state = kIdle;
    std::vector<StripElement> elements;
    int32_t held = -1;
    hgeVector held_pos;
    bool drop_handled = false;
    bool button_was_down = false;
    int return_fx = -1;
    bool snapshot_mode = false;
    std::array<CBaseGui*, 3> inventory_buttons{};
    bool pick_guard = false;
    // The element under the press that may yet be dragged out of the strip, and where.
    int32_t pressed_element = -1;
    hgeVector press_point;
    hgeVector text_delta;
    std::string held_combi;
    hgeSprite* result_icon = nullptr;
    std::string replaced_name;
    std::string result_name;
    bool drawing_into_target = false;
    int32_t first = 0;
    float width_segment = 0.0f;
    float height_segment = 0.0f;
    hgeVector hos_spot;
    hgeVector hos_spot_rt;
    CBaseGui* left_button = nullptr;
    CBaseGui* right_button = nullptr;
    CBaseGui* template_text = nullptr;
    bool drugable = false;
    hgeVector grab_offset;
    bool horizontal = false;
    int32_t max_visible = 1;
    hgeVector scroll_anim;
    RenderTargetEntry* render_target = nullptr;
    int32_t selected = -1;
    bool selectable = false;
    std::string scroll_sound;
    std::string give_sound;
    std::string take_sound;
    bool test_per_first_shift = false;
    std::map<std::string, float> fading;
    CWinkingEffect hint_wink;
    hgeVector hint_delta;
    float min_alpha_hint = 0.0f;
    float max_alpha_hint = 0.0f;
    float coeff_alpha_hint = 0.0f;
    std::array<int, 2> hint_fx{-1, -1};
    float hint_time = 0.0f;
    std::array<int, 2> hint_index{-1, -1};
    std::string last_name;

protected:
    // The slot step along the strip's direction.
    [[nodiscard]] hgeVector SlotStep() const;
    [[nodiscard]] static const THidingObjectDesc* Desc(const std::string& type);
    [[nodiscard]] bool UsesShiftTable() const;
    void ReleaseElementEffects(StripElement& element);

private:
    void UpdateDragState(const hgeVector& mouse, bool down);
    void UpdateIdle(const hgeVector& mouse, bool down);
    void TryPickUp(const hgeVector& mouse, bool down);
    [[nodiscard]] bool CanPickUp(int i, const hgeVector& point);
    void PickUp(int i, const hgeVector& grab);
    void StepFading();
    void FinishFade(const std::string& faded, CInventoryItemStore* store, int group);
    void StepElementEffects(float dt);
    void DrawIntoTarget();
    void DrawElements(const hgeVector& start, int hover, int shown);
    [[nodiscard]] bool InsideWindow(const hgeVector& shift) const;
    void DrawElement(int i, const hgeVector& slot, int hover, int shown, int m, int k);
    void DrawLayer(StripElement& element, ElementLayer& layer, int i, const hgeVector& slot, uint32_t colour,
                   float a, int m, int k);
    // The general object of a part, when the store holds all of its parts.
    bool AssembleGeneral(std::string& elementName, std::string& elementGroup, const THidingObjectDesc& desc);
    static void OnScrollLeft(void* sender, void* strip);
    static void OnScrollRight(void* sender, void* strip);
};
