/*
 * Updates and draws a scene object shown as a sprite, with its hover highlight, cross-fades, glow
 * and effects. Update advances emitters, effects and timers; Render loads the sprites, works out
 * the drawing point and hands a Pass to DrawSpritePass, which picks cross-fade, sub-view or scene
 * drawing. effectKind selects normal drawing (0), the vanish effect (1), at whose end the object
 * unregisters, or the found effect (2), which goes back to 0. A shownAnim other than -1 takes the
 * sprite's place. Sprites are shared and may be freed while objects live, so the sprite cache
 * calls ForgetCrossFadeSprite before deleting one.
 */
#include "game/sprite_world_object.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "core/engine/sprite.h"
#include "core/engine/texture_utils.h"
#include "core/globals.h"
#include "core/mouse.h"
#include "core/profile_settings.h"
#include "data/records/globals.h"
#include "data/records/world_object_desc.h"
#include "game/globals.h"
#include "game/sprite_cache.h"
#include "game/world_object_manager.h"
#include "services/camera.h"
#include "services/media/alpha_overlap.h"
#include "services/media/animation_manager.h"
#include "services/media/approach.h"
#include "services/media/layered_movie.h"
#include "services/media/particle_manager.h"
#include "services/media/sound_manager.h"
#include "services/media/sprite_drawing.h"
#include "services/media/theora_object.h"

namespace {

// Every live sprite object, so that a freed sprite leaves their cross-fades.
std::set<CSpriteWorldObject*>& LiveSpriteObjects() {
    // Built on first use, so an object constructed during static initialisation still finds the
    // set ready.
    static std::set<CSpriteWorldObject*> objects;
    return objects;
}

// A multiply colour that changes nothing but opacity: 128 gives 0x80FFFFFF. The clamp keeps a
// value such as 300 from losing its high bits in the shift and coming out as 44.
uint32_t WhiteWithAlpha(int alpha) {
    return (static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24) | 0x00FFFFFFu;
}

// Drawn once more over itself with additive blending.
void DrawAdditive(hgeSprite* sprite, const hgeVector& point, float rotation, float scale, int alpha,
                  bool throughCamera) {
    const uint32_t colour = WhiteWithAlpha(alpha);
    sprite->SetBlendMode(BLEND_COLORMUL | BLEND_ALPHAADD | BLEND_NOZWRITE);
    if (throughCamera) {
        DrawSpriteWorld(sprite, point.x, point.y, rotation, scale, 0.0f, &colour);
    } else {
        DrawSpriteAt(sprite, point, rotation, scale, 0.0f, &colour);
    }
    sprite->SetBlendMode(BLEND_DEFAULT);
}

// Modes whose objects may glow even when their state names no cursor; see Glows.
constexpr int kGlowModes[] = {kModeToInventory, kModeClick,   kModeDialogActive,
                              kModePersDialog,  kModeGiveMap, kModeToNotePadFly};

}  // namespace

CSpriteWorldObject::CSpriteWorldObject() {
    LiveSpriteObjects().insert(this);
}

CSpriteWorldObject::~CSpriteWorldObject() {
    // Leaves the set first, so that ForgetCrossFadeSprite no longer reaches an object that is
    // going away.
    LiveSpriteObjects().erase(this);
    g_animationManager.Release(toImageAnim, false);
    g_animationManager.Release(toShirtAnim, false);
    g_particleManager.ReleaseEmitter(lanternEmitter);
}

// Clearing one end is enough to stop a cross-fade, since DrawSpritePass draws it only while both
// are set; the object then shows its current sprite at once.
void CSpriteWorldObject::ForgetCrossFadeSprite(const hgeSprite* sprite) {
    for (CSpriteWorldObject* object : LiveSpriteObjects()) {
        if (object->swapFrom == sprite) {
            object->swapFrom = nullptr;
        }
        if (object->swapTo == sprite) {
            object->swapTo = nullptr;
        }
    }
}

bool CSpriteWorldObject::SetDescriptor(THidingObjectDesc* desc) {
    if (desc == nullptr) {
        return false;
    }
    descriptor = desc;
    CWorldObject::SetDescriptor(desc);
    // Read after the base class has taken the descriptor, so that the drawn place starts from the
    // position it leaves behind.
    renderX = position.x;
    renderY = position.y;
    toImageAnim = g_animationManager.Create(desc->to_image_anim.c_str());
    toShirtAnim = g_animationManager.Create(desc->to_shirt_anim.c_str());
    g_animationManager.Start(toImageAnim, true, false, false);
    g_animationManager.Start(toShirtAnim, true, false, false);
    return true;
}

