#include "data/records/physics_desc.h"

// The physics puzzle mode is not built yet: there is no live world to capture, so the
// saved scene keeps its initial values.
void TB2Scene::FillFromWorld() {}
