// The hidden-object screen's inventory: the element strip with an opening and closing
// animation, a picture of the closed panel, a description that follows the hovered element,
// an effect at the carried element, and the rebuilding of the strip from the item store.
// The static inventory keeps a fixed number of slots, each filling from the bottom as the
// parts of its object are collected.
#pragma once

#include "gui/multi_element.h"

class CInventory : public CMultiElement {
public:
    enum PanelState { kOpening = 0, kOpeningForArrival = 1, kClosing = 2, kOpen = 3, kClosed = 4, kOpenedForArrival = 5 };

    CInventory() = default;
    ~CInventory() override;

    void Render() override;
    void Update(float dt) override;
    bool Load() override;
    void DrawHeldElement() override;
    // Rebuilt from the current location's item store: the current sub-game's group unless
    // mainOnly, else the main list.
    void Refresh(bool mainOnly) override;
    void ElementOffset(int i, hgeVector& out) override;
    void ShowElementDescription(int i) override;
    void PlayEffectAt(const hgeVector& point) override;

    CBaseGui* desc_control = nullptr;
    int open_anim = -1;
    int close_anim = -1;
    hgeSprite* close_sprite = nullptr;
    hgeVector anim_delta;
    hgeVector desc_delta;
    hgeVector fx_delta;
    int object_fx = -1;
    hgeVector desc_point;
    int32_t desc_index = -1;
    int32_t panel_state = kClosed;
    bool snapshot_key_was_down = false;

private:
    void TakeSnapshotOnKey();
    void UpdateDescription();
    void StepPanel(float dt);
    // Advances the animation; true when this step ended it.
    [[nodiscard]] static bool AnimationEnded(int anim, float dt);
    void RestartAnimation(int anim);
};

class CStaticInventory : public CInventory {
public:
    void Render() override { CInventory::Render(); }
    void Update(float dt) override { CInventory::Update(dt); }
    void ClearElements() override { CMultiElement::ClearElements(); }
    bool Load() override;
    [[nodiscard]] bool CanTake(int i) override;
    [[nodiscard]] float ElementValue(int i) override;
    void DrawFlyEffects() override;
    // The slot of the object's inventory slot, or the one after the last element.
    virtual void PosByObject(hgeVector& out, const std::string& object);

    int32_t reserve_elements = 0;

private:
    // How far element i is collected.
    enum class Progress { kNoElement, kNoDescription, kNoPanel, kNoItem, kCounted };
    [[nodiscard]] Progress Collected(int i, int* count, int* need);
    void ReserveSlots();
};
