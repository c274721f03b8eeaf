// The usual hidden object: draws the sprites of its state, with a hover highlight, a
// cross-fade between the sprites of two states, a silhouette, the lantern light at the
// cursor, a glow, the found pulse and the vanishing flight to the inventory.
#pragma once

#include "game/world_object.h"

struct SubViewRecord;

class CSpriteWorldObject : public CWorldObject {
public:
    CSpriteWorldObject();
    ~CSpriteWorldObject() override;

    bool SetDescriptor(THidingObjectDesc* desc) override;
    void Render() override;
    void Update(float dt) override;
    [[nodiscard]] bool HitTest(float x, float y) override;
    void SetPosition(float x, float y) override;
    void Vanish() override;
    void StartFoundEffect() override;
    [[nodiscard]] hgeVector GetPosition() const override { return {renderX, renderY}; }
    void AdvanceState(bool immediate) override;
    void SwapSprites() override;
    [[nodiscard]] bool IsBusy() const override { return swapFrom != nullptr || swapTo != nullptr; }
    void LoadSprites() override;

    // Null while the description's sprites load.
    [[nodiscard]] hgeSprite* CurrentSprite() const;
    [[nodiscard]] std::string GetOverSound() const;
    // A sprite being freed leaves every cross-fade that shows it.
    static void ForgetCrossFadeSprite(const hgeSprite* sprite);

    float renderX = 0.0f, renderY = 0.0f;
    float overAlpha = 0.0f;
    float swapDelay = 0.0f;
    int lanternEmitter = -1;
    int toImageAnim = -1, toShirtAnim = -1;
    int shownAnim = -1;
    // The flight is drawn through the camera; an object drawn in the sub-view clears it.
    bool effectSpriteFlag = true;
    float swapAlpha = 255.0f;
    bool hidden = false;
    bool shownSelector = true, wantedSelector = true;  // true: toImageAnim, false: toShirtAnim
    hgeSprite* swapFrom = nullptr;
    hgeSprite* swapTo = nullptr;

private:
    // What one draw of the sprite pass uses.
    struct Pass {
        hgeSprite* sprite;
        hgeVector point;
        const SubViewRecord* subView;
        hgeSprite* over;
        int alpha;
    };

    void UpdateHover(hgeSprite* over);
    [[nodiscard]] hgeVector DrawingPoint(float zoom) const;
    void DrawStateHiddenEffect();
    void DrawSpritePass(Pass& pass);
    void DrawInSubView(const Pass& pass) const;
    [[nodiscard]] float SceneScale() const;
    void DrawInScene(Pass& pass);
    void PlaceLantern(Pass& pass);
    void DrawCrossFade(const Pass& pass) const;
    void DrawAttached(const Pass& pass) const;
    [[nodiscard]] bool Glows() const;
    void UpdateAnimations(float dt);
};
