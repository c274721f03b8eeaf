// The achievements a game can award, looked up by name. Awarding adds the achievement's
// points to the score unless the current profile holds it already.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class hgeResourceManager;
class hgeSprite;

struct TAchievement {
    std::string name;
    hgeSprite* sprite = nullptr;  // the award dialog's picture; owned by the resources
    uint32_t wordA = 0;
    uint32_t wordB = 0;
    float x = 0.0f;
    float y = 0.0f;
    int32_t points = 0;
    std::wstring textA;  // the title of the achievements dialog's tool tip
    std::wstring textB;
    std::wstring description;
    uint32_t wordC = 0;
    float radius = 0.0f;  // the achievements dialog's pointing area around (x, y)
    std::string effectName;
    float effectX = 0.0f;
    float effectY = 0.0f;
};

class CAchievementList {
public:
    CAchievementList();
    ~CAchievementList();

    // The sample's declarations of the achievements.
    static constexpr const char* kDefaultFile = "Data/Scripts/Game/Achievements.xml";

    // Replaces the records and their resources by the file's (root "Achievements"). False,
    // with the list left as it was, when the file cannot be read; an icon the resources lack
    // is logged and the achievement kept without a picture.
    bool Load(const char* path);
    // The first record of exactly that name; null when none.
    [[nodiscard]] TAchievement* Find(const std::string& name);
    // Adds the record's points (not forced). False without a record or a current profile,
    // or when the profile has earned it already. The caller records the name.
    bool Award(const TAchievement* record);
    bool Unlock(const std::string& name);
    // At exit: the resources and every record.
    void Release();

    std::unique_ptr<hgeResourceManager> resources;
    std::vector<TAchievement> records;
};

// Built before start-up; released at shutdown.
extern CAchievementList g_achievementList;
