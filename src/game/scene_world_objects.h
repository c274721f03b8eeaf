// Turning a scene description into world objects of a game and back. The records only
// describe scenes; the game's world objects are made and read here, above them.
#pragma once

#include "data/records/scene_desc.h"

class CBaseGame;
class CWorldObject;

// Makes the world objects of every field for the game (none: objects of no game); the
// fields' indices are raised past the fields there already are.
void CreateWorldObjects(THOScene& scene, CBaseGame* game);

// Appends one field per area of the game (none: areas of no game) with its objects.
void CaptureWorldObjects(THOScene& scene, CBaseGame* game);

// The object's values as a scene file keeps them (the record is left alone without an object).
void FromWorldObject(THOObject& record, const CWorldObject* object);
