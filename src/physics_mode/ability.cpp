/*
 * Supplies what the ability kinds share: kind names, reading of parameters, animation parts,
 * sounds and drawing. Parameters stay as text in params and are converted at each read, with text
 * that is no number giving 0. Animation parts live in g_animationManager; an ability keeps only a
 * key for each handle, and the helpers go from handle to key to part. In a frame, Draw must empty
 * the queues first; the drawing helpers then render at once and, while the physics runs, append a
 * record of what they drew.
 */
#include "physics_mode/ability.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "core/engine/animation.h"
#include "core/engine/particle_system.h"
#include "core/engine/resource_manager.h"
#include "core/engine/sprite.h"
#include "core/profile_settings.h"
#include "physics/common/settings.h"
#include "physics/dynamics/body.h"
#include "physics/globals.h"
#include "physics/physics_overlap.h"
#include "physics/shapes/shape.h"
#include "physics_mode/entity.h"
#include "physics_mode/globals.h"
#include "physics_mode/object_library.h"
#include "services/camera.h"
#include "services/media/polygon.h"
#include "services/media/sound_manager.h"
#include "services/media/sprite_drawing.h"
#include "services/media/sprite_effects.h"

// The position in this list is the kind number, so the order must match AbilityKind:
// "EOA_FanAbility" stands at index 13, the value of kFanAbility. An entry too few would leave a
// null pointer at the end, which AbilityKindOf would compare as a string.
const std::array<const char*, kAbilityKindCount> g_abilityKindNames = {
    "EOA_BodyAbility",        "EOA_MagnetAbility",   "EOA_LazerAbility",
    "EOA_MirrorAbility",      "EOA_ChainAbility",    "EOA_MagnetInfluenceAbility",
    "EOA_GravitationAbility", "EOA_DynamitAbility",  "EOA_ShieldAbility",
    "EOA_AntiBoomAbility",    "EOA_PinionAbility",   "EOA_MineAbility",
    "EOA_ConveyorAbility",    "EOA_FanAbility",      "EOA_TransformerAbility",
    "EOA_SocketAbility",      "EOA_EngineAbility",   "EOA_InTeleportAbility",
    "EOA_OutTeleportAbility", "EOA_LeverAbility",    "EOA_SwitcherAbility",
    "EOA_RocketAbility",      "EOA_AntiGravAbility", "EOA_BlackHoleAbility",
    "EOA_LazerTimerAbility"};

int AbilityKindOf(const std::string& name) {
    const auto found = std::find_if(g_abilityKindNames.begin(), g_abilityKindNames.end(),
                                    [&name](const char* kindName) { return name == kindName; });
    return found == g_abilityKindNames.end()
               ? -1
               : static_cast<int>(std::distance(g_abilityKindNames.begin(), found));
}

