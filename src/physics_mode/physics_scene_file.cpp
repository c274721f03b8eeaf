#include "physics_mode/physics_scene_file.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "data/binding/document_loader.h"
#include "data/records/physics_desc.h"
#include "physics/common/settings.h"
#include "physics/dynamics/body.h"
#include "physics/dynamics/world.h"
#include "physics/globals.h"
#include "physics/joints/distance_joint.h"
#include "physics/joints/prismatic_joint.h"
#include "physics/joints/revolute_joint.h"
#include "physics/physics_manager.h"
#include "physics_mode/ability.h"
#include "physics_mode/body_template.h"
#include "physics_mode/body_tree.h"
#include "physics_mode/entity.h"
#include "physics_mode/globals.h"
#include "physics_mode/object_library.h"

namespace {

constexpr const char* kSceneRoot = "Scene";

// The description's switches on a body the template made at its place and angle; the
// template's own name, events and reach stay where the description gives none. The saved
// state (a reversed fan's direction) wins over the template's first one.
void PlaceTemplateBody(const TBodyDesc& desc, b2Body* body) {
    if (desc.rot != 0.0f) {
        body->WakeUp();
        RefreshStaticBodyCollision(body);
    }
    if (!desc.name.empty()) {
        body->m_name = desc.name;
    }
    body->m_bodyStatic = desc.body_static;
    body->m_mirror = desc.mirror;
    SetEnableTree(body, desc.enable);
    CBodyEntity* entity = GetBodyEntity(body);
    if (entity == nullptr) {
        return;
    }
    if (!desc.entity.body_events.empty()) {
        entity->bodyEvents = desc.entity.body_events;
    }
    if (desc.entity.setting_radius != 0.0f) {
        entity->settingRadius = desc.entity.setting_radius;
    }
    if (desc.entity.used_render_blocks != -1) {
        entity->currentState = desc.entity.used_render_blocks;
    }
}

// A body of no template shows the looks its own description names; the entity's Init, run
// when the description is applied, finds their sprites.
b2Body* CreateDescribedBody(const TBodyDesc& desc) {
    CBodyTemplate scratch;
    desc.ToBodyDef(&scratch.bodyDef, scratch.circles.data(), scratch.polygons.data());
    b2Body* body = CreateBodyWithEntity(&scratch.bodyDef, false);
    if (body == nullptr) {
        return nullptr;
    }
    if (CBodyEntity* entity = GetBodyEntity(body)) {
        desc.entity.ApplyLooksToEntity(*entity);
    }
    desc.ApplyToBody(*body);
    return body;
}

// The body made for the saved id; none for 0 or an id no made body has.
b2Body* MadeBody(uint32_t savedId, const std::vector<b2Body*>& made) {
    const auto found = std::find_if(made.begin(), made.end(), [savedId](const b2Body* body) {
        return savedId != 0 && body->m_saveId == static_cast<int32_t>(savedId);
    });
    return found != made.end() ? *found : nullptr;
}

// A child the parent's template made: the next one of the description's type. None when the
// template makes no child of that type.
b2Body* TemplateChild(const TBodyDesc& desc, const b2Body& parent, const std::vector<b2Body*>& made) {
    for (b2Body* child : parent.m_children) {
        if (child->m_typeName == desc.type_name && std::find(made.begin(), made.end(), child) == made.end()) {
            return child;
        }
    }
    return nullptr;
}

bool MakesChildOfType(const b2Body& parent, const std::string& type) {
    return std::any_of(parent.m_children.begin(), parent.m_children.end(),
                       [&type](const b2Body* child) { return child->m_typeName == type; });
}

b2Body* CreateOwnBody(const TBodyDesc& desc) {
    const bool fromTemplate = g_physObjectLibrary != nullptr && g_physObjectLibrary->FindTemplate(desc.type_name);
    if (!fromTemplate) {
        return CreateDescribedBody(desc);
    }
    b2Body* body = g_physObjectLibrary->CreateBodyByName(desc.type_name.c_str(), desc.pos.x, desc.pos.y, true,
                                                         false, desc.rot);
    if (body != nullptr) {
        PlaceTemplateBody(desc, body);
    }
    return body;
}

// A body with a parent either came with the parent's template, or was made on its own and
// hangs on the parent (a chain's link on the one before it): that one is made again and hung
// on the parent's new body. A body whose parent the scene does not make is left out: a dump
// writes a display body's deeper child without the display body.
b2Body* CreateSceneBody(const TBodyDesc& desc, const std::vector<b2Body*>& made) {
    if (desc.save_parrent_id == XmlId{0}) {
        return CreateOwnBody(desc);
    }
    b2Body* parent = MadeBody(static_cast<uint32_t>(desc.save_parrent_id), made);
    if (parent == nullptr) {
        return nullptr;
    }
    if (MakesChildOfType(*parent, desc.type_name)) {
        return TemplateChild(desc, *parent, made);
    }
    b2Body* body = CreateOwnBody(desc);
    if (body != nullptr) {
        body->m_parent = parent;
    }
    return body;
}

int JointsBetween(const b2Body* a, const b2Body* b) {
    int count = 0;
    for (const b2JointNode* node = a->m_jointList; node != nullptr; node = node->next) {
        count += node->other == b ? 1 : 0;
    }
    return count;
}

// The world's own ground stands for the dump's; the other ids name made bodies.
b2Body* JointBody(XmlBodyId id, const TWorldDesc& world, const std::vector<b2Body*>& made) {
    const auto number = static_cast<uint32_t>(id);
    if (number != 0 && number == static_cast<uint32_t>(world.id_generic_gnd)) {
        return g_physicsManager.groundBody;
    }
    return MadeBody(number, made);
}

void MakeJoint(const TJointDesc& desc, b2Body* body1, b2Body* body2) {
    b2RevoluteJointDef revolute;
    b2DistanceJointDef distance;
    b2PrismaticJointDef prismatic;
    const b2JointDef* def = desc.ToJointDef(&revolute, &distance, &prismatic, body1, body2);
    if (b2Joint* joint = def != nullptr ? CreateJointWithEntity(def) : nullptr) {
        desc.ApplyToJoint(*joint);
    }
}

// The joints of the templates' trees came with the bodies; the scene's joints beyond those
// between the same two bodies (a chain's, link to link and its ends to what holds them) are
// made from their descriptions. A joint of a body the scene does not make, or of a body to
// itself, is left out.
void JoinSceneBodies(const TWorldDesc& world, const std::vector<b2Body*>& made) {
    std::map<std::pair<const b2Body*, const b2Body*>, int> madeAlready;
    for (const TJointDesc& desc : world.Joints) {
        b2Body* body1 = JointBody(desc.id_body1, world, made);
        b2Body* body2 = JointBody(desc.id_body2, world, made);
        if (body1 == nullptr || body2 == nullptr || body1 == body2) {
            continue;
        }
        const auto pair = std::minmax<const b2Body*>(body1, body2);
        int& templateMade = madeAlready.try_emplace(pair, JointsBetween(body1, body2)).first->second;
        if (templateMade > 0) {
            --templateMade;
        } else {
            MakeJoint(desc, body1, body2);
        }
    }
}

// Every made body keeps the ids it was saved under; its linker is the body saved under its
// linker id, and its link abilities take that partner (a cable plugged before Go stays
// plugged when the placement is reloaded). A body named as its own linker, which no link
// made in play gives, stays unlinked.
void Relink(const std::vector<b2Body*>& made) {
    for (b2Body* body : made) {
        body->m_linker = nullptr;
        if (body->m_saveLinkerId == 0) {
            continue;
        }
        for (b2Body* other : made) {
            if (other != body && other->m_saveId == body->m_saveLinkerId) {
                body->m_linker = other;
            }
        }
    }
    for (b2Body* body : made) {
        if (CBodyEntity* entity = GetBodyEntity(body)) {
            for (const auto& ability : entity->abilities) {
                if (auto* link = dynamic_cast<CLinkAbility*>(ability.get())) {
                    link->TakeSavedPartner();
                }
            }
        }
    }
}

void SetWorldGoal(const TWorldDesc& desc) {
    b2World* world = g_physicsManager.mainWorld;
    world->m_finalX = desc.final_gl_x;
    world->m_finalY = desc.final_gl_y;
    world->m_finalRadius = desc.final_radius;
    world->m_initiatorName = desc.initiator_name;
}

// The scene's list is the whole stock: an instrument it leaves out has none.
void SetStock(const std::vector<TInstrumentDef2>& instruments) {
    if (g_physObjectLibrary == nullptr) {
        return;
    }
    for (const auto& [name, bodyTemplate] : g_physObjectLibrary->templates) {
        bodyTemplate->instrumentCount = 0;
    }
    for (const TInstrumentDef2& instrument : instruments) {
        if (CBodyTemplate* bodyTemplate = g_physObjectLibrary->FindTemplate(instrument.Name)) {
            bodyTemplate->instrumentCount = instrument.Count;
        } else {
            b2Log("the scene's instrument %s has no template", instrument.Name.c_str());
        }
    }
}

}  // namespace

