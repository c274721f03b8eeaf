// The physics puzzle mode's filler, standing in with a small fixed scene.
#include "data/records/physics_desc.h"

void TB2Scene::FillFromWorld() {
    static const int ground = 0;
    static const int wheel = 0;
    TWorldDesc world;
    world.allow_sleep = true;
    world.gravity = {0.0f, -10.0f};
    world.id_generic_gnd = ids.IdOf(&ground);
    TBodyDesc body;
    body.id = ids.IdOf(&wheel);
    body.name = "wheel";
    world.Bodies.push_back(body);
    Physics.Worlds.push_back(world);
    Instruments.push_back({"wheel", 2});
}
