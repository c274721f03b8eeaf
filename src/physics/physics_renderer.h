// The drawing service of the physics puzzle scene: the sprites and particle systems the
// abilities queue for drawing, the running world's body entities, and the body tree the
// level editor is linking.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/engine/particle_system.h"

struct b2Body;
class hgeSprite;

struct PhysicsSpriteRecord {
    hgeSprite* sprite = nullptr;
    float x = 0.0f, y = 0.0f;  // world
    float rotation = 0.0f;
    float hscale = 1.0f, vscale = 1.0f;
    uint32_t colour = 0xFFFFFFFF;
    float textureX = 0.0f, textureY = 0.0f, textureWidth = 0.0f, textureHeight = 0.0f;
};

struct PhysicsParticleRecord {
    hgeParticleSystem* system = nullptr;
    float x = 0.0f, y = 0.0f;    // where the system stood when queued
    hgeParticleSystemInfo info;  // its settings then
    int colour = 255;            // the particles' alpha when colourGiven
    uint8_t colourGiven = 0;
};

// The record's sprite drawn with its texture window in the world; the sprite's own window
// is put back afterwards. The physics controller draws its recorded copies with these too.
void DrawSpriteRecord(const PhysicsSpriteRecord& record);
// Moves the system (live particles along) to the record's place and draws it with the
// record's emission.
void DrawParticleRecord(const PhysicsParticleRecord& record);

class CPhysicsRenderer {
public:
    // The textured pass: what was queued since the last pass, the world's body entities, the
    // animation manager's running parts and the linking body's tree.
    void Render();
    // Each texture value not given is the sprite's own. A null sprite queues nothing.
    void QueueSprite(hgeSprite* sprite, float x, float y, float rotation, float hscale, float vscale,
                     uint32_t colour, std::optional<float> textureX = {}, std::optional<float> textureY = {},
                     std::optional<float> textureWidth = {}, std::optional<float> textureHeight = {});
    // Nothing for a null system or while the physics is paused.
    void QueueParticleSystem(hgeParticleSystem* system, std::optional<int> colour = {});
    // The queued records wait for the next pass, which draws them and then empties the queues.
    void ClearQueues();
    // The world's bodies are going: the queued records are dropped before the sprites and
    // systems they point at are freed, and the linking body, which the editor lets go only in
    // its next update, is let go too (a new scene draws once before its first update).
    void ForgetWorld();

    uint8_t drawTextured = 1;
    std::vector<PhysicsSpriteRecord> sprites;
    b2Body* linkingBody = nullptr;  // the body the level editor is linking, shown with its tree
    std::vector<PhysicsParticleRecord> particles;
    uint8_t treeFlag = 0;  // set while that tree is drawn; abilities then draw highlighted

private:
    void TexturedPass();
    void DrawQueued();
    void DrawWorldBodies();
    void DrawLinkingTree();
};
