// Creating live bodies from the object library's templates: the body, its tree of child
// bodies and joints, their entities and abilities.
#include <algorithm>

#include "physics/common/settings.h"
#include "physics/dynamics/body.h"
#include "physics/globals.h"
#include "physics/joints/distance_joint.h"
#include "physics/joints/prismatic_joint.h"
#include "physics/joints/revolute_joint.h"
#include "physics_mode/beam_abilities.h"
#include "physics_mode/energy_abilities.h"
#include "physics_mode/entity.h"
#include "physics_mode/explosive_abilities.h"
#include "physics_mode/force_abilities.h"
#include "physics_mode/globals.h"
#include "physics_mode/mechanism_abilities.h"
#include "physics_mode/object_library.h"
#include "physics_mode/teleport_abilities.h"

namespace {

constexpr uint32_t kGroundId = 0;
// The value -1 takes once cast to uint32_t, so -1 and 0xFFFFFFFF compare equal.
constexpr uint32_t kNoBodyId = 0xFFFFFFFF;

// A joint's body by its id: a body of the tree first, then 0 for the ground; -1 and ids
// naming nothing give none.
b2Body* ResolveJointBody(XmlBodyId id, const std::vector<CBodyTreeEntry>& table) {
    const auto number = static_cast<uint32_t>(id);
    // With duplicate ids the earliest entry wins. The tree's root is entry 0, so if the root's own
    // id is 0, a joint naming 0 gets the root and not the ground.
    const auto found = std::find_if(table.begin(), table.end(),
                                    [number](const CBodyTreeEntry& entry) { return entry.id == number; });
    if (found != table.end()) {
        return found->body;
    }
    if (number == kGroundId) {
        return g_physicsManager.groundBody;
    }
    if (number != kNoBodyId) {
        b2Log("a joint names the body %08X, which is not in its tree", number);
    }
    return nullptr;
}

// A joint naming no body at either end joins nothing of the tree: it is a pattern that an
// ability joins bodies with later (the chain's links). Like any joint missing a body it ends
// the pass, but without a log line.
bool IsJointPattern(const TJointDesc& jointDesc) {
    return static_cast<uint32_t>(jointDesc.id_body1) == kNoBodyId &&
           static_cast<uint32_t>(jointDesc.id_body2) == kNoBodyId;
}

// Works through the joints in the description's order. Joints made before a stop stay and those
// listed after it are not tried, so the order of the list matters.
void CreateTreeJoints(const TBodyDesc& description, const std::vector<CBodyTreeEntry>& table) {
    for (const TJointDesc& jointDesc : description.joints) {
        if (IsJointPattern(jointDesc)) {
            return;
        }
        b2Body* body1 = ResolveJointBody(jointDesc.id_body1, table);
        b2Body* body2 = ResolveJointBody(jointDesc.id_body2, table);
        if (body1 == nullptr || body2 == nullptr) {
            b2Log("the joints of %s stop at one whose bodies are missing", description.type_name.c_str());
            return;
        }
        // One definition per joint type, kept on the stack so that def still points at live data
        // while the joint is created. A null def makes no joint but, unlike a missing body, does
        // not end the loop.
        b2RevoluteJointDef revolute;
        b2DistanceJointDef distance;
        b2PrismaticJointDef prismatic;
        const b2JointDef* def = jointDesc.ToJointDef(&revolute, &distance, &prismatic, body1, body2);
        b2Joint* joint = def != nullptr ? CreateJointWithEntity(def) : nullptr;
        if (CJointEntity* entity = GetJointEntity(joint)) {
            jointDesc.entity.ApplyToEntity(*entity);
        }
    }
}

// Makes one child, with the template of its type as storage: the body definition and description
// there are overwritten, so the next child of that type replaces them. The child's own children
// are left to CreateBodyTree. On failure it returns null and the parent is unchanged.
b2Body* CreateChildBody(b2Body* parent, TBodyDesc* childDesc, CBodyTemplate* childTemplate, bool secondary) {
    // Has to come before the body is created: the definition's shape slots point into the
    // template's circles and polygons, which are filled here.
    childDesc->ToBodyDef(&childTemplate->bodyDef, childTemplate->circles.data(), childTemplate->polygons.data());
    b2Body* child = CreateBodyWithEntity(&childTemplate->bodyDef, secondary);
    if (child == nullptr) {
        return nullptr;
    }
    childDesc->ApplyToBody(*child);
    if (CBodyEntity* entity = GetBodyEntity(child)) {
        if (const CBodyEntity* parentEntity = GetBodyEntity(parent)) {
            // Set after ApplyToBody, so the parent's priority prevails; handed down level by
            // level, it gives the whole tree the root's priority.
            entity->renderPriority = parentEntity->renderPriority;
        }
        // AttachAbilities reads the ability records from the template, not from childDesc, so the
        // copy must come first.
        childTemplate->desc = *childDesc;
        childTemplate->instrumentCount = 0;
        childTemplate->name = "AnyChield";
        // Init of the child's abilities runs here, before m_parent is set below and before the
        // child has children of its own; it cannot rely on either.
        AttachAbilities(child, childTemplate);
    }
    parent->m_children.push_back(child);
    child->m_typeName = childDesc->type_name;
    // TreeDepth climbs this link, so it must be set before CreateBodyTree goes down into the
    // child, or the depth limit would not hold.
    child->m_parent = parent;
    return child;
}

// Counts the m_parent links above the body: 0 for a root, 1 for its child, 2 for its grandchild.
int TreeDepth(const b2Body* body) {
    int depth = 0;
    for (const b2Body* above = body->m_parent; above != nullptr; above = above->m_parent) {
        ++depth;
    }
    return depth;
}

}  // namespace