void CSpriteWorldObject::SetPosition(float x, float y) {
    CWorldObject::SetPosition(x, y);
    // Keeps the drawn place in step until the next Render works it out anew with scale and
    // sub-view.
    renderX = x;
    renderY = y;
}

void CSpriteWorldObject::LoadSprites() {
    LoadObjectDescSprites(descriptor, this);
}

// The state's sprite comes before the description's, which serves a state without one. The state's
// second sprite is used only after SwapSprites has turned showingMainSprite off, and only if it
// exists.
hgeSprite* CSpriteWorldObject::CurrentSprite() const {
    if (SpritesUnavailable()) {
        return nullptr;
    }
    const TStateHidingObjDesc* state = GetCurrentState();
    if (state == nullptr || state->sprite_slot == nullptr) {
        return descriptor->sprite_slot;
    }
    if (!showingMainSprite && state->second_state_sprite != nullptr) {
        return state->second_state_sprite;
    }
    return state->sprite_slot;
}

std::string CSpriteWorldObject::GetOverSound() const {
    const TStateHidingObjDesc* state = GetCurrentState();
    return state != nullptr ? state->over_sprite_sound : std::string();
}

bool CSpriteWorldObject::HitTest(float x, float y) {
    hgeSprite* sprite = hidden ? nullptr : GetRenderSprite();
    if (sprite == nullptr) {
        return false;
    }
    float hotX = 0.0f, hotY = 0.0f;
    sprite->GetHotSpot(&hotX, &hotY);
    // From scene to sprite coordinates: with the object at x 300 and a hot spot of 20, the point x
    // 310 becomes 30 in the sprite.
    hgeVector local(x - position.x + hotX, y - position.y + hotY);
    float threshold = 0.1f;
    if (const TStateHidingObjDesc* state = GetCurrentState()) {
        // A state that plays a video is tested relative to the video's corner, with a lower
        // threshold. atoi gives 0 for text that is not a number too, so such a mode_param3 also
        // leads here.
        if (state->mode_number == kModeAviPlay && std::atoi(state->mode_param3.c_str()) == 0 &&
            state->mode_video != nullptr) {
            local = hgeVector(x - state->mode_video->x, y - state->mode_video->y);
            threshold = 0.01f;
        } else if (!state->mask.bytes.empty()) {
            // A built mask decides alone. Its own hot spot is used, because the mask may come from
            // another sprite than the one drawn.
            const ObjectMasks masks{AsPixelMask(state->mask), {}};
            const hgeVector point(x - position.x + state->mask.hot_spot.x, y - position.y + state->mask.hot_spot.y);
            return GetMaskPixel(&masks, point) != 0;
        }
    }
    return HitTestSpritePixel(sprite, local, rotation, threshold, false, false, 0, false, false);
}

// Follows wantedSelector: true shows toImageAnim, false toShirtAnim. While either is shown,
// DrawSpritePass leaves the sprite out.
void CSpriteWorldObject::UpdateAnimations(float dt) {
    if (wantedSelector != shownSelector) {
        shownSelector = wantedSelector;
        shownAnim = shownSelector ? toImageAnim : toShirtAnim;
        // SetDescriptor has started it already, so it is stopped and started anew when it comes on
        // show.
        g_animationManager.Stop(shownAnim);
        g_animationManager.Start(shownAnim, true, false, false);
        return;
    }
    if (shownAnim == -1) {
        return;
    }
    g_animationManager.Update(shownAnim, dt);
    // HasRunEnded takes no handle, so it has to follow the Update of this animation directly. Only
    // the image animation gives way to the sprite at its end; the shirt animation stays shown.
    if (g_animationManager.HasRunEnded() && shownSelector) {
        shownAnim = -1;
    }
}

