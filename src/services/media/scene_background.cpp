/*
 * Keeps the background's picture, texture and extra objects, and turns the camera position into
 * texture coordinates on a quad. Setting a texture recomputes them at once, and Update does so
 * again to follow the camera, while Set changes just the picture and its values.
 */
#include "services/media/scene_background.h"

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/mouse.h"
#include "services/camera.h"
#include "services/media/game_hooks.h"
#include "services/media/wind_effect.h"

CSceneBackground g_sceneBackground;

void CSceneBackground::Layout() {
    const float left = g_camera.offsetX / textureWidth;
    // Offset y is zero or negative inside a scene, hence the sign change. Across, offset 256 on a
    // 1024 texture gives left 0.25; a 1024 screen at zoom 2 spans 0.5, so right is 0.75.
    const float top = -g_camera.offsetY / textureHeight;
    const float right = left + static_cast<float>(g_camera.screenWidth) / (zoom * textureWidth);
    const float bottom = top + static_cast<float>(g_camera.screenHeight) / (zoom * textureHeight);
    const float u[4] = {left, right, right, left};
    const float v[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
        quad.v[i].tx = u[i];
        quad.v[i].ty = v[i];
    }
}

void CSceneBackground::Update() {
    Layout();
    if (wind != nullptr) {
        wind->Update(g_hge->Timer_GetDelta());
    }
}

void CSceneBackground::SetSprite(hgeSprite* newSprite) {
    sprite = newSprite;
    SetTexture(sprite != nullptr ? sprite->GetTexture() : nullptr);
}

void CSceneBackground::SetTexture(HTEXTURE texture) {
    // A null texture leaves the previous texture and size in force.
    if (texture != nullptr) {
        textureWidth = static_cast<float>(g_hge->Texture_GetWidth(texture));
        textureHeight = static_cast<float>(g_hge->Texture_GetHeight(texture));
        quad.tex = texture;
    }
    Layout();
}

void CSceneBackground::Set(hgeSprite* newSprite, float a, float b, hgeSprite* extraObject) {
    if (g_gameHooks.locationLoading()) {
        return;
    }
    if (newSprite != nullptr) {
        newSprite->SetHotSpot(0.0f, 0.0f);
    }
    sprite = newSprite;
    if (a != 0.0f) {
        valueA = a;
    }
    valueB = b;
    if (extraObject != nullptr) {
        extraObjects.push_back(extraObject);
    }
}

void CSceneBackground::SetPictureOnTexture(hgeSprite* picture, HTEXTURE texture) {
    // Checked here as well as in Set, whose refusal is silent: otherwise the texture would change
    // under the old picture.
    if (g_gameHooks.locationLoading()) {
        return;
    }
    Set(picture, 0.0f, 0.0f, nullptr);
    if (texture != nullptr) {
        SetTexture(texture);
    } else {
        SetSprite(sprite);
    }
}

void CSceneBackground::ClearObjects() {
    extraObjects.clear();
}

void CSceneBackground::ZoomedGameHook(bool flag) {
    const float offsetX = g_camera.offsetX;
    const float offsetY = g_camera.offsetY;
    // The scaled offsets last only for this call; the saved values are put back exactly.
    g_camera.offsetX *= zoom;
    g_camera.offsetY *= zoom;
    float x = 0.0f;
    float y = 0.0f;
    GetMousePos(&x, &y);
    if (!flag) {
        g_gameHooks.zoomedMouse(x, y);
    }
    g_camera.offsetX = offsetX;
    g_camera.offsetY = offsetY;
}