// Builds the bodies below parent depth first, then the joints of this level, so a child's inner
// joints exist before those that tie it to its siblings. When ids is given, the children made here
// are also added to it, for the caller's joints.
void CreateBodyTree(b2Body* parent, TBodyDesc* description, CBodyTemplate* bodyTemplate,
                    std::vector<CBodyTreeEntry>* ids, bool secondary) {
    // The parent itself is the first entry, so the joints of its description can name it.
    std::vector<CBodyTreeEntry> table{{static_cast<uint32_t>(description->id), description, parent}};
    parent->m_children.clear();
    // A body at the limit stays in the world but gets neither children nor joints.
    if (TreeDepth(parent) >= PhysObjectLibrary::kMaxTreeDepth) {
        b2Log("the body tree of %s is deeper than %d; its deeper bodies are left out", parent->m_typeName.c_str(),
              PhysObjectLibrary::kMaxTreeDepth);
        return;
    }
    for (TBodyDesc& childDesc : description->bodies) {
        CBodyTemplate* childTemplate =
            g_physObjectLibrary != nullptr ? g_physObjectLibrary->FindTemplate(childDesc.type_name) : nullptr;
        if (childTemplate == nullptr) {
            b2Log("the child body %s has no template; it is left out", childDesc.type_name.c_str());
            // A child left out has no table entry, so a joint naming its id ends the joint pass.
            continue;
        }
        b2Body* child = CreateChildBody(parent, &childDesc, childTemplate, secondary);
        if (child == nullptr) {
            continue;
        }
        const CBodyTreeEntry entry{static_cast<uint32_t>(childDesc.id), &childDesc, child};
        table.push_back(entry);
        if (ids != nullptr) {
            ids->push_back(entry);
        }
        // Passing this table as ids adds the grandchildren to it. Joints here can therefore name
        // the parent, its children and its grandchildren; deeper bodies are entered only in the
        // tables further down.
        CreateBodyTree(child, &childDesc, bodyTemplate, &table, secondary);
    }
    CreateTreeJoints(*description, table);
}

// Turns a bare body into a full object: description, tree of children, place, then abilities.
// noAbilities holds back only the root's abilities; CreateChildBody attaches those of the children
// regardless.
b2Body* CreateFromTemplate(CBodyTemplate* bodyTemplate, float x, float y, b2Body* body, bool noAbilities,
                           bool secondary, float angle) {
    bodyTemplate->desc.ApplyToBody(*body);
    CreateBodyTree(body, &bodyTemplate->desc, bodyTemplate, nullptr, secondary);
    // The angle is added to the rotation the body already has: 0.5 with an angle of 0.25 gives
    // 0.75.
    body->SetCenterPosition({x, y}, body->m_rotation + angle);
    if (!noAbilities) {
        // Comes last, so that Init of the root's abilities finds the children made and the root in
        // its place.
        AttachAbilities(body, bodyTemplate);
    }
    return body;
}

