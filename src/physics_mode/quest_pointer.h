// The quest pointer: the tool-tip that walks the player through a level's lesson (take the
// instrument from the list, put it on the spot, use one of its ring actions). The level
// editor steps it every frame and tells it about every action it performs.
#pragma once

#include <set>

struct b2Body;
struct TLevelQuest;

enum QuestStep { kQuestNone = 0, kQuestStart = 1, kQuestTake = 2, kQuestPlace = 3, kQuestUse = 4, kQuestFinish = 5 };

// A lesson whose take text is set but whose instrument already stands in the level is skipped.
void StartQuest(const TLevelQuest& quest);
// Whether a movable body of the quest's type is in the main world; targets, when given, gets
// every such body.
[[nodiscard]] bool FindQuestTargets(std::set<b2Body*>* targets);
// One step of the lesson; the editor calls it only while the pointer control exists.
void StepQuest();
// The use step ends when the editor performs the quest's action.
void OnEditorAction(int code);
// The editor's own tool-tips stay off while a lesson runs.
[[nodiscard]] bool QuestRunning();
