// Turning a scene description into world objects of a game and back.
#include "game/scene_world_objects.h"

#include "data/records/world_object_desc.h"
#include "game/globals.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"

namespace {

// The record's values in their fixed order; the loop sound starts once the state is known.
void ApplyRecord(CWorldObject* object, const THOObject& record) {
    object->SetPosition(record.position.x, record.position.y);
    object->rotation = record.rotation;
    object->hide = record.hide;
    object->hide_type = record.hide_type;
    object->SetAnimParamA(record.anim_idle);
    object->SetAnimParamB(record.anim_begin);
    object->receiver_mutex = record.receiver_mutex;
    // The record stores the opposite of the object's flag.
    object->active = !record.disable;
    object->stateIndex = record.current_state;
    object->PlayLoopSound();
    object->combi_mutex = record.combi_mutex;
    object->creationLayer = record.creationLayer;
    object->sub_object = record.sub_object;
    object->loop = record.loop;
    object->hide_mutex_secret = record.hide_mutex_secret;
    object->hide_object_mutex = record.hide_object_mutex;
    object->time_secret_last = record.time_secret_last;
    object->bonus_score = record.bonus_score;
    object->manual_render = record.manual_render;
    object->click_type = record.click_type;
    object->inventory_obj = record.inventory_obj;
    // Layer 0 in a record means none was given, and the object keeps the layers it got at
    // creation. Any other value sets both the current and the base layer.
    if (record.layer != 0) {
        object->layer = record.layer;
        object->baseLayer = record.layer;
    }
    // Comes last, once the state, type and layer values from the record are in place.
    object->LoadResources();
}

}  // namespace

void CreateWorldObjects(THOScene& scene, CBaseGame* game) {
    CWorldObjectManager& manager = g_worldObjectManager;
    // While both hand-over games are set, the existing objects pass from the old game to the new
    // one. The scene and the game argument are then ignored, and no object is created from the
    // records.
    if (g_handOverOldGame != nullptr && g_handOverNewGame != nullptr) {
        manager.ReplaceGame(g_handOverOldGame, g_handOverNewGame);
        return;
    }
    // Taken once before the loop, so that every field is shifted by the same amount even though
    // fields are being added: with three present, indices 0 and 1 become 3 and 4.
    const int offset = static_cast<int>(manager.fields.size());
    for (TWorldField& worldField : scene.fields) {
        // This changes the caller's scene, so creating from the same record again would shift its
        // indices a second time.
        worldField.index += offset;
        WorldField* field = manager.AddField(worldField, game);
        for (const THOObject& record : worldField.objects) {
            CWorldObject* object =
                manager.CreateObject(record.name.c_str(), record.type, field, record.creationLayer, record.loop ? 1 : 0);
            // An object that could not be created is left out, and the rest of the field is still
            // built.
            if (object != nullptr) {
                ApplyRecord(object, record);
            }
        }
    }
}

void CaptureWorldObjects(THOScene& scene, CBaseGame* game) {
    for (const auto& [id, field] : g_worldObjectManager.fields) {
        // Compared by pointer, so a null game selects exactly the areas without an owner.
        if (field.owner != game) {
            continue;
        }
        TWorldField captured;
        captured.index = id;
        // The casts drop the fraction, so an edge at 10.9 is kept as 10 and fractional areas do
        // not survive a save exactly.
        captured.rect = {static_cast<int>(field.left), static_cast<int>(field.top), static_cast<int>(field.right),
                         static_cast<int>(field.bottom)};
        for (const CWorldObject* object : field.objects) {
            // Objects of kind 4 are left out of the captured scene.
            if (object->kind != 4) {
                // The record is appended first and filled in place through the reference
                // emplace_back returns.
                FromWorldObject(captured.objects.emplace_back(), object);
            }
        }
        scene.fields.push_back(std::move(captured));
    }
}

// The counterpart of ApplyRecord: a new object value must be added to both, or it is lost between
// capturing a scene and creating it again.
void FromWorldObject(THOObject& record, const CWorldObject* object) {
    if (object == nullptr) {
        return;
    }
    record.description = object->GetDescriptor();
    // The name is what CreateWorldObjects later creates the object by. Without a descriptor it is
    // empty, and for a movie object the movie's name is asked for next.
    record.name = record.description != nullptr ? record.description->name : std::string();
    if (object->kind == CWorldObject::kMovieObject) {
        object->GetMovieName(&record.name);
    }
    record.position = object->GetPosition();
    record.anim_idle = object->GetAnimParamA();
    record.anim_begin = object->GetAnimParamB();
    record.inventory_obj = object->GetInventoryObj();
    record.disable = false;
    record.rotation = object->rotation;
    record.hide = object->hide;
    record.type = object->kind;
    record.hide_type = object->hide_type;
    record.receiver_mutex = object->receiver_mutex;
    record.combi_mutex = object->combi_mutex;
    record.hide_mutex_secret = object->hide_mutex_secret;
    record.hide_object_mutex = object->hide_object_mutex;
    record.time_secret_last = object->time_secret_last;
    record.bonus_score = object->bonus_score;
    record.manual_render = object->manual_render;
    record.click_type = object->click_type;
    record.sub_object = object->sub_object;
    record.loop = object->loop;
    // Only the current layer is recorded. When the object is created again, ApplyRecord uses it
    // for the base layer too, so a base layer that differed is not restored.
    record.layer = object->layer;
    record.current_state = object->stateIndex;
    record.creationLayer = object->creationLayer;
}
