// The background quad of a scroll scene, whose texture window follows the camera.
#pragma once

#include <vector>

#include "engine/hge.h"

class CWindEffect;
class hgeSprite;

class CSceneBackground {
public:
    // Texture coordinates from the camera offsets, the view size and the zoom.
    void Layout();
    // Layout, then the attached wind with the engine's frame time.
    void Update();
    // The picture, laid out on its own texture.
    void SetSprite(hgeSprite* newSprite);
    // Lays the background out on the texture, the picture staying as it is.
    void SetTexture(HTEXTURE texture);
    // The picture of the current game (its hot spot moved to its corner), value a unless 0,
    // value b, and one more extra object when given. Refused while a location loads.
    void Set(hgeSprite* newSprite, float a, float b, hgeSprite* extraObject);
    // A screen's own background: the picture (values 0, no extra object) laid out on the
    // texture, or on its own texture when there is none. Refused while a location loads.
    void SetPictureOnTexture(hgeSprite* picture, HTEXTURE texture);
    // With the camera offsets scaled by the zoom, hands the mouse to the current game
    // unless flag is set.
    void ZoomedGameHook(bool flag);
    // Forgets the extra objects; they belong to their scenes.
    void ClearObjects();

    hgeSprite* sprite = nullptr;  // not owned
    // A scene that has not given its texture yet is laid out for one of 1024 x 1024.
    float textureWidth = 1024.0f;
    float textureHeight = 1024.0f;
    float zoom = 1.0f;
    hgeQuad quad{};
    float valueA = 0.0f;  // kept for the layout of the current game
    float valueB = 0.0f;
    CWindEffect* wind = nullptr;           // not owned
    std::vector<hgeSprite*> extraObjects;  // of the current game; not owned
};

// Built before start-up; lives for the whole run.
extern CSceneBackground g_sceneBackground;