void CSpriteWorldObject::Update(float dt) {
    // A hidden object stands still: its effects and fades do not advance, so a vanish cannot
    // finish either.
    if (hidden) {
        return;
    }
    if (TStateHidingObjDesc* state = GetCurrentState()) {
        if (state->hidden_fx_emitter != -1) {
            g_particleManager.Update(dt, state->hidden_fx_emitter);
        }
        state->hidden_fx_time -= dt;
    }
    if (lanternEmitter != -1) {
        g_particleManager.Update(dt, lanternEmitter);
    }
    CWorldObject::Update(dt);
    if (effectKind == 1) {
        vanishEffect.Update(dt);
        // The object leaves the scene only now, so it stays registered for as long as its vanish
        // effect plays.
        if (vanishEffect.IsFinished()) {
            Unregister();
        }
    } else if (effectKind == 2) {
        foundEffect.Update(dt);
        // Unlike a vanish, the found effect hands the object back to normal drawing. Until then
        // the attached emitter and the animations are not advanced.
        if (foundEffect.IsFinished()) {
            effectKind = 0;
        }
    } else {
        const auto attached = g_attachedEmitters.find(this);
        if (attached != g_attachedEmitters.end()) {
            g_particleManager.Update(dt, attached->second);
        }
        UpdateAnimations(dt);
    }
    swapDelay -= dt;
    // swapAlpha stays at its start value until the delay has run out; the fade then ends, and both
    // sprites are let go, once ApproachValue returns false.
    if (swapDelay <= 0.0f && !ApproachValue(&swapAlpha, 0.0f, 300.0f)) {
        swapFrom = nullptr;
        swapTo = nullptr;
    }
}

void CSpriteWorldObject::UpdateHover(hgeSprite* over) {
    float mouseX = 0.0f, mouseY = 0.0f;
    GetMousePos(&mouseX, &mouseY);
    const bool hit = HitTest(mouseX, mouseY);
    const std::string sound = GetOverSound();
    // Only a highlight that starts from nothing makes the sound. A pointer resting on the object,
    // or coming back before the highlight has faded out, finds overAlpha above 0 and stays silent.
    if (hit && over != nullptr && overAlpha == 0.0f && !sound.empty()) {
        g_soundManager.PlaySoundByName(sound, false, SoundVolume(), 1);
    }
    ApproachValue(&overAlpha, over != nullptr && hit ? 255.0f : 0.0f, 800.0f);
}

// The point the sprite is drawn at: zoomed about the scene as the game's picture is (the
// camera offsets are scaled with it), and moved into the open sub-view for its objects.
hgeVector CSpriteWorldObject::DrawingPoint(float zoom) const {
    hgeVector point = ScaledAbout(position, zoom, scaleCentre);
    const hgeSprite* main = descriptor != nullptr ? descriptor->sprite_slot : nullptr;
    if (main == nullptr || main->GetTexture() == nullptr) {
        return point;
    }
    point = point * drawScale;
    if (SubViewShows(g_currentSubView, sub_object)) {
        const SubViewRecord& view = *g_currentSubView;
        // Half of the width lost to scaling goes to each side, so the view's centre stays put:
        // with width 400, view.x 100 and drawScale 0.5, a point at 200 becomes 100 + 100 + 100 =
        // 300, the middle of the view.
        point.x += view.width * 0.5f * (1.0f - drawScale) + view.x;
        point.y += view.height * 0.5f * (1.0f - drawScale) + view.y;
    }
    return point;
}

void CSpriteWorldObject::DrawStateHiddenEffect() {
    TStateHidingObjDesc* state = GetCurrentState();
    if (state == nullptr || state->hidden_fx_emitter == -1) {
        return;
    }
    float hotX = 0.0f, hotY = 0.0f;
    if (hgeSprite* sprite = GetStateSprite(false)) {
        sprite->GetHotSpot(&hotX, &hotY);
    }
    // position is where the hot spot lies, so taking the hot spot off gives the sprite's corner,
    // and hidden_delta counts from there.
    const float at[2] = {position.x + state->hidden_delta.x - hotX, position.y + state->hidden_delta.y - hotY};
    const int effectAlpha = static_cast<int>(vanishEffect.GetAlpha());
    // The emitter takes on the vanish effect's turn, size and alpha so that it flies along: half
    // of pi becomes 90 degrees, and a percent of 120 a scale of 1.2.
    const float degrees = vanishEffect.GetAddedRotation() * 180.0f / 3.14159265f;
    const float effectScale = vanishEffect.GetPercent() / 100.0f;
    g_particleManager.MoveTo(state->hidden_fx_emitter, at, false);
    // At the object's scene place, so through the camera as the flight is, unless the sub-view
    // draws both at screen places.
    g_particleManager.Render(state->hidden_fx_emitter, &effectAlpha, effectSpriteFlag, &degrees,
                             &effectScale);
}

