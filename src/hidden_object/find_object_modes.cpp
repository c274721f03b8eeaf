// What the modes of the objects' states do in the find game.
#include "hidden_object/find_object.h"

// Not built yet: no mode acts on a click.
CFindObject::ClickOutcome CFindObject::RunModeAction(CWorldObject* /*object*/) {
    return {};
}

// Not built yet: a state is left without effects.
void CFindObject::ApplyStateEffects(CWorldObject* /*object*/) {}

// Not built yet: nothing is carried.
void CFindObject::DropDraggedObject() {}

// Not built yet: timed states wait for ever.
void CFindObject::UpdateWaitTimeObjects(float /*dt*/) {}

// Not built yet: no object shows the hover arrow.
bool CFindObject::HasCursorHint(CWorldObject* /*object*/) {
    return false;
}