// Gives the same result as b2Mul with a b2Mat22 set to the angle; (1, 0) turned by a quarter turn
// becomes (0, 1).
b2Vec2 TurnVector(const b2Vec2& v, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

b2Shape* FindShape(const b2Body* body, bool (*test)(const b2Shape& shape)) {
    for (b2Shape* shape = body == nullptr ? nullptr : body->m_shapeList; shape != nullptr; shape = shape->m_next) {
        if (test(*shape)) {
            return shape;
        }
    }
    return nullptr;
}

// The parts belong to the animation manager and would outlast the ability if their keys were
// merely dropped. Instances started by PlayOneShot are not in the map, so they are not removed
// here.
CBaseAbility::~CBaseAbility() {
    for (const auto& [handle, key] : animations) {
        g_animationManager.RemovePart(key);
    }
}

// An override calls this before it draws anything; otherwise the records of earlier frames would
// pile up in front of the new ones.
void CBaseAbility::Draw() {
    particleQueue.clear();
    animationQueue.clear();
    spriteQueue.clear();
}

b2Vec2 CBaseAbility::LocalToWorld(float x, float y) const {
    // The offset is turned about the body's origin before the position is added; the other order
    // would swing the position about the world's origin.
    return owner->m_position + TurnVector({x, y}, owner->m_rotation);
}

void CBaseAbility::DetonateOthers(const b2Body* body) {
    const CBodyEntity* entity = GetBodyEntity(body);
    if (entity == nullptr) {
        return;
    }
    for (const auto& ability : entity->abilities) {
        // The calling ability is left out, so its own call does not set it off again. The loop
        // walks the entity's own list, so a Detonate must not remove abilities from it.
        if (ability.get() != this) {
            ability->Detonate();
        }
    }
}

const std::string& CBaseAbility::Param(int number) const {
    // Static because a reference is returned: it must still exist after the call. Numbers count
    // from 1, so Param(1) is params[0], while 0 and 11 both end here.
    static const std::string kNone;
    return number >= 1 && number <= static_cast<int>(params.size()) ? params[static_cast<size_t>(number - 1)]
                                                                    : kNone;
}

float CBaseAbility::Finite(float value, const char* what, const char* text) const {
    if (std::isfinite(value)) {
        return value;
    }
    // The fallbacks to "?" matter because a new ability has kind -1 and no owner until they are
    // set.
    b2Log("the ability %s of %s reads %s \"%s\", which is no finite number; it reads 0",
          kind >= 0 && kind < kAbilityKindCount ? g_abilityKindNames[static_cast<size_t>(kind)] : "?",
          owner != nullptr ? owner->m_typeName.c_str() : "?", what, text);
    return 0.0f;
}

float CBaseAbility::ParamFloat(int number) const {
    const std::string& text = Param(number);
    const std::string what = "param" + std::to_string(number);
    // atof reads as far as it can: "12px" gives 12 and "abc" gives 0, both without a log line.
    // Text such as "inf" or "nan" is a number to atof, and Finite is what turns it into 0.
    return Finite(static_cast<float>(std::atof(text.c_str())), what.c_str(), text.c_str());
}

void CBaseAbility::SetRecordNumbers(float maxRadius, float offsetX, float offsetY) {
    const auto text = [](float value) { return std::to_string(value); };
    // The temporary string lives until the end of the whole statement, so the pointer from c_str()
    // holds through the call to Finite.
    maxRadiusEffect = Finite(maxRadius, "max_radius_effect", text(maxRadius).c_str());
    dx = Finite(offsetX, "DX", text(offsetX).c_str());
    dy = Finite(offsetY, "DY", text(offsetY).c_str());
}

int CBaseAbility::ParamInt(int number) const {
    // Out of range values are held at the ends instead of overflowing.
    const long value = std::strtol(Param(number).c_str(), nullptr, 10);
    // The clamp matters where long is wider than int; where both have the same size, strtol has
    // already stopped at the ends.
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

hgeSprite* CBaseAbility::ParamSprite(int number) const {
    const std::string& name = Param(number);
    if (name.empty() || g_physObjectLibrary == nullptr || g_physObjectLibrary->resources == nullptr) {
        return nullptr;
    }
    return g_physObjectLibrary->resources->GetSprite(name.c_str());
}

bool CBaseAbility::OwnerIsPrototype() const {
    return owner != nullptr && owner->m_prototype;
}

void CBaseAbility::DrawDebugOutline(const VMPolygon& area, uint32_t colour) {
    if (!g_physicsDebugOutlines) {
        return;
    }
    // The outline is built from converted copies of the points, since area is in world coordinates
    // and the caller goes on using it.
    VMPolygon screen;
    for (const hgeVector& point : area.vertices) {
        screen.vertices.push_back(WorldToScreen(point));
    }
    DrawPolygonOutline(screen, colour);
}

int CBaseAbility::PlaySound(const char* name, bool loop) {
    return g_soundManager.PlaySoundByName(name, loop, SoundVolume(), 1);
}

bool CBaseAbility::ShapeTouchesOthers(const b2Shape* shape) {
    // The overlap test wants a set to fill; only its yes or no is used here.
    BodySet touched;
    return shape != nullptr && ShapeOverlapsWorld(shape, &touched);
}

const PartKey* CBaseAbility::FindAnimation(int handle) const {
    const auto found = animations.find(handle);
    return found == animations.end() ? nullptr : &found->second;
}

// The rectangle and hot spot helpers all go through here, so an unknown handle and a part that
// cannot be acquired both reach them as null.
hgeAnimation* CBaseAbility::AnimationOf(int handle) {
    const PartKey* key = FindAnimation(handle);
    if (key == nullptr || g_animationManager.AcquirePart(*key) == nullptr) {
        return nullptr;
    }
    return g_animationManager.GetPartAnimation(*key);
}

int CBaseAbility::AddAnimation(const char* name) {
    if (name == nullptr || *name == '\0') {
        return -1;
    }
    PartKey key;
    // The key is made from the animation, this ability and the next handle number. The number
    // advances only on success, so handles run 0, 1, 2 without gaps and a failed call leaves its
    // number to the next one.
    if (!MakeAnimPartKey(g_animationManager.AcquireAnimation(name), this, nextAnimationHandle, &key) ||
        g_animationManager.AcquirePart(key) == nullptr) {
        return -1;
    }
    animations[nextAnimationHandle] = key;
    return nextAnimationHandle++;
}

bool CBaseAbility::PlayAnimation(int handle, bool restart) {
    const PartKey* key = FindAnimation(handle);
    return key != nullptr && g_animationManager.PlayPart(*key, true, restart);
}

void CBaseAbility::StopAnimation(int handle) {
    const PartKey* key = FindAnimation(handle);
    PartState* state = key != nullptr ? g_animationManager.AcquirePart(*key) : nullptr;
    if (state != nullptr) {
        // Stopping does not hide the part: DrawAnimation still renders it and only notes the flag
        // in its record.
        state->playing = false;
        state->sinceLastFrame = -1.0f;
    }
}

void CBaseAbility::UpdateAnimation(int handle, float dt) {
    if (const PartKey* key = FindAnimation(handle)) {
        g_animationManager.UpdatePart(*key, dt);
    }
}

// On false the outputs are left untouched, so the caller must test the result before using them.
bool CBaseAbility::GetAnimationRect(int handle, float* x, float* y, float* w, float* h) {
    hgeAnimation* animation = AnimationOf(handle);
    if (animation != nullptr) {
        animation->GetTextureRect(x, y, w, h);
    }
    return animation != nullptr;
}

void CBaseAbility::SetAnimationRect(int handle, float x, float y, float w, float h) {
    if (hgeAnimation* animation = AnimationOf(handle)) {
        animation->SetTextureRect(x, y, w, h);
    }
}

bool CBaseAbility::GetAnimationHotSpot(int handle, float* x, float* y) {
    hgeAnimation* animation = AnimationOf(handle);
    if (animation != nullptr) {
        animation->GetHotSpot(x, y);
    }
    return animation != nullptr;
}

void CBaseAbility::SetAnimationHotSpot(int handle, float x, float y) {
    if (hgeAnimation* animation = AnimationOf(handle)) {
        animation->SetHotSpot(x, y);
    }
}

void CBaseAbility::SetAnimationFlag(int handle, uint8_t flag) {
    const PartKey* key = FindAnimation(handle);
    if (PartState* state = key != nullptr ? g_animationManager.AcquirePart(*key) : nullptr) {
        state->forward = flag != 0;
    }
}

void CBaseAbility::DrawAnimation(int handle, float x, float y, float rotation) {
    const PartKey* key = FindAnimation(handle);
    if (key == nullptr) {
        return;
    }
    g_animationManager.RenderPart(*key, x, y, rotation, nullptr, nullptr);
    const PartState* state = g_animationManager.AcquirePart(*key);
    hgeAnimation* animation = g_animationManager.GetPartAnimation(*key);
    if (g_physicsManager.paused || state == nullptr || animation == nullptr) {
        return;
    }
    // Frame, hot spot and texture rectangle are copied as they are at this moment, so later
    // changes to the part do not alter the queued record.
    DrawRecord record{key->desc, x, y, rotation, animation->GetFrame(), state->partIndex, state->playing};
    animation->GetHotSpot(&record.hotX, &record.hotY);
    animation->GetTextureRect(&record.rectX, &record.rectY, &record.rectWidth, &record.rectHeight);
    animationQueue.push_back(record);
}

void CBaseAbility::DrawSprite(CSpriteEffect* effect, float x, float y, float rotation) {
    if (effect == nullptr || effect->sprite == nullptr || OwnerIsPrototype()) {
        return;
    }
    PhysicsSpriteRecord record;
    record.sprite = effect->sprite;
    effect->sprite->GetTextureRect(&record.textureX, &record.textureY, &record.textureWidth,
                                   &record.textureHeight);
    SpriteEffectPlacement placement;
    // Render reports in placement what it drew, and the record takes its position, rotation and
    // colour from there. The arguments are world points and would not do in their place.
    effect->Render(x, y, rotation, &placement, 1.0f, 255.0f);
    record.x = placement.x;
    record.y = placement.y;
    record.rotation = placement.rotation;
    record.colour = placement.colour;
    if (!g_physicsManager.paused) {
        spriteQueue.push_back(record);
    }
}

void CBaseAbility::DrawParticles(hgeParticleSystem* system) {
    if (system == nullptr || OwnerIsPrototype()) {
        return;
    }
    // Set before each draw because the zoom may have changed since the last one.
    system->SetScale(g_camera.zoom);
    system->Render();
    if (g_physicsManager.paused) {
        return;
    }
    PhysicsParticleRecord record;
    // The record keeps a pointer to the system beside the copied position and info, so the system
    // must live as long as anyone follows that pointer.
    record.system = system;
    system->GetPosition(&record.x, &record.y);
    record.info = system->info;
    particleQueue.push_back(record);
}

void CBaseAbility::PlayOneShot(const char* name, float x, float y) {
    if (name == nullptr || *name == '\0') {
        return;
    }
    PartKey key;
    g_animationManager.AcquireInstance(&key, name, x, y, 0.0f, this);
    // The key stays local and no handle is given out, so the instance cannot be stopped or moved
    // through this ability later. A key whose desc is still null has nothing to play.
    if (key.desc != nullptr) {
        static_cast<void>(g_animationManager.PlayPartOnce(key));
    }
}
