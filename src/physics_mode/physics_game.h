// The physics puzzle controller: one level of a group at a time. The player places
// instruments while the world stands paused, "ButtonGo" runs it, the level's conditions are
// judged every frame, a won attempt counts its points and ends with the level-end dialog,
// a failed or stopped one is replayed backwards from its recording and restarts from the
// placement saved at Go.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "physics/physics_renderer.h"
#include "physics_mode/level_scoring.h"
#include "services/media/animation_manager.h"

class CBaseGui;
class CLevelEditor;
class CPhysicsLevel;
class hgeResourceManager;
class hgeSprite;
struct b2Body;

// One event of a body that the level's conditions read (the kind is the event's type).
struct TConditionRecord {
    int kind = 0;
    float dx = 0.0f;
    float dy = 0.0f;
    float radius = 0.0f;
    std::string partnerName;
    b2Body* body = nullptr;  // the body carrying the event
};

struct TConditionEntry {
    float x = 0.0f;  // the world goal's centre and radius (key -1)
    float y = 0.0f;
    float radius = 0.0f;
    b2Body* body = nullptr;  // the body the world goal names
    std::vector<TConditionRecord> records;
};

// Where a help arrow points: at (x, y), relative to the body when there is one.
struct THelpArrow {
    b2Body* body = nullptr;
    float x = 0.0f;
    float y = 0.0f;
};

// One body of a recorded frame of the run, with what it and its abilities drew.
struct TObjectSnapshot {
    std::string templateName;
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;
    uint8_t hidden = 0;
    uint8_t enable = 1;
    int currentState = -1;
    int materialId = -1;  // -1: the body had no entity
    hgeSprite* sprite = nullptr;
    uint8_t spritesResolved = 0;            // a blast's fragment has its sprite, its template none
    uint32_t colour = 0xFFFFFFFF;           // a teleport fades its bodies out through the alpha
    float sink = 0.0f;                      // a burning fuse shortens the sprite from the top
    std::vector<TObjectSnapshot> partners;  // the bodies at the other end of its joints
    std::vector<PhysicsParticleRecord> particles;
    std::vector<DrawRecord> animations;
    std::vector<PhysicsSpriteRecord> sprites;
};

class CPhysicsGame {
public:
    enum Phase { kPlay = 0, kRewind = 1, kFinish = 2, kCountScore = 3 };
    // Condition keys: the events' types, and the world goal.
    enum ConditionKey { kWorldGoal = -1, kTarget = 0, kReach = 1, kDestroy = 2, kEnable = 3, kSurvive = 4, kDisable = 5 };
    static constexpr const char* kSavedPlacementFile = "game.xml";
    static constexpr float kArrowTime = 3.0f;
    static constexpr float kEndDelay = 0.5f;
    static constexpr float kRewindSpeed = 400.0f;
    static constexpr float kScoreSpeed = 30000.0f;
    static constexpr int kRecordEvery = 3;

    void SetResources(hgeResourceManager* sceneResources) { resources = sceneResources; }
    // The help dialog's prompt and the HUD buttons' handlers.
    void BindHelp();
    // The HUD texts and the level-end dialog; starts the first (or chosen) level.
    void BindHud();
    void StartLevel(CPhysicsLevel* level, bool showHelp, bool fromSavedState, bool useChosen);
    void UnloadLevel();
    // The clock (unless relaxed), then Update; every frame of the scene.
    void UpdateTimeText(float dt);
    void Update(float dt);
    // Decided (true) once the conditions settle the attempt; success tells how.
    [[nodiscard]] bool CheckConditions(uint8_t* success) const;
    void EndLevel();
    // The level-end dialog closed: next (OK) goes on, otherwise the attempt is replayed.
    void OnLevelEndClosed(bool next);
    void Render();
    void OnSceneRelease();
    // The progress map at the current level's chapter; with force also between chapters.
    void UpdateGlobalMap(bool force);
    // The placement as "game.xml" of the user-data folder; false, logged, when not written.
    [[nodiscard]] bool SaveGameState() const;
    [[nodiscard]] static std::string SavedPlacementPath();

    void EnableComponentList(bool on);
    void ShowHelpTexts(int mode);
    void OpenHelp(bool promptOn, bool show);
    void ClosePrompt();

    void Go();
    void Stop();
    void Refresh();
    void Pause();
    void Resume();

    int arrowDirection = 1;
    float arrowOffset = 0.0f;
    uint8_t running = 0;
    CBaseGui* timeControl = nullptr;
    CBaseGui* scoreControl = nullptr;
    CBaseGui* levelControl = nullptr;
    uint8_t success = 0;
    float endDelay = 0.0f;
    float arrowTime = 0.0f;
    hgeSprite* arrowSprite = nullptr;
    int phase = kPlay;
    CLevelEditor* editor = nullptr;  // its editing switch stops the controller ending levels
    float rewindPosition = -1.0f;
    int rewindIndex = -1;
    std::vector<std::vector<TObjectSnapshot>> objectRecording;
    std::vector<std::vector<PhysicsSpriteRecord>> spriteRecording;
    std::vector<std::vector<DrawRecord>> animationRecording;
    std::vector<std::vector<PhysicsParticleRecord>> particleRecording;
    int frameCounter = 0;
    bool rendererFrameDue = false;  // this frame's update moved the counter to its last frame
    std::map<int, TConditionEntry> conditions;
    std::vector<THelpArrow> arrowPoints;
    hgeResourceManager* resources = nullptr;
    CInstrumentInventory inventory;
    float displayedScore = 0.0f;
    CPhysicsLevel* lastLevel = nullptr;
    // Whether the placement of the last Go was written: a restart reloads it only then, and
    // the level's own scene otherwise.
    bool placementSaved = false;

private:
    [[nodiscard]] bool Editing() const;
    [[nodiscard]] bool RelaxMode() const;
    void ClearRecordings();
    void StartRewind();
    void ShowGoButton(bool show);
    void SetTimeText();
    // The help dialog's texts and picture, the component list and the clock.
    void SetLevelTexts(const CPhysicsLevel& level, bool showHelp);
    void SetBackground(const CPhysicsLevel& level);
    void BuildConditions();
    void AddBodyEvents(b2Body* body);
    void PlayFrame();
    void RecordSnapshot();
    void RecordRendererFrame();
    void DrawArrows();
    void ReplayFrame() const;
    void DrawScore() const;

    static void OnClosePrompt(void* sender, void* game);
    static void OnHelp(void* sender, void* game);
    static void OnRefresh(void* sender, void* game);
    static void OnGo(void* sender, void* game);
    static void OnStop(void* sender, void* game);
    static void OnPause(void* sender, void* game);
    static void OnResume(void* sender, void* game);
    static void OnLevelEndOk(void* sender, void* game);
    static void OnLevelEndCancel(void* sender, void* game);
};