void CSpriteWorldObject::Render() {
    if (hidden || g_lastDragObject == this || (!enabled && !drawnWhileDisabled)) {
        return;
    }
    UpdateHover(GetOverSprite());
    LoadObjectDescSprites(descriptor, this);
    const float savedOffsetX = g_camera.offsetX;
    const float savedOffsetY = g_camera.offsetY;
    // Changed for this object's drawing alone. The offsets are put back at the end, so a return
    // added in between would leave the camera shifted for whatever is drawn next.
    g_camera.offsetX *= scale;
    g_camera.offsetY *= scale;
    Pass pass{nullptr, DrawingPoint(scale), g_currentSubView, GetOverSprite(), 0};
    // Where the object lies as drawn at its own size: a stored scene and the effects that start
    // from the object keep its place while a door's zoom draws the picture larger.
    const hgeVector placed = DrawingPoint(1.0f);
    renderX = placed.x;
    renderY = placed.y;
    vanishEffect.SetWorldSpace(effectSpriteFlag);
    DrawStateHiddenEffect();
    const TStateHidingObjDesc* state = GetCurrentState();
    const bool movieRunning = state != nullptr && state->mode_movie != nullptr && !state->mode_movie->IsFinished();
    // A vanish that has had no Update yet still draws the plain sprite, so the object does not
    // blink out for a frame. A running movie replaces the sprite in normal drawing.
    if ((effectKind == 0 && !movieRunning) || (effectKind == 1 && !vanishEffect.WasUpdated())) {
        DrawSpritePass(pass);
    }
    if (effectKind == 1 && vanishEffect.WasUpdated()) {
        vanishEffect.Render(pass.point.x, pass.point.y, rotation, nullptr, 1.0f, 255.0f);
    } else if (effectKind == 2) {
        foundEffect.Render(pass.point.x, pass.point.y, rotation, nullptr, 1.0f, 255.0f);
    }
    // Holds for one drawing only: whoever wants the silhouette has to set it again before each
    // Render.
    showSilhouette = false;
    const int effectsAlpha = static_cast<int>(g_drawnArea.tracking ? g_subGameWindowAlpha : alpha);
    RenderStateEffects(pass.point, &effectsAlpha);
    g_camera.offsetX = savedOffsetX;
    g_camera.offsetY = savedOffsetY;
}

void CSpriteWorldObject::DrawSpritePass(Pass& pass) {
    pass.sprite = showSilhouette && descriptor != nullptr ? descriptor->silhouette_sprite : CurrentSprite();
    if (pass.sprite != nullptr && descriptor != nullptr && shownAnim == -1) {
        const TStateHidingObjDesc* state = GetCurrentState();
        const float alphaCoeff = state != nullptr && state->alpha_coeff > 0.0f ? state->alpha_coeff : 1.0f;
        const bool inSubView = SubViewShows(pass.subView, sub_object);
        if (inSubView) {
            // Written to the object and not to the pass, so these values remain after this
            // drawing.
            drawScale = pass.subView->scale;
            effectSpriteFlag = false;
            alpha = pass.subView->alpha;
        }
        float a = g_drawnArea.tracking ? g_subGameWindowAlpha * alphaCoeff : alpha;
        if (hide) {
            a = static_cast<float>(descriptor->hide_alpha);
        }
        // The sprite gives way as the hover highlight comes in: with a at 255 and overAlpha at 100
        // it is drawn at 155.
        pass.alpha = std::min(static_cast<int>(a), static_cast<int>(255.0f - overAlpha));
        // A cross-fade goes before both other ways of drawing, and handles the sub-view itself.
        if (swapFrom != nullptr && swapTo != nullptr) {
            DrawCrossFade(pass);
        } else if (inSubView) {
            DrawInSubView(pass);
        } else {
            DrawInScene(pass);
        }
    }
    // Outside the test above, because a shown animation, which is drawn here, is one of the
    // reasons for skipping the sprite.
    DrawAttached(pass);
}

