#include "scenes/achievement_list.h"

CAchievementList g_achievementList;

void CAchievementList::Release() {}
