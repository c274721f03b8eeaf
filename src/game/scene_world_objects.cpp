// Turning a scene description into world objects of a game and back.
#include "data/records/scene_desc.h"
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
    if (record.layer != 0) {
        object->layer = record.layer;
        object->baseLayer = record.layer;
    }
    object->LoadResources();
}

}  // namespace

void THOScene::CreateWorldObjects(CBaseGame* game) {
    CWorldObjectManager& manager = g_worldObjectManager;
    if (g_handOverOldGame != nullptr && g_handOverNewGame != nullptr) {
        manager.ReplaceGame(g_handOverOldGame, g_handOverNewGame);
        return;
    }
    const int offset = static_cast<int>(manager.fields.size());
    for (TWorldField& worldField : fields) {
        worldField.index += offset;
        WorldField* field = manager.AddField(worldField, game);
        for (const THOObject& record : worldField.objects) {
            CWorldObject* object =
                manager.CreateObject(record.name.c_str(), record.type, field, record.creationLayer, record.loop ? 1 : 0);
            if (object != nullptr) {
                ApplyRecord(object, record);
            }
        }
    }
}

void THOScene::CaptureWorldObjects(CBaseGame* game) {
    for (const auto& [id, field] : g_worldObjectManager.fields) {
        if (field.owner != game) {
            continue;
        }
        TWorldField captured;
        captured.index = id;
        captured.rect = {static_cast<int>(field.left), static_cast<int>(field.top), static_cast<int>(field.right),
                         static_cast<int>(field.bottom)};
        for (const CWorldObject* object : field.objects) {
            if (object->kind != 4) {
                captured.objects.emplace_back().FromWorldObject(object);
            }
        }
        fields.push_back(std::move(captured));
    }
}

void THOObject::FromWorldObject(const CWorldObject* object) {
    if (object == nullptr) {
        return;
    }
    description = object->GetDescriptor();
    name = description != nullptr ? description->name : std::string();
    if (object->kind == CWorldObject::kMovieObject) {
        object->GetMovieName(&name);
    }
    position = object->GetPosition();
    anim_idle = object->GetAnimParamA();
    anim_begin = object->GetAnimParamB();
    inventory_obj = object->GetInventoryObj();
    disable = false;
    rotation = object->rotation;
    hide = object->hide;
    type = object->kind;
    hide_type = object->hide_type;
    receiver_mutex = object->receiver_mutex;
    combi_mutex = object->combi_mutex;
    hide_mutex_secret = object->hide_mutex_secret;
    hide_object_mutex = object->hide_object_mutex;
    time_secret_last = object->time_secret_last;
    bonus_score = object->bonus_score;
    manual_render = object->manual_render;
    click_type = object->click_type;
    sub_object = object->sub_object;
    loop = object->loop;
    layer = object->layer;
    current_state = object->stateIndex;
}
