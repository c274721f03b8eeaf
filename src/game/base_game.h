// The base of every game the player plays: the find game and its variants and, through
// them, every mini-game. It keeps what all games share (the owning record and its game
// parameters, time, the found counts and the search list, prompts and achievements, the
// HUD bindings, the picture in the sub-game window, the flights to the inventory) and its
// virtual operations are how the hidden-object controller drives whichever game is current.
// Files: base_game.cpp (life, time, update), search_list.cpp and object_bookkeeping.cpp
// (the search list and the lookups on objects), prompts.cpp and achievements.cpp (the two
// rule languages), game_drawing.cpp (background, canvas, HUD tests), search_list_box.cpp (the
// HUD's list box), flight.cpp (the flights to the inventory), progress_use.cpp (the profile).
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/vector.h"
#include "data/records/location_desc.h"
#include "game/flight.h"
#include "game/game_capture.h"
#include "game/picture_scale.h"

class CBaseGui;
class CBaseListBox;
class CInventory;
class CWorldObject;
class hgeSprite;
struct TGame;
struct TGlobalObject;
struct THidingObjectDesc;
struct TLocationState;
struct TSubGameBlock;
struct TSubGameDesc;

// One line of a search list: an object type and how many of it.
struct SearchEntry {
    std::string type;
    int quantity = 0;

    bool operator==(const SearchEntry&) const = default;
};

// The names of the prompt triggers and achievement kinds; a name's index is its number.
extern const std::vector<std::string> PromptTriggerNames;
extern const std::vector<std::string> AchievementNames;

// The object's description fits the emotion value of the current location's inventory.
[[nodiscard]] bool IsObjectForCurrentRank(const CWorldObject* object);

class CBaseGame {
public:
    CBaseGame() = default;
    CBaseGame(const CBaseGame&) = delete;
    CBaseGame& operator=(const CBaseGame&) = delete;

    // The virtual operations, in their fixed order.
    virtual ~CBaseGame();
    virtual bool Init();
    [[nodiscard]] virtual bool BackgroundOnTop() { return false; }
    virtual bool Reinit() { return true; }
    virtual void Update(float dt);
    virtual void UpdateEffects(float dt);
    virtual void SetAlpha(float value) { m_alpha = value; }
    virtual void UpdateMiniWindow(float /*dt*/) {}
    virtual void RenderBackground();
    virtual void RenderUnderlay() {}
    virtual void RenderMain() {}
    virtual void RenderObjects() {}
    virtual void RenderCanvas();
    [[nodiscard]] virtual bool IsCompleted() = 0;
    [[nodiscard]] virtual bool CanFinish() { return true; }
    [[nodiscard]] virtual bool IsJustCompleted() = 0;
    [[nodiscard]] virtual bool IsInputLocked() = 0;
    virtual bool LoadSceneFromGame(TGame* record) = 0;
    virtual bool LoadInsideScene() { return false; }
    [[nodiscard]] virtual bool IsShiftMode() { return false; }
    [[nodiscard]] virtual bool HasPendingAction() { return false; }
    virtual bool RenderHintTarget() { return false; }
    virtual void RenderTranslateArrow();
    [[nodiscard]] virtual bool HasSearchObjects() { return false; }
    virtual void ResetToStart() {}
    virtual void ForgetSound(const std::string& /*name*/) {}
    virtual void StopSounds() {}
    [[nodiscard]] virtual bool ListsAllObjects() { return true; }
    [[nodiscard]] virtual bool IsFindBatchComplete();
    virtual void SetTranslateArrow(bool hide);
    virtual bool GetRequiredCount(const THidingObjectDesc* /*object*/, int* /*count*/) { return false; }
    virtual void UpdateMatchPanel() {}
    virtual bool GetIcon(hgeSprite** /*sprite*/, hgeVector* /*position*/) { return false; }
    [[nodiscard]] virtual bool IsCompletedOnFrame() { return false; }
    virtual bool LoadTopScene() { return false; }
    virtual void OnRestartSplash() {}
    virtual void CheckSolution() {}
    virtual void SyncRings() {}
    virtual void RotateField(bool /*left*/) {}
    [[nodiscard]] virtual int GetRemainingTime();
    virtual void SetRemainingTime(int /*seconds*/) {}
    virtual bool StoreState(TLocationState* record) = 0;
    virtual bool StoreStateChecked(TLocationState* /*record*/) { return false; }
    virtual bool StoreSceneState(TLocationState* /*record*/) { return true; }
    virtual bool Activate(TLocationState* record, bool flag) = 0;
    virtual bool ActivateFrame(TLocationState* /*record*/, bool /*flag*/) { return false; }
    [[nodiscard]] virtual bool HasSearchList() { return false; }
    // The topmost world object of this game under a screen point, or null.
    [[nodiscard]] virtual CWorldObject* FindGlobalObjectEntry(const hgeVector& point);
    virtual bool ShowHint() { return false; }
    virtual void SetHintTarget(const hgeVector& /*point*/, float /*angle*/) {}
    virtual void ClearHintTarget() {}
    [[nodiscard]] virtual bool IsListedObject(const THidingObjectDesc* /*desc*/) { return false; }
    virtual void SetCompletedFlag(int /*value*/) {}
    [[nodiscard]] virtual bool IsMouseOverHud();
    virtual void OnLeave() {}
    [[nodiscard]] virtual std::string GetProgressText() { return {}; }
    virtual void SetOwner(TGame* record) { m_owner = record; }
    [[nodiscard]] virtual bool CanInteract() { return true; }
    virtual void SetFinished(int /*value*/) {}
    [[nodiscard]] virtual bool IsMiniGame() { return false; }
    virtual void CollectObjects(std::set<int>& /*out*/) {}
    virtual void OnChildGameFinished(const std::string& /*name*/) {}
    virtual void OnEnter() {}
    [[nodiscard]] virtual bool IsRunning() { return false; }
    [[nodiscard]] virtual bool UsesCheckButton() { return false; }
    virtual void Finish() {}
    virtual void RenderObjectDialog() {}
    virtual void RenderFlyingObjects();
    virtual bool FindWaitingObject(CWorldObject** out);
    [[nodiscard]] virtual bool HasResetButton() { return false; }
    virtual CWorldObject* FindHintObjectInRoom(int /*room*/) { return nullptr; }
    virtual CWorldObject* ShowHintFor(int /*room*/) { return nullptr; }
    virtual CWorldObject* PickHintObject(CWorldObject** /*out*/) { return nullptr; }
    virtual void ResetHintHistory() {}
    virtual void BuildSearchList();
    [[nodiscard]] virtual bool IsSearchedObject(CWorldObject* object, int unused = 0);
    [[nodiscard]] virtual bool IsRegisteredGlobal(const std::string& type);
    virtual void BuildObjectListText(const THidingObjectDesc* desc, CBaseListBox* listBox, int wanted);
    virtual bool CountObject(const THidingObjectDesc* desc, int* out, const CBaseGame* game);
    [[nodiscard]] virtual int GetObjectFindCount(const THidingObjectDesc* desc);
    [[nodiscard]] virtual int GetListCapacity() { return m_listCapacity; }
    virtual void ClearPendingClick() {}

