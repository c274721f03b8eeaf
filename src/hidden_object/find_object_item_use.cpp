// A held inventory item used on the find game's objects, and composite objects.
#include "hidden_object/find_object.h"

// Not built yet: a held item does nothing to the scene, and every click may be a find.
CFindObject::InventoryUse CFindObject::UseHeldItem(bool /*button*/) {
    return {};
}
