/*
 * Runs a level's lesson as a small state machine over globals. StartQuest copies the quest and
 * resets step, target and timer; after that each StepQuest call runs one step function, which
 * shows, moves or hides the tool-tip and decides whether g_questStep changes, so a new step first
 * acts on the next call. The usual path is start, take, place, use, finish, none, with place
 * falling back to take when the instrument disappears. FindQuestTargets supplies the matching
 * bodies, and OnEditorAction can end the use step before its time is up.
 */
#include "physics_mode/quest_pointer.h"

#include "gui/tool_tip.h"
#include "physics/dynamics/body.h"
#include "physics/dynamics/world.h"
#include "physics/globals.h"
#include "physics_mode/globals.h"
#include "services/camera.h"
#include "services/media/approach.h"

namespace {

constexpr float kTimerSpeed = 1.0f;  // the timed steps count seconds
constexpr float kPlaceSeconds = 5.0f;
constexpr float kUseSeconds = 15.0f;
constexpr float kFinishSeconds = 5.0f;
const hgeVector kListPosition(220.0f, 120.0f);
const hgeVector kNoTargetPosition(350.0f, 10.0f);
const hgeVector kFinishPosition(230.0f, 570.0f);

// True while the timer is still on its way to the target.
bool TimerMoving(float target) {
    // Asking also advances g_questTimer, so a step function calls this at most once per run; a
    // second call would shorten the step.
    return ApproachValueSnap(&g_questTimer, &target, kTimerSpeed);
}

void ShowPointerAt(const hgeVector& position) {
    g_questPointer->SetVisible(true);
    g_questPointer->SetEnabled(true);
    g_questPointer->MoveTo(position.x, position.y);
}

void HidePointer() {
    g_questPointer->SetVisible(false);
}

hgeVector ScreenPositionOf(const b2Vec2& world) {
    return WorldToScreen(hgeVector(world.x, world.y));
}

void BeginStep(int step) {
    g_questStep = step;
    g_questTimer = 0.0f;
}

void StepTake() {
    ShowPointerAt(kListPosition);
    if (g_currentQuest.take_text.empty() || FindQuestTargets(nullptr)) {
        HidePointer();
        // The timer needs no reset here: it is still 0 from StartQuest or BeginStep, as neither
        // the start nor the take step moves it.
        g_questStep = kQuestPlace;
    }
}

void StepPlace() {
    std::set<b2Body*> targets;
    const bool found = FindQuestTargets(&targets);
    bool inside = false;
    bool moving = true;
    // With a radius there is no time limit: moving stays true and the step waits for a body
    // strictly nearer than that (at radius 50 a distance of 50 is still outside). Otherwise the
    // timer ends the step after five seconds.
    if (g_currentQuest.radius > 0.0f) {
        for (b2Body* body : targets) {
            if ((body->m_position - g_currentQuest.point).Length() < g_currentQuest.radius) {
                inside = true;
                g_questTarget = body;
            }
        }
    } else {
        moving = TimerMoving(kPlaceSeconds);
    }
    if (!found && !g_currentQuest.take_text.empty()) {
        BeginStep(kQuestTake);
        g_questTarget = nullptr;
    } else if (!g_currentQuest.place_text.empty() && !inside && moving) {
        ShowPointerAt(ScreenPositionOf(g_currentQuest.point));
    } else {
        BeginStep(kQuestUse);
        HidePointer();
    }
}

void StepUse() {
    std::set<b2Body*> targets;
    const bool found = FindQuestTargets(&targets);
    // The remembered body may have left the world since the last step, so its pointer is looked up
    // before it is read. If it is gone, the first body of the set takes over.
    g_questTarget = FindBodyInWorld(g_questTarget, false);
    if (g_questTarget == nullptr && !targets.empty()) {
        g_questTarget = *targets.begin();
    }
    ShowPointerAt(g_questTarget != nullptr ? ScreenPositionOf(g_questTarget->m_position) : kNoTargetPosition);
    const bool moving = TimerMoving(kUseSeconds);
    if (!found || g_questTarget == nullptr || !moving) {
        BeginStep(kQuestFinish);
    }
}

void StepFinish() {
    const bool moving = TimerMoving(kFinishSeconds);
    g_questPointer->MoveTo(kFinishPosition.x, kFinishPosition.y);
    // Without a final text the lesson ends on the first call, whatever the timer says.
    if (!moving || g_currentQuest.final_text.empty()) {
        g_questStep = kQuestNone;
        HidePointer();
    }
}

}  // namespace

void StartQuest(const TLevelQuest& quest) {
    // The search below reads g_currentQuest, so the copy has to come first.
    g_currentQuest = quest;
    g_questStep = kQuestStart;
    g_questTarget = nullptr;
    g_questTimer = 0.0f;
    if (!quest.take_text.empty() && FindQuestTargets(nullptr)) {
        g_questStep = kQuestNone;
    }
}

// A level without a lesson names no type: the ground and the level's unnamed bodies are no
// instruments, or the pointer would stand on the ground for the use step's fifteen seconds.
bool FindQuestTargets(std::set<b2Body*>* targets) {
    const b2World* world = g_physicsManager.mainWorld;
    if (world == nullptr || g_currentQuest.type_name.empty()) {
        return false;
    }
    bool found = false;
    for (b2Body* body = world->m_bodyList; body != nullptr; body = body->m_next) {
        if (!body->m_bodyStatic && body->m_typeName == g_currentQuest.type_name) {
            found = true;
            if (targets != nullptr) {
                // Adds to the set without clearing it, so callers pass an empty one.
                targets->insert(body);
            }
        }
    }
    return found;
}

void StepQuest() {
    if (g_questPointer == nullptr) {
        return;
    }
    switch (g_questStep) {
        case kQuestStart:
            g_questPointer->SetTitle(L"");
            g_questStep = kQuestTake;
            break;
        case kQuestTake:
            StepTake();
            break;
        case kQuestPlace:
            StepPlace();
            break;
        case kQuestUse:
            StepUse();
            break;
        case kQuestFinish:
            StepFinish();
            break;
        default:
            break;
    }
}

void OnEditorAction(int code) {
    if (g_questStep == kQuestUse && code == g_currentQuest.action) {
        BeginStep(kQuestFinish);
    }
}

bool QuestRunning() {
    return g_questStep != kQuestNone;
}