    // Time.
    [[nodiscard]] int GetPlayTime() const { return static_cast<int>(m_playTime); }
    // 1 for a match-3 record, 2 for the reverse-XO one, else 0 (also without an owner).
    [[nodiscard]] int GetSpecialGameKind() const;
    // The flights to the inventory (flight.cpp): advanced and landed; true while some remain.
    bool UpdateFlyingObjects(float dt);
    void ClearFlyingObjects();
    void SetPrompts(const std::vector<TPromt>& prompts) { m_promptRecords = prompts; }
    // The description key: the sub-game window gives a child game its record's for its frame.
    void SetDescription(const std::string& text) { m_description = text; }
    // Where the game is played; the controller sets it when the game starts.
    void SetIdentity(const std::string& locationName, int subLocationNumber, int gameNumber) {
        m_locationName = locationName;
        m_subLocationNumber = subLocationNumber;
        m_gameNumber = gameNumber;
    }

    // Game parameters: the value after the first ":" that follows the key in the first
    // entry containing the key; empty when none.
    [[nodiscard]] std::string GetGameParam(const char* key) const;

    // The search list (search_list.cpp).
    void ParseFindList(const std::string& ruleText);
    // The choice of m_searchList from the find lists, which BuildSearchList makes when the
    // HUD has its list box.
    void SelectSearchEntries();
    void FillSearchListBox();
    [[nodiscard]] int CountObjectInCurrentGame(const std::string& type) const;
    void ResetListEntry(const THidingObjectDesc* desc);

    // Objects and child games (object_bookkeeping.cpp).
    [[nodiscard]] int GetInventorySlotOfType(const std::string& type) const;
    [[nodiscard]] static bool IsReturnObject(const CWorldObject* object);
    int FindSubGameForObject(CWorldObject* object, const TSubGameBlock** block, const TSubGameDesc** record);
    int FindSubGameByName(const std::string& type, const TSubGameBlock** block, const TSubGameDesc** record,
                          int state) const;
    int FindSubGameByObjectId(const CWorldObject* object, const TSubGameBlock** block) const;
    [[nodiscard]] int GetSubGameIndexForObject(const CWorldObject* object) const;
    static void ApplyActivatedObject(int gameNumber, const std::string& name);
    static void ApplyAcceptedObject(int gameNumber, const std::string& name);
    static void ApplyIteratedObject(int gameNumber, const std::string& name, int special);
    [[nodiscard]] static bool AllLocationsCompleted();
    // What a find leaves in the profile (progress_use.cpp): the game's count of finds, which
    // the location's capture keeps, and the found object's name.
    void StoreFindCount(int count) { m_attentiveness = count; }
    static void StoreIteratedObject(const THidingObjectDesc* desc);

