// The physics controller's recording of a run (every third frame: the bodies and what the
// renderer drew) and its drawing: the help arrows, the backwards replay and the score.

#include "core/engine/animation.h"
#include "core/engine/number_format.h"
#include "core/engine/resource_manager.h"
#include "core/engine/sprite.h"
#include "core/globals.h"
#include "dialogs/control_text.h"
#include "engine/hge.h"
#include "physics/dynamics/body.h"
#include "physics/dynamics/world.h"
#include "physics/globals.h"
#include "physics/joints/joint.h"
#include "physics_mode/entity.h"
#include "physics_mode/globals.h"
#include "physics_mode/object_library.h"
#include "physics_mode/physics_game.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "services/media/animation_manager.h"
#include "services/media/approach.h"
#include "services/media/sprite_drawing.h"
#include "services/translator.h"

namespace {

constexpr float kArrowBounce = 7.0f;
constexpr float kArrowSpeed = 40.0f;
constexpr float kArrowShift = 22.0f;
constexpr float kArrowRotation = 4.712389f;  // pointing down the screen

// The library's display bodies are left out: the running world never draws them, and the
// replay would draw their snapshots (at their home outside the level, which a large level's
// camera shows), one more snapshot per template every recorded frame.
bool Recorded(const b2Body* body) {
    if (body->m_prototype) {
        return false;
    }
    return (body->m_parent == nullptr && !body->m_typeName.empty()) || FindAbility(body, kChainAbility) != nullptr;
}

// The body's pose and looks; with partners, also those of the bodies its joints hold.
TObjectSnapshot Snapshot(const b2Body* body, bool withPartners) {
    TObjectSnapshot snapshot;
    snapshot.templateName = body->m_typeName;
    snapshot.x = body->m_position.x;
    snapshot.y = body->m_position.y;
    snapshot.angle = body->m_rotation;
    snapshot.enable = body->m_enable ? 1 : 0;
    if (const CBodyEntity* entity = GetBodyEntity(body)) {
        snapshot.hidden = entity->hidden;
        snapshot.currentState = entity->currentState;
        snapshot.materialId = entity->materialId;
        snapshot.sprite = entity->bodySprite;
        snapshot.spritesResolved = entity->spritesResolved;
        snapshot.colour = entity->colour;
        snapshot.sink = entity->sink;
        snapshot.animations = entity->animationRecords;
        for (const auto& ability : entity->abilities) {
            snapshot.particles.insert(snapshot.particles.end(), ability->particleQueue.begin(),
                                      ability->particleQueue.end());
            snapshot.animations.insert(snapshot.animations.end(), ability->animationQueue.begin(),
                                       ability->animationQueue.end());
            snapshot.sprites.insert(snapshot.sprites.end(), ability->spriteQueue.begin(), ability->spriteQueue.end());
        }
    }
    if (withPartners) {
        for (const b2JointNode* node = body->m_jointList; node != nullptr; node = node->next) {
            snapshot.partners.push_back(Snapshot(node->other, false));
        }
    }
    return snapshot;
}

void DrawAnimationRecord(const DrawRecord& record) {
    if (record.desc == nullptr) {
        return;
    }
    hgeAnimation* animation = g_animationManager.GetAnimationPart(record.desc->name.c_str(), record.partIndex);
    if (animation != nullptr) {
        animation->SetFrame(record.frame);
        animation->RenderEx(record.x, record.y, record.rotation, 1.0f, 0.0f);
    }
}

void ReplayDraws(const std::vector<PhysicsParticleRecord>& particles, const std::vector<DrawRecord>& animations,
                 const std::vector<PhysicsSpriteRecord>& sprites) {
    for (const PhysicsParticleRecord& record : particles) {
        if (record.system != nullptr) {
            record.system->MoveTo(record.x, record.y, true);
            record.system->Update(g_hge->Timer_GetDelta());
            DrawParticleRecord(record);
        }
    }
    for (const DrawRecord& record : animations) {
        DrawAnimationRecord(record);
    }
    for (const PhysicsSpriteRecord& record : sprites) {
        if (record.sprite != nullptr) {
            DrawSpriteRecord(record);
        }
    }
}

// What the replay lends a display body's entity for one draw.
struct EntityLooks {
    uint8_t hidden = 0;
    int currentState = -1;
    uint32_t colour = 0xFFFFFFFF;
    float sink = 0.0f;
    hgeSprite* sprite = nullptr;
    uint8_t spritesResolved = 0;
};

EntityLooks LooksOf(const CBodyEntity& entity) {
    return {entity.hidden, entity.currentState, entity.colour, entity.sink, entity.bodySprite,
            entity.spritesResolved};
}

EntityLooks LooksOf(const TObjectSnapshot& snapshot) {
    return {snapshot.hidden, snapshot.currentState, snapshot.colour, snapshot.sink, snapshot.sprite,
            snapshot.spritesResolved};
}

void SetLooks(CBodyEntity* entity, const EntityLooks& looks) {
    entity->hidden = looks.hidden;
    entity->currentState = looks.currentState;
    entity->colour = looks.colour;
    entity->sink = looks.sink;
    entity->bodySprite = looks.sprite;
    entity->spritesResolved = looks.spritesResolved;
}

// The display body stands where the snapshot was, is drawn there with the snapshot's looks,
// and goes back out of sight: it must not meet the level's bodies. Its collision bits are not
// refreshed for the pose: nothing collides with it there, and the refresh would overwrite the
// bits by which a display lever's or mine's trigger zones are found.
void DrawOnDisplayBody(b2Body* display, const TObjectSnapshot& snapshot) {
    const b2Vec2 home = display->m_position;
    const float homeAngle = display->m_rotation;
    const bool homeEnable = display->m_enable;
    display->m_flags &= ~b2Body::e_sleepFlag;
    display->m_sleepTime = 0.0f;
    display->m_linearVelocity.SetZero();
    display->m_angularVelocity = 0.0f;
    display->m_enable = snapshot.enable != 0;
    display->SetCenterPosition({snapshot.x, snapshot.y}, snapshot.angle);
    if (CBodyEntity* entity = GetBodyEntity(display)) {
        const EntityLooks home = LooksOf(*entity);
        EntityLooks recorded = LooksOf(snapshot);
        if (recorded.sprite == nullptr) {
            recorded.sprite = home.sprite;
        }
        SetLooks(entity, recorded);
        entity->DrawBodyLayer(false);
        SetLooks(entity, home);
    }
    ReplayDraws(snapshot.particles, snapshot.animations, snapshot.sprites);
    display->SetCenterPosition(home, homeAngle);
    display->m_enable = homeEnable;
}

}  // namespace

