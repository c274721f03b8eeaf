// A body entity that records each of its draws: its body and the renderer's tree flag then.
#pragma once

#include <utility>
#include <vector>

#include "physics/globals.h"
#include "physics/physics_renderer.h"
#include "physics_mode/entity.h"

using Draws = std::vector<std::pair<b2Body*, int>>;

class RecordingEntity : public CBodyEntity {
public:
    RecordingEntity(b2Body* owner, Draws* draws) : CBodyEntity(owner), draws_(draws) {}
    void Draw() override { draws_->emplace_back(owner, g_physicsRenderer.treeFlag); }

private:
    Draws* draws_;
};