    // Prompts and achievements (prompts.cpp, achievements.cpp).
    void ParsePrompts(const std::string& ruleText);
    void TriggerTimePrompt(int seconds);
    void TriggerFindPrompt(const char* type);
    void TriggerCountPrompt(int finds);
    void ShowPrompt(const std::string& token);
    void ParseAchievements(const std::string& ruleText);
    void CheckAchievement(int kind);
    void AwardAchievement(const std::string& name, int dialogNumber);
    void ShowGlobalObjectFound(const TGlobalObject* global, const THidingObjectDesc* part);

    // HUD and drawing (game_drawing.cpp).
    [[nodiscard]] bool IsMouseOverHudButtons();
    [[nodiscard]] bool IsCanvasShown() const;
    void StopBackSounds();
    // The background sounds play again: the game's scheduler starts them as their waits end.
    void StartBackSounds();
    // The game's background pictures, which the base background pass draws; a game whose
    // background pass comes after its objects has them drawn first by its screen.
    void RenderBackgroundPictures();

    int m_translateArrowAnim = -1;
    float m_translateArrowAlpha = 0.0f;
    hgeVector m_translateArrowPos;
    float m_translateArrowAngle = 0.0f;
    bool m_backSoundsStopped = false;
    bool m_canvasOnFirstFrame = true;
    bool m_canvasOnPlayFrame = true;
    bool m_canvasOnLastFrame = true;
    bool m_hintSearch = false;
    float m_hintTimer = 3.0f;
    int m_hintEmitters[2] = {-1, -1};
    float m_scale = 1.0f;
    // The screen point that m_scale keeps in place.
    hgeVector m_scaleCentre = kPictureScaleCentre;
    std::map<std::string, int> m_foundCounts;
    std::map<std::string, int> m_foundCounts2;
    int m_timeLimitSeconds = 0;
    int m_money = 0;
    int m_findVariant = -1;
    float m_elapsed = 0.0f;
    float m_timeLimit = 0.0f;
    float m_playTime = 0.0f;
    std::vector<std::unique_ptr<FlyingObject>> m_flyingObjects;
    std::vector<std::unique_ptr<FlyingObject>> m_landedObjects;
    bool m_modal = false;
    // A child game of the sub-game window whose results went into the profile.
    bool m_resultsApplied = false;
    // Set by the developer's solve key; the game classes that know it solve themselves.
    bool m_debugSolve = false;
    int m_listedEntries = 0;
    hgeSprite* m_blurBackSprite = nullptr;
    std::vector<hgeSprite*> m_backgroundSprites;
    hgeVector m_windowPos;
    hgeVector m_canvasPos;
    hgeSprite* m_windowBackSprite = nullptr;
    hgeSprite* m_canvasSprite = nullptr;
    hgeSprite* m_canvasPlaySprite = nullptr;
    std::vector<std::string> m_gameParams;
    std::vector<SearchEntry> m_findListStarred;
    std::vector<SearchEntry> m_findListPlain;
    CBaseListBox* m_listBox = nullptr;
    CBaseGui* m_remainingCounter = nullptr;
    std::map<int, std::map<std::string, std::string>> m_prompts;
    std::map<int, std::map<std::pair<std::string, std::string>, std::string>> m_achievementRules;
    std::vector<TPromt> m_promptRecords;
    int m_listedQuantity = 0;
    std::string m_description;
    CBaseGui* m_rightMenu = nullptr;
    std::vector<TSubGameDesc> m_subGames;
    std::string m_locationName;
    int m_subLocationNumber = 0;
    int m_gameNumber = 0;
    int m_findCount = 100;
    int m_hintState = 0;  // 1 while a hint is shown
    // The step the tutorial of this game's hint script has reached; kept in the progress.
    int m_hintStep = 0;
    int m_listCapacity = 20;
    int m_falseClicksInRow = 0;
    int m_falseClicks = 0;
    std::vector<std::string> m_promptQueue;
    int m_foundInList = 0;
    std::vector<SearchEntry> m_searchList;
    bool m_isSubGame = false;
    float m_alpha = 255.0f;
    int m_attentiveness = 0;
    std::set<std::string> m_awardedAchievements;
    TGame* m_owner = nullptr;
    // This game as the profile's capture of a location state sees it.
    CGameCapture m_capture{*this};

protected:
    // The picture's position: the canvas position when set, else the window position.
    [[nodiscard]] hgeVector PicturePosition() const;
    // That position scaled by m_scale about m_scaleCentre.
    [[nodiscard]] hgeVector PictureDrawingPoint() const;
    // The canvas sprite of the frame the game is on.
    [[nodiscard]] hgeSprite* FrameCanvasSprite() const;

private:
    void ReleaseEffects();
    bool LandFlight(CInventory& strip);
    void ParseFindToken(const std::string& token);
    void ListFirstEntries(const std::vector<SearchEntry>& candidates);
    void QueueKeyedPrompt(int trigger, const std::string& key);
    void AwardFindsAll(const std::map<std::pair<std::string, std::string>, std::string>& rules);
};