void CPhysicsGame::RecordSnapshot() {
    const b2World* world = g_physicsManager.mainWorld;
    std::vector<TObjectSnapshot>& frame = objectRecording.emplace_back();
    for (const b2Body* body = world != nullptr ? world->m_bodyList : nullptr; body != nullptr; body = body->m_next) {
        if (Recorded(body)) {
            frame.push_back(Snapshot(body, true));
        }
    }
}

void CPhysicsGame::RecordRendererFrame() {
    spriteRecording.push_back(g_physicsRenderer.sprites);
    particleRecording.push_back(g_physicsRenderer.particles);
    animationRecording.push_back(g_animationManager.drawRecords);
}

void CPhysicsGame::Render() {
    DrawArrows();
    // Once per move of the counter to its last frame: the counter stands still while the world
    // is paused or a dialog holds the scene, and a copy in each such frame would run the
    // renderer's frames ahead of the bodies' snapshots for the rest of the run.
    if (phase == kPlay && running && rendererFrameDue) {
        RecordRendererFrame();
        rendererFrameDue = false;
    }
    if (phase == kRewind) {
        ReplayFrame();
    }
    DrawScore();
}

void CPhysicsGame::DrawArrows() {
    if (arrowTime <= 0.0f || arrowSprite == nullptr) {
        return;
    }
    const float target = arrowDirection == 0 ? -kArrowBounce : kArrowBounce;
    if (!ApproachValueSnap(&arrowOffset, &target, kArrowSpeed)) {
        arrowDirection = 1 - arrowDirection;
    }
    uint32_t colour = 0xFFFFFFFF;
    if (arrowTime < 1.0f) {
        const auto alpha = static_cast<uint32_t>(arrowTime * 100.0f * 2.55f);
        colour = (colour & 0x00FFFFFFu) | (alpha << 24);
    }
    for (const THelpArrow& arrow : arrowPoints) {
        float x = arrow.x - kArrowShift;
        float y = arrow.y;
        if (arrow.body != nullptr) {
            const b2Body* body = FindBodyInWorld(arrow.body, false);
            if (body == nullptr) {
                continue;
            }
            x += body->m_position.x;
            y += body->m_position.y;
        }
        DrawSpriteWorld(arrowSprite, x, y + arrowOffset, kArrowRotation, 1.0f, 1.0f, &colour);
    }
}

void CPhysicsGame::ReplayFrame() const {
    if (rewindPosition < 0.0f || rewindPosition >= static_cast<float>(objectRecording.size())) {
        return;
    }
    const auto index = static_cast<size_t>(rewindPosition);
    for (const TObjectSnapshot& snapshot : objectRecording[index]) {
        b2Body* display = g_physObjectLibrary != nullptr ? g_physObjectLibrary->FindPrototype(snapshot.templateName)
                                                         : nullptr;
        if (display == nullptr) {
            continue;
        }
        DrawOnDisplayBody(display, snapshot);
        auto partner = snapshot.partners.begin();
        for (const b2JointNode* node = display->m_jointList; node != nullptr && partner != snapshot.partners.end();
             node = node->next, ++partner) {
            DrawOnDisplayBody(node->other, *partner);
        }
    }
    const auto frame = static_cast<size_t>(rewindIndex);
    ReplayDraws(frame < particleRecording.size() ? particleRecording[frame] : std::vector<PhysicsParticleRecord>{},
                frame < animationRecording.size() ? animationRecording[frame] : std::vector<DrawRecord>{},
                index < spriteRecording.size() ? spriteRecording[index] : std::vector<PhysicsSpriteRecord>{});
}

void CPhysicsGame::DrawScore() const {
    const CProfile* profile = g_profileManager.GetCurrentProfile();
    if (scoreControl == nullptr || profile == nullptr) {
        return;
    }
    SetControlText(scoreControl, g_translator.Translate("Score") + L": " +
                                     FormatThousands(static_cast<int>(displayedScore) + profile->totalScore));
}