void CSpriteWorldObject::DrawInSubView(const Pass& pass) const {
    const uint32_t colour = WhiteWithAlpha(pass.alpha);
    // DrawingPoint has already moved the point into the view, so it is drawn at a screen place and
    // not through the camera.
    DrawSpriteAt(pass.sprite, pass.point, rotation, drawScale, 0.0f, &colour);
    DrawAdditive(pass.sprite, pass.point, rotation, drawScale, 255, false);
}

void CSpriteWorldObject::PlaceLantern(Pass& pass) {
    const TStateHidingObjDesc* state = GetCurrentState();
    float mouseX = 0.0f, mouseY = 0.0f;
    GetMousePos(&mouseX, &mouseY);
    // The lantern follows the mouse instead of the object's position, and goes no further right
    // than 1024.
    pass.point = hgeVector(std::min(mouseX, 1024.0f), mouseY);
    drawScale = 16.0f;
    // Both are set because SceneScale takes the smaller one when drawScale is above 1; drawScale
    // alone would be held down by scale.
    scale = 16.0f;
    // Made at the first drawing in this mode and kept; -1 means there is none yet.
    if (lanternEmitter == -1 && state != nullptr) {
        lanternEmitter = g_particleManager.CreateEmitter(state->mode_param.c_str(), nullptr, nullptr);
        g_particleManager.Start(lanternEmitter);
    }
    if (lanternEmitter != -1 && state != nullptr) {
        const float at[2] = {pass.point.x + state->mode_delta.x, pass.point.y + state->mode_delta.y};
        g_particleManager.MoveTo(lanternEmitter, at, false);
    }
    // mode_param2 is an upper limit: 180 brings an alpha of 255 down to 180, while text that is
    // not a number counts as 0 and makes the sprite invisible.
    const int cap = state != nullptr ? std::atoi(state->mode_param2.c_str()) : 220;
    pass.alpha = std::min(pass.alpha, cap);
}

bool CSpriteWorldObject::Glows() const {
    const TStateHidingObjDesc* state = GetCurrentState();
    if (glowAlpha <= 0.0f || state == nullptr) {
        return false;
    }
    return std::find(std::begin(kGlowModes), std::end(kGlowModes), state->mode_number) != std::end(kGlowModes) ||
           !state->cursor.empty();
}

// A picture zoomed in takes the object with it; otherwise the zoom caps the object's own size
// (the lantern sets both to its own).
float CSpriteWorldObject::SceneScale() const {
    // With scale 2 and drawScale 0.5 the result is 1; with scale 0.8 and drawScale 1 it is 0.8;
    // the lantern's 16 and 16 give 16.
    return scale > 1.0f && drawScale <= 1.0f ? drawScale * scale : std::min(drawScale, scale);
}

void CSpriteWorldObject::DrawInScene(Pass& pass) {
    const bool lantern = GetStateMode() == kModeLantern;
    if (lantern) {
        PlaceLantern(pass);
    }
    // Worked out after PlaceLantern, which changes both scales.
    const float drawnScale = SceneScale();
    const uint32_t colour = WhiteWithAlpha(pass.alpha);
    DrawSpriteWorld(pass.sprite, pass.point.x, pass.point.y, rotation, drawnScale, 0.0f, &colour);
    if (lantern && lanternEmitter != -1) {
        const int full = 255;
        g_particleManager.Render(lanternEmitter, &full, false, nullptr, nullptr);
    }
    if (Glows()) {
        DrawAdditive(pass.sprite, pass.point, rotation, drawnScale, static_cast<int>(glowAlpha), true);
    }
    // Drawn last so that the highlight lies on top of the sprite and its glow.
    if (pass.over != nullptr) {
        const uint32_t overColour = WhiteWithAlpha(static_cast<int>(overAlpha));
        DrawSpriteWorld(pass.over, pass.point.x, pass.point.y, rotation, drawnScale, 0.0f, &overColour);
    }
}

