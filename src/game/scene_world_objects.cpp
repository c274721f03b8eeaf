// Turning a scene description into world objects of a game and back.
#include "data/records/scene_desc.h"

// The world objects and their manager are not built yet: creating makes nothing and
// capturing finds no field, so a saved scene has no fields until they exist.
void THOScene::CreateWorldObjects(CFindObject* /*game*/) {}

void THOScene::CaptureWorldObjects(CFindObject* /*game*/) {}