void BuildPhysicsScene(const TB2Scene& scene) {
    if (g_physicsManager.mainWorld == nullptr) {
        b2Log("no physics world to build the scene in");
        return;
    }
    SetStock(scene.Instruments);
    if (scene.Physics.Worlds.empty()) {
        return;
    }
    const TWorldDesc& world = scene.Physics.Worlds.front();
    SetWorldGoal(world);
    std::vector<b2Body*> made;
    for (const TBodyDesc& desc : world.Bodies) {
        // The world has its own ground already.
        if (desc.save_id != XmlId{0} && desc.save_id == world.id_generic_gnd) {
            continue;
        }
        if (b2Body* body = CreateSceneBody(desc, made)) {
            body->m_saveId = static_cast<int32_t>(desc.save_id);
            body->m_saveLinkerId = static_cast<int32_t>(desc.save_linker_body_id);
            made.push_back(body);
        }
    }
    Relink(made);
    JoinSceneBodies(world, made);
}

bool LoadPhysicsSceneFile(const char* path) {
    TB2Scene scene;
    if (!LoadXmlWithPackFallback(path, kSceneRoot, &scene)) {
        return false;
    }
    BuildPhysicsScene(scene);
    return true;
}

bool SavePhysicsSceneFile(const std::string& path) {
    TB2Scene scene;
    scene.FillFromWorld();
    return SaveXmlFile(path.c_str(), kSceneRoot, scene);
}
