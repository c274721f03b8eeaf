// Turning a scene description into world objects of a game and back.
#include "data/records/scene_desc.h"
#include "data/records/world_object_desc.h"
#include "game/world_object.h"

// The world-object manager's fields are not built yet: creating makes nothing and
// capturing finds no field, so a saved scene has no fields until they exist.
void THOScene::CreateWorldObjects(CFindObject* /*game*/) {}

void THOScene::CaptureWorldObjects(CFindObject* /*game*/) {}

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