b2Body* PhysObjectLibrary::CreateBodyByName(const char* name, float x, float y, bool saveable, bool secondary,
                                            float angle) {
    CBodyTemplate* bodyTemplate = name != nullptr ? FindTemplate(name) : nullptr;
    if (bodyTemplate == nullptr) {
        b2Log("no instrument template is named %s", name != nullptr ? name : "(none)");
        return nullptr;
    }
    b2Body* body = CreateBodyWithEntity(&bodyTemplate->bodyDef, secondary);
    if (body != nullptr) {
        // The argument secondary lands in noAbilities: a secondary body gets no abilities at its
        // root, while its children are created with secondary false.
        CreateFromTemplate(bodyTemplate, x, y, body, secondary, false, angle);
    }
    // Also reached with a null body when creation failed; SetTreeSaveable then does nothing.
    SetTreeSaveable(body, saveable);
    return body;
}

void SetTreeSaveable(b2Body* body, bool value) {
    if (body == nullptr) {
        return;
    }
    body->m_saveable = value;
    // Only bodies entered in m_children are reached. Chain links refer to one another through
    // m_parent alone, so the flag does not pass along a chain.
    for (b2Body* child : body->m_children) {
        SetTreeSaveable(child, value);
    }
}

// Gives a bare ability of the class for the kind; the caller fills in owner, numbers and
// parameters before Init. Null means the kind is out of range, which AttachAbilities logs and
// skips.
std::unique_ptr<CBaseAbility> CreateAbility(int kind) {
    if (kind < 0 || kind >= kAbilityKindCount) {
        return nullptr;
    }
    switch (kind) {
        case kMagnetAbility: return std::make_unique<CMagnetAbility>();
        case kLazerAbility: return std::make_unique<CLazerAbility>();
        case kMirrorAbility: return std::make_unique<CMirrorAbility>();
        case kChainAbility: return std::make_unique<CChainAbility>();
        case kGravitationAbility: return std::make_unique<CGravitationAbility>();
        case kDynamitAbility: return std::make_unique<CDynamitAbility>();
        case kPinionAbility: return std::make_unique<CPinionAbility>();
        case kMineAbility: return std::make_unique<CMineAbility>();
        case kConveyorAbility: return std::make_unique<CConveyerAbility>();
        case kFanAbility: return std::make_unique<CFanAbility>();
        case kTransformerAbility: return std::make_unique<CTransformerAbility>();
        case kSocketAbility: return std::make_unique<CSocketAbility>();
        case kEngineAbility: return std::make_unique<CEngineAbility>();
        case kInTeleportAbility: return std::make_unique<CInTeleportAbility>();
        case kOutTeleportAbility: return std::make_unique<COutTeleportAbility>();
        case kLeverAbility: return std::make_unique<CLeverAbility>();
        case kSwitcherAbility: return std::make_unique<CSwitcherAbility>();
        case kRocketAbility: return std::make_unique<CRocketAbility>();
        case kAntiGravAbility: return std::make_unique<CAntiGravAbility>();
        case kBlackHoleAbility: return std::make_unique<CBlackHoleAbility>();
        case kLazerTimerAbility: return std::make_unique<CLazerTimerAbility>();
        // The tags are plain base abilities.
        default: return std::make_unique<CBaseAbility>();
    }
}

// Replaces the entity's ability records but appends to its abilities, so a second call on the same
// body would leave the first set in place beside the new one.
void AttachAbilities(b2Body* body, CBodyTemplate* bodyTemplate) {
    CBodyEntity* entity = GetBodyEntity(body);
    if (entity == nullptr) {
        return;
    }
    entity->abilityDescs = bodyTemplate->desc.entity.abilities;
    // One more record, named after kind 0, follows those of the description, so the loop below
    // runs even for a body that lists none.
    entity->abilityDescs.emplace_back().name = g_abilityKindNames[0];
    for (const TAbility& desc : entity->abilityDescs) {
        const int kind = AbilityKindOf(desc.name);
        std::unique_ptr<CBaseAbility> ability = CreateAbility(kind);
        if (ability == nullptr) {
            b2Log("the ability %s of %s is of no kind; it is left out", desc.name.c_str(), body->m_typeName.c_str());
            continue;
        }
        ability->kind = kind;
        ability->owner = body;
        ability->SetRecordNumbers(desc.max_radius_effect, desc.DX, desc.DY);
        ability->params = {desc.param1, desc.param2, desc.param3, desc.param4, desc.param5,
                           desc.param6, desc.param7, desc.param8, desc.param9, desc.param10};
        ability->bodyTemplate = bodyTemplate;
        // Stored before Init runs, so Init can already find the ability on its entity. The plain
        // pointer stays good if the vector grows, since only the unique_ptr moves.
        CBaseAbility* attached = entity->abilities.emplace_back(std::move(ability)).get();
        // Init reads the parameters, so it follows all the assignments above. It must not add to
        // abilityDescs, which this loop is walking.
        attached->Init();
    }
}
