/*
 * Draws the textured pass of the physics scene from records queued earlier and from the running
 * world. Queue calls only copy a sprite's or particle system's state into a record, so later
 * changes to the copied values don't alter what is drawn. A pass draws and empties the queues
 * first, then draws the bodies, whose abilities refill the queues for the next pass. Records keep
 * plain pointers, so the queues must be dropped before a queued sprite or system is freed.
 */
#include "physics/physics_renderer.h"

#include "core/engine/sprite.h"
#include "physics/dynamics/body.h"
#include "physics/dynamics/world.h"
#include "physics/globals.h"
#include "physics/physics_mode_hooks.h"
#include "services/media/animation_manager.h"
#include "services/media/sprite_drawing.h"

void DrawSpriteRecord(const PhysicsSpriteRecord& record) {
    hgeSprite* sprite = record.sprite;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    sprite->GetTextureRect(&x, &y, &width, &height);
    sprite->SetTextureRect(record.textureX, record.textureY, record.textureWidth, record.textureHeight);
    DrawSpriteWorld(sprite, record.x, record.y, record.rotation, record.hscale, record.vscale,
                    &record.colour);
    // QueueSprite reads the sprite's own window as its default, so a window left behind here would
    // leak into later records.
    sprite->SetTextureRect(x, y, width, height);
}

void DrawParticleRecord(const PhysicsParticleRecord& record) {
    hgeParticleSystem* system = record.system;
    system->MoveTo(record.x, record.y, true);
    system->info.emission = record.info.emission;
    // A null colour and an explicit 255 are kept apart by colourGiven.
    system->Render(record.colourGiven ? &record.colour : nullptr);
}

void CPhysicsRenderer::QueueSprite(hgeSprite* sprite, float x, float y, float rotation, float hscale,
                                   float vscale, uint32_t colour, std::optional<float> textureX,
                                   std::optional<float> textureY, std::optional<float> textureWidth,
                                   std::optional<float> textureHeight) {
    if (sprite == nullptr) {
        return;
    }
    float ownX = 0.0f;
    float ownY = 0.0f;
    float ownWidth = 0.0f;
    float ownHeight = 0.0f;
    // Own values fill the gaps: with an own window of (0, 0, 64, 64) and only textureX given as
    // 32, the record holds (32, 0, 64, 64).
    sprite->GetTextureRect(&ownX, &ownY, &ownWidth, &ownHeight);
    sprites.push_back({sprite, x, y, rotation, hscale, vscale, colour, textureX.value_or(ownX),
                       textureY.value_or(ownY), textureWidth.value_or(ownWidth),
                       textureHeight.value_or(ownHeight)});
}

void CPhysicsRenderer::QueueParticleSystem(hgeParticleSystem* system, std::optional<int> colour) {
    if (system == nullptr || g_physicsManager.paused) {
        return;
    }
    PhysicsParticleRecord record;
    record.system = system;
    system->GetPosition(&record.x, &record.y);
    record.info = system->info;
    record.colour = colour.value_or(255);
    record.colourGiven = colour.has_value() ? 1 : 0;
    particles.push_back(record);
}

void CPhysicsRenderer::ClearQueues() {
    sprites.clear();
    particles.clear();
}

void CPhysicsRenderer::ForgetWorld() {
    ClearQueues();
    linkingBody = nullptr;
}

void CPhysicsRenderer::Render() {
    // With drawTextured at 0 the queues are not emptied either; records stay until a later pass or
    // ClearQueues.
    if (drawTextured) {
        TexturedPass();
    }
}

void CPhysicsRenderer::TexturedPass() {
    TakeFrameChanged();
    // The abilities queue while they draw, after this point of the last pass, and the physics
    // controller copies the queues after this pass: so what the queues hold now is the last
    // frame's, drawn here before they are emptied.
    DrawQueued();
    // Must come before DrawWorldBodies, or the records its abilities queue for the next pass would
    // be lost.
    ClearQueues();
    g_physicsRenderPaused = g_physicsManager.paused != 0;
    DrawWorldBodies();
    g_animationManager.UpdateParts();
    DrawLinkingTree();
}

void CPhysicsRenderer::DrawQueued() {
    // Sprites go first, so queued particles land on top of them.
    for (const PhysicsSpriteRecord& record : sprites) {
        DrawSpriteRecord(record);
    }
    for (const PhysicsParticleRecord& record : particles) {
        DrawParticleRecord(record);
    }
}

// Nothing else draws the running world, so every body entity is drawn here, in body-list order.
void CPhysicsRenderer::DrawWorldBodies() {
    const b2World* world = g_physicsManager.mainWorld;
    // A null world gives an empty loop. m_next is read after the hook returns, so drawing must not
    // free the body.
    for (b2Body* body = world == nullptr ? nullptr : world->m_bodyList; body != nullptr;
         body = body->m_next) {
        if (CBodyEntity* entity = GetBodyEntity(body)) {
            g_physicsModeHooks.drawBodyEntity(entity);
        }
    }
}

void CPhysicsRenderer::DrawLinkingTree() {
    if (linkingBody == nullptr) {
        return;
    }
    if (CBodyEntity* entity = GetBodyEntity(linkingBody)) {
        g_physicsModeHooks.drawBodyEntity(entity);
    }
    g_physicsModeHooks.drawEntityTree(*this, linkingBody);
}
