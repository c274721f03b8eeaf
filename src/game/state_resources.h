// What a state record of an object description holds at run time for its objects: the
// made emitters, movies, clips and light flash, freed here.
#pragma once

struct THidingObjectDesc;
struct TStateHidingObjDesc;

// Emitters back to -1, movies and clips destroyed, the light flash removed.
void ReleaseStateResources(TStateHidingObjDesc* state);
// The states' resources and masks, then the description itself; null is ignored.
void DeleteDescription(THidingObjectDesc* desc);
// A random float in [min, max] from the engine; min without an engine.
[[nodiscard]] float RandomBetween(float min, float max);
