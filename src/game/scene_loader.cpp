/*
 * Moves scenes between XML and the world objects of a game by way of a THOScene record. Both
 * loaders parse into a local record first, so a failed read touches neither the target nor the
 * game. Saving runs the other way, capturing the objects into the caller's record and printing
 * that.
 */
#include "game/scene_loader.h"

#include <utility>

#include "data/binding/document_loader.h"
#include "game/scene_world_objects.h"

namespace {

constexpr const char* kSceneRoot = "Scene";

}  // namespace

bool LoadSceneText(const char* text, CBaseGame* game) {
    THOScene scene;
    if (!LoadXmlText(text, kSceneRoot, &scene)) {
        return false;
    }
    CreateWorldObjects(scene, game);
    return true;
}

bool LoadSceneFile(const char* path, THOScene* target, CBaseGame* game) {
    THOScene scene;
    if (!LoadXmlWithPackFallback(path, kSceneRoot, &scene)) {
        return false;
    }
    if (target != nullptr) {
        *target = std::move(scene);
    } else {
        CreateWorldObjects(scene, game);
    }
    return true;
}

bool SaveSceneText(const char** text, CBaseGame* game, THOScene* scratch) {
    if (text == nullptr || scratch == nullptr) {
        return false;
    }
    // The capture appends to scratch, so fields already in it would be printed as well.
    CaptureWorldObjects(*scratch, game);
    return WriteXmlText(kSceneRoot, *scratch, text);
}
