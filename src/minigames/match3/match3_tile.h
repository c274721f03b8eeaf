// One tile of the match-3 board (world-object kind 2): an animated object whose look is a
// set of named tile states, each drawn as two layers of animation instances. The match-3
// game changes its look only through SetTileState; the tile restarts its runs, idles at
// random, zooms under the mouse, plays its entry sounds and leaves play by itself once its
// accept animation has run.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/anim_world_object.h"

class CMatch3WorldObject : public CAnimWorldObject {
public:
    // The tile state kinds; their names are the "animation_descs" entry names.
    enum TileKind {
        kBaseDefault = 0,
        kBaseBlock = 1,
        kBaseBlockNoImage = 2,
        kIdle = 3,
        kOver = 4,
        kFall = 5,
        kOverArtefact = 6,
        kSelected = 7,
        kBlocked = 8,
        kBlockedFree = 9,
        kBlockedNoImage = 10,
        kBlockedNoImageFree = 11,
        kAccepted = 12,
        kTileKindCount = 13,
    };

    CMatch3WorldObject() = default;
    ~CMatch3WorldObject() override;

    bool SetDescriptor(THidingObjectDesc* desc) override;
    void Render() override;
    void Update(float dt) override;
    void StartEmitter() override;
    // Arms the special emitter: it starts once delay seconds have passed.
    void OnMatch3Event(float delay) override;
    [[nodiscard]] bool IsAnimated() const override { return !m_layerOneFinished; }
    [[nodiscard]] float GetDrawScale() const override;
    void BuildAnimations() override;
    void FreeEmitters() override;

    // The game's only way to change the tile's look.
    void SetTileState(int kind, int counter, bool keepLayerTwo, bool keepLayerOne);
    // Makes kind the current state; the handle for the counter on that layer, -1 for none.
    [[nodiscard]] int GetStateAnimation(int kind, int counter, bool layerTwo);
    // -1 for a name that is no tile state.
    [[nodiscard]] static int StateKindFromName(const std::string& name);
    void PickRandomDelay();
    void ClearHover() { m_hoverLatch = false; }

    std::map<int, std::pair<std::vector<int>, std::vector<int>>> m_kindAnimations;
    float m_idleTimer = 0.0f;
    float m_idleDelayMin = 0.0f;
    float m_idleDelayMax = 0.0f;
    bool m_idleVariant = false;
    int m_baseKind = kIdle;
    bool m_accepted = false;
    int m_counter = 0;  // never negative: the animation index, for blocks the layers left
    bool m_hoverLatch = false;
    bool m_layerOneFinished = false;
    bool m_layerTwoFinished = false;
    float m_hoverZoom = 0.0f;
    bool m_hideThisFrame = false;
    bool m_forceDraw = false;
    // The board's second draw of a tile over its edge: no sparkles. Drawing them there too
    // would move each emitter to both ends of the line every frame, spawning sparkles all
    // along the line between them.
    bool m_framesOnly = false;
    bool m_hiddenLastFrame = false;
    int m_specialEmitter = -1;
    float m_specialOffsetX = 0.0f;
    float m_specialOffsetY = 0.0f;
    float m_armTimer = 0.0f;
    bool m_armed = false;
    int m_currentState = kIdle;
    int m_moveEmitter = -1;
    int m_colour = -1;  // the game's colour index of the tile

private:
    // Refuses the request (true) by the state the tile is in, playing the entry sound.
    [[nodiscard]] bool RefusesRequest(int kind);
    void SetLayers(int kind, int counter, bool keepLayerTwo, bool keepLayerOne);
    // Layer one and two ran to their end: restart them and settle the state that ended.
    void EndRun();
    void UpdateHoverZoom();
    void DrawEmitterAt(int handle, float offsetX, float offsetY) const;
};