void CSpriteWorldObject::DrawCrossFade(const Pass& pass) const {
    const float drawnScale = std::max(drawScale, scale);
    const int fromAlpha = static_cast<int>(swapAlpha);
    // The two alphas add up to 255: a swapAlpha of 200 draws the old sprite at 200 and the new one
    // at 55.
    const std::pair<hgeSprite*, int> sprites[] = {{swapFrom, fromAlpha}, {swapTo, 255 - fromAlpha}};
    for (const auto& [sprite, spriteAlpha] : sprites) {
        const uint32_t colour = WhiteWithAlpha(spriteAlpha);
        if (SubViewShows(pass.subView, sub_object)) {
            const uint32_t black = 0xFF000000u;
            DrawSpriteAt(sprite, pass.point, rotation, drawnScale, 0.0f, &black);
            DrawSpriteAt(sprite, pass.point, rotation, drawnScale, 0.0f, &colour);
        } else {
            DrawSpriteWorld(sprite, pass.point.x, pass.point.y, rotation, drawnScale, 0.0f, &colour);
        }
    }
}

void CSpriteWorldObject::DrawAttached(const Pass& pass) const {
    const auto attached = g_attachedEmitters.find(this);
    if (attached != g_attachedEmitters.end()) {
        float objectScale = scale;
        g_particleManager.Render(attached->second, nullptr, true, nullptr, &objectScale);
    }
    if (shownAnim != -1) {
        // Animations are placed on the screen, so the scene point is converted first.
        const hgeVector screen = WorldToScreen(pass.point);
        g_animationManager.Render(shownAnim, screen.x, screen.y, 0.0f, &scale, nullptr);
    }
}

void CSpriteWorldObject::SwapSprites() {
    const TStateHidingObjDesc* state = GetCurrentState();
    if (state == nullptr || state->sprite_slot == nullptr || state->second_state_sprite == nullptr || IsBusy()) {
        return;
    }
    // CurrentSprite depends on showingMainSprite, so it is asked once before the flag turns and
    // once after, which gives the two ends of the fade.
    hgeSprite* shown = CurrentSprite();
    showingMainSprite = !showingMainSprite;
    swapFrom = shown;
    swapTo = CurrentSprite();
    swapAlpha = 255.0f;
}

void CSpriteWorldObject::AdvanceState(bool immediate) {
    overAlpha = 0.0f;
    hgeSprite* before = CurrentSprite();
    const TStateHidingObjDesc* left = GetCurrentState();
    // Taken from the state being left, before the base class moves on. It holds the old sprite at
    // full strength until Update has counted it down.
    swapDelay = left != nullptr ? left->translate_time : 0.0f;
    const bool fast = left != nullptr && left->fast_iterate;
    CWorldObject::AdvanceState(immediate);
    hgeSprite* after = CurrentSprite();
    // A fade needs two different sprites; states that share one change without it.
    if (before != nullptr && after != nullptr && before != after) {
        swapFrom = before;
        swapTo = after;
        swapAlpha = 255.0f;
    }
    // Cancels the fade set up just above, so the new sprite shows at once.
    if (fast || immediate || g_forcingWaitStates) {
        swapFrom = nullptr;
        swapTo = nullptr;
        swapAlpha = 0.0f;
    }
    if (lanternEmitter != -1) {
        g_particleManager.Render(lanternEmitter, nullptr, false, nullptr, nullptr);
        g_particleManager.ReleaseEmitter(lanternEmitter);
    }
}

void CSpriteWorldObject::Vanish() {
    effectKind = 1;
    if (descriptor != nullptr) {
        // The object may never have been drawn, and CurrentSprite below needs the slots filled.
        LoadObjectDescSprites(descriptor, this);
    }
    CScaleFadeEffect::Settings settings;
    settings.targetScale = 1.2f;
    settings.scaleSpeed = 350.5f;
    settings.trailName = descriptor != nullptr && !descriptor->accept_particle.empty() ? descriptor->accept_particle
                                                                                       : "find_object";
    settings.trail = true;
    settings.bounceDepth = 10.0f;
    settings.startAlpha = 255.0f;
    settings.worldSpace = true;
    settings.directSpeed = 3.0f;
    // The earlier effect lets go of what it holds before the new one overwrites it, so calling
    // Vanish again starts the effect over.
    vanishEffect.Release();
    vanishEffect = CScaleFadeEffect(CurrentSprite(), settings);
    vanishEffect.vanish = g_gameParams.alpha_kill;
}

void CSpriteWorldObject::StartFoundEffect() {
    effectKind = 2;
    // Uses the description's own sprite, whatever state the object is in.
    foundEffect = CScaleEffect(descriptor != nullptr ? descriptor->sprite_slot : nullptr, 120.0f);
}
