// The player's achievements.
#pragma once

class CAchievementList {
public:
    // Not built yet: there are no records to clear.
    void Release();
};

// Built before start-up; released at shutdown.
extern CAchievementList g_achievementList;
