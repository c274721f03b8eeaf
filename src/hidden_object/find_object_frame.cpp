#include "hidden_object/find_object.h"

// Not built yet: the find game's set-up, frame and finds.
bool CFindObject::Init() {
    return CBaseGame::Init();
}

// Not built yet: the find game's set-up, frame and finds.
void CFindObject::Update(float dt) {
    CBaseGame::Update(dt);
}

// Not built yet: the find game's set-up, frame and finds.
void CFindObject::OnObjectFound(CWorldObject* /*object*/) {}
