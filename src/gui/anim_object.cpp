/*
 * Draws one chosen frame at a position, with alpha, rotation and scale, and answers rectangle hit
 * tests for it. Two indexes, cur_anim and cur_frame, choose the frame; CurrentSprite checks both,
 * and Render and Update do nothing when it returns null. Sprites are held by pointer, so a texture
 * rectangle set here changes the sprite for every other holder too.
 */
#include "gui/anim_object.h"

#include "core/engine/resource_manager.h"
#include "core/engine/sprite.h"
#include "services/media/sprite_drawing.h"

hgeSprite* CAnimObject::CurrentSprite() {
    const SpriteAnimation* animation = GetCurrentAnimation();
    // GetCurrentAnimation has already rejected negative indexes, so only the upper bound is left;
    // an empty animation fails it even at frame 0.
    if (animation == nullptr || cur_frame >= static_cast<int>(animation->frames.size())) {
        return nullptr;
    }
    return animation->frames[cur_frame].sprite;
}

void CAnimObject::Render() {
    drawn_pos = pos;
    hgeSprite* sprite = CurrentSprite();
    if (sprite == nullptr) {
        return;
    }
    // The sprite keeps its own RGB and alpha replaces the top byte: 0xFF336699 with alpha 128
    // gives 0x80336699. Only the low eight bits survive the shift, so 256 would draw as 0.
    const uint32_t colour = (sprite->GetColor() & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha) << 24);
    DrawSpriteAt(sprite, pos, rotation, scale, scale, &colour, nullptr);
}

void CAnimObject::Update(float) {
    // A changed frame_rect reaches the sprite here, not in Render.
    if (hgeSprite* sprite = CurrentSprite()) {
        SetSpriteRect(sprite, static_cast<float>(frame_rect.x), static_cast<float>(frame_rect.y),
                      static_cast<float>(frame_rect.w), static_cast<float>(frame_rect.h));
    }
}

void CAnimObject::SetPos(float x, float y) {
    pos = hgeVector(x, y);
}

bool CAnimObject::HitTestRect(float x, float y) {
    return HitTestX(x, y) && HitTestY(x, y);
}

bool CAnimObject::HitTestX(float x, float) {
    // The x and y of frame_rect lie in the texture and play no part: pos.x 10 with width 20
    // accepts 10 to 30.
    return pos.x <= x && x <= pos.x + static_cast<float>(frame_rect.w);
}

bool CAnimObject::HitTestY(float, float y) {
    return pos.y <= y && y <= pos.y + static_cast<float>(frame_rect.h);
}

void CAnimObject::ClearAnimations() {
    animations.clear();
    cur_anim = 0;
}

void CAnimObject::SetSpriteRect(hgeSprite* sprite, float x, float y, float w, float h) {
    if (sprite != nullptr) {
        sprite->SetTextureRect(x, y, w, h, true);
    }
}

hgeVector CAnimObject::GetCentre() const {
    // Integer halves: a width of 15 adds 7.
    return {pos.x + static_cast<float>(frame_rect.w / 2), pos.y + static_cast<float>(frame_rect.h / 2)};
}

SpriteAnimation* CAnimObject::GetFirstAnimation() {
    return animations.empty() ? nullptr : &animations.front();
}

SpriteAnimation* CAnimObject::GetCurrentAnimation() {
    if (cur_anim < 0 || cur_frame < 0 || cur_anim >= static_cast<int>(animations.size())) {
        return nullptr;
    }
    return &animations[cur_anim];
}

int CAnimObject::SetAnimation(int n) {
    // After ClearAnimations cur_anim is already 0, so selecting 0 then leaves cur_frame as it was.
    if (n != cur_anim && n >= 0 && n < static_cast<int>(animations.size())) {
        cur_anim = n;
        cur_frame = 0;
    }
    return cur_anim;
}

int CAnimObject::AddAnimation(const SpriteFrame& frame) {
    if (frame.sprite == nullptr) {
        return -1;
    }
    animations.push_back({{frame}});
    // A count, not an index: the first animation returns 1 and is selected with 0.
    return static_cast<int>(animations.size());
}

int CAnimObject::AddAnimationByNames(const std::vector<std::string>& names) {
    SpriteAnimation animation;
    for (const std::string& name : names) {
        hgeSprite* sprite = resources != nullptr ? resources->GetSprite(name.c_str()) : nullptr;
        if (sprite == nullptr) {
            continue;
        }
        // Uses the frame_rect of this moment, so it has to be set before the names are added.
        SetSpriteRect(sprite, static_cast<float>(frame_rect.x), static_cast<float>(frame_rect.y),
                      static_cast<float>(frame_rect.w), static_cast<float>(frame_rect.h));
        animation.frames.push_back({sprite});
    }
    animations.push_back(std::move(animation));
    return static_cast<int>(animations.size());
}

void CAnimObject::TakeRectFrom(hgeSprite* sprite) {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    sprite->GetTextureRect(&x, &y, &w, &h);
    frame_rect = {static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(w), static_cast<int32_t>(h)};
}

void CAnimObject::SetSprite(hgeSprite* sprite) {
    if (sprite == nullptr) {
        return;
    }
    ClearAnimations();
    AddSprite(sprite);
}

void CAnimObject::AddSprite(hgeSprite* sprite) {
    if (sprite == nullptr) {
        return;
    }
    // frame_rect is shared by all animations, so after several calls it holds the rectangle of the
    // last sprite added.
    AddAnimation({sprite});
    TakeRectFrom(sprite);
}

void CAnimObject::SetSpriteRectAll(int x, int y, int w, int h) {
    SpriteAnimation* animation = GetCurrentAnimation();
    if (animation == nullptr) {
        return;
    }
    // frame_rect stays unchanged, so the next Update puts it back on the current frame's sprite.
    for (const SpriteFrame& frame : animation->frames) {
        SetSpriteRect(frame.sprite, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                      static_cast<float>(h));
    }
}
