/*
 * Turns the sprite and animation names of a body into things that can be drawn, and draws the body
 * from them. Init fetches the body's own sprites and has BuildStates make one state per render
 * block, so the object library must be loaded before it runs. Update advances the animations of
 * the current state, and the drawing picks the active or inactive look by the owner's enable flag.
 * DrawBodyLayer empties animationRecords and DrawAnimation fills it again, so the list describes
 * the latest draw only. Abilities are searched by kind, through the entity or straight from a
 * body.
 */
#include "physics_mode/entity.h"

#include <algorithm>

#include "core/engine/animation.h"
#include "core/engine/resource_manager.h"
#include "core/engine/sprite.h"
#include "physics/common/settings.h"
#include "physics/dynamics/body.h"
#include "physics/globals.h"
#include "physics_mode/globals.h"
#include "physics_mode/object_library.h"
#include "services/camera.h"

namespace {

// Every key made gets its own index, so every state of every entity plays its own instance.
int g_nextAnimationKey = 0;

// An empty name, the "empty" marker or a library that is not loaded gives null silently; only a
// real name the resources lack is logged. Callers store the null, and DrawSprite skips it.
hgeSprite* LibrarySprite(const std::string& name) {
    if (name.empty() || name == kNoSpriteName || g_physObjectLibrary == nullptr ||
        g_physObjectLibrary->resources == nullptr) {
        return nullptr;
    }
    hgeSprite* sprite = g_physObjectLibrary->resources->GetSprite(name.c_str());
    if (sprite == nullptr) {
        b2Log("the instruments' resources have no sprite %s", name.c_str());
    }
    return sprite;
}

AnimationDesc* AcquireNamedAnimation(const std::string& name) {
    return name.empty() ? nullptr : g_animationManager.AcquireAnimation(name.c_str());
}

}  // namespace

// When several abilities share a kind, their order in the list decides. The entity keeps ownership
// of the result.
CBaseAbility* CBaseEntity::FindAbility(int abilityKind) const {
    const auto found = std::find_if(abilities.begin(), abilities.end(),
                                    [abilityKind](const auto& ability) { return ability->kind == abilityKind; });
    return found == abilities.end() ? nullptr : found->get();
}

CBaseAbility* FindAbility(const b2Body* body, int abilityKind) {
    const CBodyEntity* entity = GetBodyEntity(body);
    return entity == nullptr ? nullptr : entity->FindAbility(abilityKind);
}

void CBodyEntity::Init() {
    bodySprite = LibrarySprite(bodySpriteName);
    shadowSprite = LibrarySprite(shadowSpriteName);
    // One sprite is enough to count as resolved, even if it is only the shadow, so DrawBodyLayer
    // still has to test bodySprite itself.
    spritesResolved = bodySprite != nullptr || shadowSprite != nullptr ? 1 : 0;
    BuildStates();
}

// Rebuilds the list in the order of renderBlocks, so currentState indexes both alike.
void CBodyEntity::BuildStates() {
    states.clear();
    for (const TRenderBlockDesc& block : renderBlocks) {
        CEntityState state;
        state.activeBodySprite = LibrarySprite(block.active_body_sprite);
        state.activeShadowSprite = LibrarySprite(block.active_shadow_sprite);
        // The fallback depends on the name, not on the sprite found. A blank inactive name reuses
        // the active sprite, while the marker "empty" gives null, so the inactive look shows no
        // sprite.
        state.inactiveBodySprite =
            block.inactive_body_sprite.empty() ? state.activeBodySprite : LibrarySprite(block.inactive_body_sprite);
        state.inactiveShadowSprite = block.inactive_shadow_sprite.empty()
                                         ? state.activeShadowSprite
                                         : LibrarySprite(block.inactive_shadow_sprite);
        auto& anims = state.animations;
        anims[CEntityState::kActiveBody] = AcquireNamedAnimation(block.active_body_anim);
        anims[CEntityState::kActiveShadow] = AcquireNamedAnimation(block.active_shadow_anim);
        // Only the description is shared in the fallback. The loop below still gives the inactive
        // slot a key of its own, so the two looks play independently.
        anims[CEntityState::kInactiveBody] = block.inactive_body_anim.empty()
                                                 ? anims[CEntityState::kActiveBody]
                                                 : AcquireNamedAnimation(block.inactive_body_anim);
        anims[CEntityState::kInactiveShadow] = block.inactive_shadow_anim.empty()
                                                   ? anims[CEntityState::kActiveShadow]
                                                   : AcquireNamedAnimation(block.inactive_shadow_anim);
        for (size_t i = 0; i < anims.size(); ++i) {
            // A null animation stops the test before the index is raised, so it uses up no number.
            // A first block with both active animations named and both inactive ones blank takes
            // the indexes 0 to 3: four instances of two descriptions.
            if (anims[i] != nullptr && MakeAnimPartKey(anims[i], this, g_nextAnimationKey++, &state.keys[i])) {
                static_cast<void>(g_animationManager.AcquirePart(state.keys[i]));
                g_animationManager.PlayPart(state.keys[i], true, false);
            }
        }
        // The rewind comes after PlayPart, so every look starts at frame 0 of part 0.
        for (const PartKey& key : state.keys) {
            RewindAnimation(key);
        }
        states.push_back(state);
    }
    // Only an unset state moves to 0; one that was already chosen survives a rebuild.
    if (currentState == -1 && !states.empty()) {
        currentState = 0;
    }
}

