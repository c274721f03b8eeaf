/*
 * Refuses a null text before any work, then prints a temporary scene record of the worlds.
 */
#include "physics_mode/physics_scene_saver.h"

#include "data/binding/document_loader.h"
#include "data/records/physics_desc.h"

bool SavePhysicsSceneText(const char** text) {
    if (text == nullptr) {
        return false;
    }
    TB2Scene scene;
    scene.FillFromWorld();
    return WriteXmlText("Scene", scene, text);
}
