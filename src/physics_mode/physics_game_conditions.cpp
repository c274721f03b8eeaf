// The physics controller's conditions: built from the world's goal and the bodies' events
// when a level starts, judged every frame of a run.
#include <optional>
#include <vector>

#include "physics/dynamics/body.h"
#include "physics/dynamics/world.h"
#include "physics/globals.h"
#include "physics_mode/entity.h"
#include "physics_mode/globals.h"
#include "physics_mode/object_library.h"
#include "physics_mode/physics_game.h"

namespace {

// What one rule says: success to write (none: left as it is) and whether that settles it.
struct Verdict {
    std::optional<uint8_t> success;
    bool decided = false;
};

constexpr Verdict kWon{1, true};
constexpr Verdict kLost{0, true};
constexpr Verdict kOpen{std::nullopt, false};

// The record's body while it is still in the main world.
b2Body* Present(b2Body* body) {
    return body != nullptr ? FindBodyInWorld(body, false) : nullptr;
}

bool Within(const b2Vec2& position, const b2Vec2& centre, float radius) {
    return (position - centre).Length() <= radius;
}

bool HasTargetEvent(const b2Body* body) {
    const CBodyEntity* entity = GetBodyEntity(body);
    if (entity == nullptr) {
        return false;
    }
    for (const TBodyEvent& event : entity->bodyEvents) {
        if (event.type == CPhysicsGame::kTarget) {
            return true;
        }
    }
    return false;
}

// Whether every body with a target event, but the one excluded, stands within the circle.
bool TargetsWithin(const b2Vec2& centre, float radius, const b2Body* excluded) {
    for (b2Body* body = g_physicsManager.mainWorld->m_bodyList; body != nullptr; body = body->m_next) {
        if (body != excluded && HasTargetEvent(body) && !Within(body->m_position, centre, radius)) {
            return false;
        }
    }
    return true;
}

Verdict Reach(const TConditionRecord& record) {
    const b2Body* body = Present(record.body);
    if (body == nullptr) {
        return kLost;
    }
    const b2Vec2 point = body->m_position + b2Mul(body->m_R, b2Vec2{record.dx, record.dy});
    if (record.partnerName.empty()) {
        return TargetsWithin(point, record.radius, body) ? kWon : kOpen;
    }
    const b2Body* partner = FindBodyByName(record.partnerName.c_str());
    if (partner == nullptr) {
        return kLost;
    }
    return Within(partner->m_position, point, record.radius) ? kWon : kOpen;
}

Verdict WorldGoal(const TConditionEntry& entry) {
    const b2Vec2 centre{entry.x, entry.y};
    if (entry.body == nullptr) {
        return TargetsWithin(centre, entry.radius, nullptr) ? kWon : kOpen;
    }
    const b2Body* goal = Present(entry.body);
    if (goal == nullptr) {
        return kLost;
    }
    return Within(goal->m_position, centre, entry.radius) ? kWon : kOpen;
}

Verdict Destroyed(const TConditionRecord& record) {
    const b2Body* body = Present(record.body);
    const bool counted = body == nullptr || body->m_typeName == "explode_template";
    return counted ? kWon : Verdict{0, false};
}

Verdict Switched(const TConditionRecord& record, bool wantedOn) {
    const b2Body* body = Present(record.body);
    if (body == nullptr) {
        return kLost;
    }
    return body->m_enable == wantedOn ? kWon : kOpen;
}

Verdict Survived(const TConditionRecord& record) {
    return Present(record.body) != nullptr ? Verdict{1, false} : kLost;
}

Verdict JudgeRecord(int key, const TConditionRecord& record) {
    switch (key) {
        case CPhysicsGame::kReach: return Reach(record);
        case CPhysicsGame::kDestroy: return Destroyed(record);
        case CPhysicsGame::kEnable: return Switched(record, true);
        case CPhysicsGame::kDisable: return Switched(record, false);
        case CPhysicsGame::kSurvive: return Survived(record);
        default: return kOpen;
    }
}

// A key holds when every record does: a lost record loses it, an open one keeps it open.
Verdict JudgeKey(int key, const TConditionEntry& entry) {
    if (key == CPhysicsGame::kWorldGoal) {
        return WorldGoal(entry);
    }
    std::optional<Verdict> open;
    for (const TConditionRecord& record : entry.records) {
        const Verdict verdict = JudgeRecord(key, record);
        if (verdict.decided && verdict.success == uint8_t{0}) {
            return verdict;
        }
        if (!verdict.decided && !open) {
            open = verdict;
        }
    }
    return open.value_or(kWon);
}

}  // namespace

void CPhysicsGame::BuildConditions() {
    conditions.clear();
    arrowPoints.clear();
    const b2World* world = g_physicsManager.mainWorld;
    if (world == nullptr) {
        return;
    }
    if (world->m_finalRadius > 0.0f) {
        conditions[kWorldGoal] = {world->m_finalX, world->m_finalY, world->m_finalRadius,
                                  FindBodyByName(world->m_initiatorName.c_str()), {}};
        arrowPoints.push_back({nullptr, world->m_finalX, world->m_finalY});
    }
    for (b2Body* body = world->m_bodyList; body != nullptr; body = body->m_next) {
        AddBodyEvents(body);
    }
}

// The library's display bodies are left out: one whose template carries an event would be a
// condition of every level, standing at its home outside the level where no run reaches it
// (the level never won), with a help arrow pointing there.
void CPhysicsGame::AddBodyEvents(b2Body* body) {
    const CBodyEntity* entity = GetBodyEntity(body);
    if (entity == nullptr || entity->bodyEvents.empty() || body->m_prototype) {
        return;
    }
    const CBodyTemplate* bodyTemplate =
        g_physObjectLibrary != nullptr ? g_physObjectLibrary->FindTemplate(body->m_typeName) : nullptr;
    arrowPoints.push_back({body, 0.0f, bodyTemplate != nullptr ? bodyTemplate->desc.entity.setting_radius : 0.0f});
    for (const TBodyEvent& event : entity->bodyEvents) {
        conditions[event.type].records.push_back(
            {event.type, event.dx, event.dy, event.radius, event.iniciator_name, body});
    }
}

// Keys later in this order override what the earlier ones said. With no condition at all a
// run is decided at once, and lost.
bool CPhysicsGame::CheckConditions(uint8_t* result) const {
    if (g_physicsManager.paused || g_physicsManager.mainWorld == nullptr) {
        return false;
    }
    bool decided = true;
    for (const int key : {kReach, kWorldGoal, kDestroy, kEnable, kDisable, kSurvive}) {
        const auto entry = conditions.find(key);
        if (entry == conditions.end()) {
            continue;
        }
        const Verdict verdict = JudgeKey(key, entry->second);
        if (verdict.success) {
            *result = *verdict.success;
        }
        decided = verdict.decided;
    }
    return decided;
}
