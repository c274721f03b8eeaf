// The live physics world as the descriptions the data-binding framework writes.
#pragma once

struct b2World;
struct TWorldDesc;
class CPhysicsSaveIds;

// The world's settings and goal, its saveable bodies and the joints between two of them
// (both lists in reverse world order), and its ground bodies. The ids count within one dump.
void FillWorldDesc(TWorldDesc* desc, const b2World& world, CPhysicsSaveIds* ids);