void CBodyEntity::RewindAnimation(const PartKey& key) {
    if (PartState* state = g_animationManager.AcquirePart(key)) {
        state->partIndex = 0;
        state->frame = 0;
    }
}

void CBodyEntity::Update(float dt) {
    // Covers both the -1 of an entity without states and an index beyond a shorter, rebuilt list.
    if (currentState < 0 || currentState >= static_cast<int>(states.size())) {
        return;
    }
    if (!owner->m_enable && !owner->m_animate) {
        return;
    }
    // All four slots advance, also those of the look that is not being shown, so a switch of the
    // enable flag finds its animation already under way.
    for (const PartKey& key : states[static_cast<size_t>(currentState)].keys) {
        if (key.desc != nullptr) {
            g_animationManager.UpdatePart(key, dt);
        }
    }
}

// The sprite's top rows down to the sink are left out (of an atlas sprite too), and the
// sprite is moved by the sink against the body's own y axis.
void CBodyEntity::DrawSprite(hgeSprite* sprite) const {
    if (hidden || sprite == nullptr) {
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    sprite->GetTextureRect(&x, &y, &width, &height);
    // With a sink of 10, a rectangle at y 64 and 50 high becomes y 74 and 40 high. The position
    // moves by (0, -10), turned by the body's rotation.
    sprite->SetTextureRect(x, y + sink, width, height - sink);
    const b2Vec2 position = owner->m_position + b2Mul(owner->m_R, b2Vec2{0.0f, -sink});
    DrawSpriteWorld(sprite, position.x, position.y, -owner->m_rotation, 1.0f, 1.0f, &colour);
    // Without this the cut would add up: the next draw would start from y 74 and cut down to 84.
    sprite->SetTextureRect(x, y, width, height);
}

void CBodyEntity::DrawAnimation(const PartKey& key) {
    if (hidden || key.desc == nullptr) {
        return;
    }
    hgeAnimation* animation = g_animationManager.GetPartAnimation(key);
    PartState* state = g_animationManager.AcquirePart(key);
    if (animation == nullptr || state == nullptr) {
        return;
    }
    const hgeVector screen = WorldToScreen({owner->m_position.x, owner->m_position.y});
    const float rotation = -owner->m_rotation;
    // The direction is copied at each draw, so a change of animationFlag takes effect without
    // building the states again.
    state->forward = animationFlag != 0;
    g_animationManager.RenderPartTinted(key, screen.x, screen.y, rotation, colour);
    // A paused or stopped animation is still drawn above but leaves no record.
    if (g_physicsManager.paused || !state->playing) {
        return;
    }
    // The hot spot is not part of this initializer and is filled in by the next call.
    DrawRecord record{key.desc, screen.x, screen.y, rotation, animation->GetFrame(), state->partIndex,
                      state->playing};
    animation->GetHotSpot(&record.hotX, &record.hotY);
    animationRecords.push_back(record);
}

// Only the body slots are drawn here; the shadow sprites and shadow animations of the state are
// left out.
void CBodyEntity::DrawState(bool withAnimations) {
    if (currentState < 0 || currentState >= static_cast<int>(states.size())) {
        return;
    }
    const CEntityState& state = states[static_cast<size_t>(currentState)];
    const bool active = owner->m_enable;
    DrawSprite(active ? state.activeBodySprite : state.inactiveBodySprite);
    if (withAnimations) {
        DrawAnimation(state.keys[active ? CEntityState::kActiveBody : CEntityState::kInactiveBody]);
    }
}

void CBodyEntity::DrawBodyLayer(bool withAnimations) {
    // Cleared even when the entity is hidden or drawn without animations, so no records of an
    // earlier frame remain.
    animationRecords.clear();
    if (spritesResolved && bodySprite != nullptr && !hidden) {
        // The body's own sprite is drawn in every state; the state's look follows it as an
        // addition, not as a replacement.
        DrawSprite(bodySprite);
    }
    DrawState(withAnimations);
    if (g_physicsDebugOutlines && renderMesh != nullptr) {
        constexpr uint32_t kOutlineColour = 0x80FF0000;
        RenderStripList(*renderMesh, {owner->m_position.x, owner->m_position.y}, owner->m_rotation, kOutlineColour);
    }
}

// The abilities of the library's display bodies do not draw: they never run, and the
// particle systems they took when made are freed with the cache at the end of a replay.
void CBodyEntity::Draw() {
    DrawBodyLayer(true);
    if (owner->m_prototype) {
        return;
    }
    for (const auto& ability : abilities) {
        ability->Draw();
    }
}
