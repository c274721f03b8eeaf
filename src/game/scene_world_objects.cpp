// Turning a scene description into world objects of a game and back.
#include "data/records/scene_desc.h"
#include "data/records/world_object_desc.h"
#include "game/world_object.h"

// The world objects and their manager are not built yet: creating makes nothing and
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
    hide = object->hidden;
    type = object->kind;
    hide_type = object->hideType;
    receiver_mutex = object->receiverMutex;
    combi_mutex = object->combiMutex;
    hide_mutex_secret = object->hideMutexSecret;
    hide_object_mutex = object->hideObjectMutex;
    time_secret_last = object->secretTime;
    bonus_score = object->bonusScore;
    manual_render = object->manualRender;
    click_type = object->clickType;
    sub_object = object->subObject;
    loop = object->loop;
    layer = object->layerOrder[0];
    current_state = object->currentState;
}
