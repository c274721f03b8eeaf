// The root of every GUI control: a positioned, rotatable, scalable and fadable picture made
// of sprites taken by name from a resource manager. It holds animations, each a list of
// frames; exactly one frame is drawn, and it changes only when a caller selects another.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/engine/vector.h"

class hgeResourceManager;
class hgeSprite;

struct IntRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
};

// The sprite belongs to the resource manager that gave it out.
struct SpriteFrame {
    hgeSprite* sprite = nullptr;
};

struct SpriteAnimation {
    std::vector<SpriteFrame> frames;
};

class CAnimObject {
public:
    explicit CAnimObject(hgeResourceManager* resources = nullptr) : resources(resources) {}
    virtual ~CAnimObject() = default;
    CAnimObject(const CAnimObject&) = delete;
    CAnimObject& operator=(const CAnimObject&) = delete;

    virtual void Render();
    // Forces frame_rect onto the current frame's sprite; dt is not used here.
    virtual void Update(float dt);
    virtual void SetPos(float x, float y);
    void SetPosV(const hgeVector& p) { SetPos(p.x, p.y); }
    // Both bounds inclusive; rotation and scale are ignored.
    [[nodiscard]] virtual bool HitTestRect(float x, float y);
    [[nodiscard]] virtual bool HitTestX(float x, float y);
    [[nodiscard]] virtual bool HitTestY(float x, float y);
    // cur_anim becomes 0 and cur_frame keeps its value: nothing shows until a frame is chosen.
    virtual void ClearAnimations();
    virtual void SetAlpha(int a) { alpha = a; }
    virtual void SetScale(float s) { scale = s; }
    virtual void SetSpriteRect(hgeSprite* sprite, float x, float y, float w, float h);

    [[nodiscard]] int GetAlpha() const { return alpha; }
    [[nodiscard]] hgeVector GetCentre() const;
    [[nodiscard]] SpriteAnimation* GetFirstAnimation();
    [[nodiscard]] SpriteAnimation* GetCurrentAnimation();
    // Re-selecting the current animation does not rewind it; out-of-range numbers are ignored.
    int SetAnimation(int n);
    // -1 and nothing added for a frame without a sprite; else the new number of animations.
    int AddAnimation(const SpriteFrame& frame);
    // Names without a sprite are skipped; the animation is added even when empty.
    int AddAnimationByNames(const std::vector<std::string>& names);
    // Replaces the animations by one of this sprite and takes its rectangle; null is ignored.
    // Only the animations go: see CBaseGui::Clear.
    void SetSprite(hgeSprite* sprite);
    void AddSprite(hgeSprite* sprite);
    void SetSpriteRectAll(int x, int y, int w, int h);
    // The sprite of the current frame; null when there is none.
    [[nodiscard]] hgeSprite* CurrentSprite();

    IntRect frame_rect;
    IntRect base_rect;
    int32_t cur_anim = -1;
    int32_t cur_frame = -1;
    hgeVector pos;
    float rotation = 0.0f;
    std::vector<SpriteAnimation> animations;
    hgeResourceManager* resources = nullptr;
    int32_t alpha = 255;
    float scale = 1.0f;
    hgeVector drawn_pos;
    hgeVector movie_pos_delta;

private:
    void TakeRectFrom(hgeSprite* sprite);
};
