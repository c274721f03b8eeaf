// The hidden-object find game: the game of a room full of world objects, and the base of
// every find variant and every mini-game. It owns the overlays over its objects (hint arrow,
// hint emitters, off-screen pointer, the particles of find-then-open blocks), decides what
// a click, a drag or a held inventory item does, loads its scene from its record or from
// the player's saved state, and combines inventory items.
// Files: find_object.cpp (life, the small slots, lookups), find_object_overlays.cpp
// (drawing, hint arrow, off-screen pointer, back scroll, random sounds),
// find_object_inventory.cpp (item on object, combination, the "Get_Object" dialog, hints on
// the strip), find_object_scene.cpp (scene loading, Activate, stored scenes, reachability,
// find-then-open, profile restoring), find_object_frame.cpp (Init, the frame, the level's
// completion), find_object_picking.cpp (the object under the pointer, cursors, debug
// overlays), find_object_finds.cpp (click prompts, finds, clicks on nothing);
// find_object_modes.cpp, find_object_item_use.cpp and find_object_subgames.cpp (state
// modes, held items, sub-games).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/vector.h"
#include "game/base_game.h"
#include "scenes/location_state.h"
#include "services/media/sprite_effects.h"

class CBaseGui;
class CHintObjectDialog;
class CMultiElement;
class CWorldObject;
class hgeSprite;
struct THOObject;
struct THOScene;
struct StoredGameScene;
struct TBlockFindOpen;
struct TGlobalObject;
struct TStateHidingObjDesc;

class CFindObject : public CBaseGame {
public:
    CFindObject();
    ~CFindObject() override;

    // The base's slots this game answers.
    bool Init() override;
    void Update(float dt) override;
    void UpdateEffects(float dt) override;
    void RenderObjects() override;
    [[nodiscard]] bool IsCompleted() override;
    [[nodiscard]] bool IsJustCompleted() override;
    [[nodiscard]] bool IsInputLocked() override { return false; }
    bool LoadSceneFromGame(TGame* record) override;
    [[nodiscard]] bool HasPendingAction() override { return m_frontEffectOn; }
    bool RenderHintTarget() override;
    [[nodiscard]] bool HasSearchObjects() override { return true; }
    [[nodiscard]] bool IsCompletedOnFrame() override { return IsCompleted(); }
    void SetRemainingTime(int seconds) override;
    bool StoreState(TLocationState* record) override;
    bool StoreSceneState(TLocationState* record) override;
    bool Activate(TLocationState* record, bool flag) override;
    [[nodiscard]] bool HasSearchList() override { return true; }
    void SetHintTarget(const hgeVector& point, float angle) override;
    void ClearHintTarget() override { m_hintArrowTime = 0.0f; }
    [[nodiscard]] bool IsListedObject(const THidingObjectDesc* desc) override;
    void SetCompletedFlag(int value) override { m_justCompleted = value != 0; }
    [[nodiscard]] bool IsMouseOverHud() override;
    void OnLeave() override;
    [[nodiscard]] std::string GetProgressText() override;
    void RenderObjectDialog() override { m_cursorKind = 0; }
    void RenderFlyingObjects() override;
    CWorldObject* FindHintObjectInRoom(int room) override;
    // Hints (find_object_hints.cpp): true when something was hinted.
    bool ShowHint() override;
    // The object to hint and, in *secondary, its partner (drop target, receiver); null when
    // this room has nothing to hint.
    CWorldObject* PickHintObject(CWorldObject** secondary) override;
    // -1: the door of this room towards a room with something to do; a game number: non-null
    // when that room has something to do.
    CWorldObject* ShowHintFor(int game) override;
    void ResetHintHistory() override;
    void ClearPendingClick() override { m_pendingClick = false; }

    // The operations this game adds, in their fixed order.
    virtual void RestoreObjectStates(float dt);
    virtual void OnSceneLoaded() {}
    [[nodiscard]] virtual bool IsObjectPickable(CWorldObject* /*object*/) { return true; }
    [[nodiscard]] virtual bool RegistersGlobalObjects() { return true; }
    virtual void OnObjectFound(CWorldObject* object);
    virtual void OnFindsUpdated() {}
    [[nodiscard]] virtual bool CanUseObject(CWorldObject* /*object*/, bool /*flag*/) { return true; }
    [[nodiscard]] virtual bool CanFindObject(CWorldObject* /*object*/) { return true; }
    [[nodiscard]] virtual int GetObjectsAlpha() { return 255; }

    // Back scroll: the camera to the other half of a wide background, and back.
    void StartBackScroll();
    void UpdateBackScroll();
    // The random background sounds of the owning record.
    void UpdateRandomSounds(float dt);
    // The off-screen pointer towards a world point beyond the screen's edges.
    void DrawOffscreenPointer(const hgeVector& worldPoint);

    // Scenes and stored scenes.
    [[nodiscard]] static std::vector<TSubGameDesc>* GetGameSubGames(int game);
    [[nodiscard]] static THOObject* FindStoredSceneObject(const std::string& name, int game, bool anyGame);
    [[nodiscard]] static bool LoadSceneForGame(TGame* record, THOScene* out);
    // The scene text a saved state keeps for the game: its state text, else its stored text.
    // The state is the current sub-location's in the current profile unless one is given
    // (another sub-location's, or a progress being loaded); null: no saved state.
    [[nodiscard]] static bool LoadSavedScene(TGame* record, THOScene* out,
                                             std::optional<const TLocationState*> state = std::nullopt);
    [[nodiscard]] static bool LoadSavedSceneFallback(TGame* record, THOScene* out,
                                                     std::optional<const TLocationState*> state = std::nullopt);
    [[nodiscard]] bool IsGameReachable(int target, int from);
    // The record of that game number in the current sub-location; null when none.
    [[nodiscard]] static TGame* FindGameInCurrentSubLocation(int game);

    // Lookups on the objects of this game and of the registry.
    [[nodiscard]] CWorldObject* FindLinkedPartner(CWorldObject* object);
    [[nodiscard]] bool HasBusyObjects();
    void FindDragHintPair(CWorldObject** a, CWorldObject** b);
    [[nodiscard]] bool IsTypeInSearchList(const std::string& type);
    [[nodiscard]] bool NoChildGameOpen() const;
    [[nodiscard]] bool CollectOpenableObjects(std::vector<CWorldObject*>* list);
    [[nodiscard]] bool IsObjectPresent(const std::string& name) const;
    [[nodiscard]] bool AllListedObjectsFound(bool onlyPresent);
    void RetireListEntry(const THidingObjectDesc* desc);
    static bool CollectObjectsByCombiMutex(std::vector<CWorldObject*>* list, int id);
    [[nodiscard]] bool DependsFound(CWorldObject* object) const;
    // The click filter while a tutorial step runs.
    [[nodiscard]] bool TutorialAllowsClick(CWorldObject* object);
    // Every object of this game of the type has a receiver group, and the object is in each.
    [[nodiscard]] bool IsInEveryReceiverGroupOf(CWorldObject* object, const std::string& type) const;

    // A held inventory item on the scene's objects.
    [[nodiscard]] CWorldObject* FindDragTarget(CWorldObject* fallback);
    // The held item's icon centred on the pointer; false without one.
    [[nodiscard]] bool HeldItemIcon(hgeSprite** icon, hgeVector* corner) const;
    [[nodiscard]] static hgeSprite* CarriedIcon(const CMultiElement& strip);
    [[nodiscard]] CWorldObject* FindUseTarget(CWorldObject** wrong);
    [[nodiscard]] bool FindDropTarget(CWorldObject** out);
    void ReleaseItemIfUnused(CWorldObject* object, const std::string& item);

    // The "Get_Object" dialog: an object the player has just taken.
    void ShowObjectDialog(const THidingObjectDesc* desc, CWorldObject* object);
    void OnGetObjectButton1();
    void OnGetObjectButton2();
    void ClearObjectDialog();
    // Takes the shown object into the inventory.
    void TakeShownObject(const THidingObjectDesc* desc, CWorldObject* object, CBaseGui* dialog, int flag);

    // Two inventory items used on each other (the strip's event 14).
    void OnInventoryClick(CMultiElement* panel);
    [[nodiscard]] static bool TryCombineInventoryItems(CMultiElement* panel, int* a, int* b,
                                                       std::string* result);
    static void CombineInventoryItems(CMultiElement* panel, int a, int b, const std::string& result);
    [[nodiscard]] bool HintCombinableItems(int kind);

    // Find-then-open blocks of the owning record.
    void CreateFindOpenEmitters();
    [[nodiscard]] std::string GetFindOpenText(CWorldObject* object, bool* hit, bool* empty, hgeVector* pos);

    // What the player's profile says about this game's objects.
    void ApplyProfileEnabledObjects();
    void ApplyProfileRemovedObjects();


    // The frame's steps (find_object_frame.cpp, find_object_picking.cpp,
    // find_object_finds.cpp).
    struct FrameInput {
        bool button = false;     // the left button is down
        bool clickEdge = false;  // down now and up in the previous frame
        bool clickFree = true;   // neither the HUD nor a mode action took the click
        // The picked object before its "dependes_finds" test; null when an earlier test dropped it.
        CWorldObject* beforeRequirements = nullptr;
    };
    struct ClickPrompt {
        bool firstName = false;     // the object is the one a find-then-open block asks for
        bool alreadyFound = false;  // it opens a block whose object was found: no find
    };
    // What the mode action of a clicked object did with the click.
    struct ClickOutcome {
        bool consumed = false;         // the click is not free
        bool acceptObject = false;     // an "AcceptObject" click: it may count as a find
        bool tookToInventory = false;  // "ToInventory" took the object in this frame
    };
    // What the held inventory item did on release.
    struct InventoryUse {
        bool findable = true;    // the click may still be a find
        bool forced = false;     // the held item was used up: the find test runs
        bool created = false;    // a composite object was made in this frame
        CWorldObject* target = nullptr;  // the object acted on, else the hovered one
        bool pressed = false;            // a composite was dropped: the find test sees a click
    };
    [[nodiscard]] static hgeVector MousePosition();
    void ShowSearchPanel();
    void SubscribeHudEvents();
    void StartAmbientTimer();
    void UpdateFlyEffects(float dt);
    void FinishObjectConversation();
    void CollectUnlinkedObjects();
    [[nodiscard]] float BlockedMouseSpeed() const;
    void PlayFrame(const hgeVector& mouse, float dt);
    void EndFrame(bool button, float dt);
    void FadeOutObjects(float dt);
    void UpdateCompletion(bool onlyPresent);
    void FlagSubLocationCompleted();
    [[nodiscard]] CWorldObject* PickObject(const hgeVector& mouse, float dt, FrameInput* input);
    [[nodiscard]] CWorldObject* RawCandidate(const hgeVector& mouse, float dt);
    [[nodiscard]] bool MayPick(CWorldObject& candidate);
    [[nodiscard]] bool PickingOpen() const;
    [[nodiscard]] bool LanternAllows(const CWorldObject& candidate) const;
    [[nodiscard]] CWorldObject* PriorityClickObject(const hgeVector& mouse) const;
    bool OverHud(const hgeVector& mouse, const CWorldObject* candidate, FrameInput* input);
    bool PlayPointer(const hgeVector& mouse, float dt, FrameInput* input);
    bool PickUpSceneItem();
    bool EnterDoor(const FrameInput* input);
    void UpdateHoverCursor(const hgeVector& mouse);
    void UpdateStateControl();
    void GiveHoveredItem();
    void ShowObjectState();
    void PlayClick(FrameInput* input);
    [[nodiscard]] static CWorldObject* WaitingDialogObject(const FrameInput& input);
    [[nodiscard]] const TBlockFindOpen* FindOpenBlockOf(const std::string& type) const;
    ClickPrompt ShowClickPrompt(CWorldObject* object);
    [[nodiscard]] bool IsFind(CWorldObject* object, const ClickPrompt& prompt, bool accepted, bool tookToInventory);
    void CountFind(CWorldObject* object, bool created);
    void ReleaseFindEmitter(CWorldObject* object);
    void ScoreFind(const CWorldObject& object);
    void BookFind(CWorldObject* object, const THidingObjectDesc* desc);
    static void CollectFlaggedPart(const THidingObjectDesc* desc, const TGlobalObject* global);
    void StartFindEffect(const CWorldObject& object, TStateHidingObjDesc* state);
    void CountFalseClick();

    // Object state modes: the click actions (find_object_modes.cpp); byGame: the game acts
    // by itself (an auto-play object), so the player's click conditions do not apply.
    ClickOutcome RunModeAction(CWorldObject* object, bool byGame = false);
    [[nodiscard]] bool ModeActionAllowed(const CWorldObject& object, bool byGame) const;
    void ToInventoryAction(CWorldObject* object, ClickOutcome* outcome);
    void SendToInventory(CWorldObject* object);
    // The flight of an object (or of an item shown by the control) into the inventory; the
    // object leaves play. offset: the start is in the game's window; fromObject: the picture
    // of the object's state flies.
    void GiveObjectToInventory(const std::string& type, CWorldObject* object, CBaseGui* control, bool offset,
                               bool fromObject);
    void ClickAction(CWorldObject* object, ClickOutcome* outcome);
    void RecordStateObjects(CWorldObject* object);
    void PickUpDraggedObject(CWorldObject* object, ClickOutcome* outcome);
    void DialogActiveAction(CWorldObject* object, ClickOutcome* outcome);
    void ConversationAction(CWorldObject* object, ClickOutcome* outcome);
    void NextLocationAction(CWorldObject* object);
    void VideoAction(CWorldObject* object, ClickOutcome* outcome, bool byGame);
    void PaletteAction(CWorldObject* object);
    void BrushOrPaintAction(CWorldObject* object);
    void CutSceneAction(CWorldObject* object, ClickOutcome* outcome);
    void EarthQuakeAction(CWorldObject* object);
    void GiveMapAction(CWorldObject* object, ClickOutcome* outcome);
    void MemoryAction(CWorldObject* object);
    [[nodiscard]] static CScaleFadeEffect::Settings FlySettings(const hgeVector& target);
    [[nodiscard]] hgeVector HudButtonPoint(const char* name) const;
    // The strip "inventory" of the HUD; null when the screen lacks it.
    [[nodiscard]] static CMultiElement* InventoryStrip();
    // "hint_obj_dialog" loads the description file and is shown; null when it cannot.
    static CHintObjectDialog* ShowObjectDescription(const std::string& file);
    // The inventory group of this game's items: its record's number for a sub-game, else -1.
    [[nodiscard]] int ItemGroup() const;
    static void PlaySoundOnce(const std::string& name);
    // Leaving a state, timed states, auto-play and carried objects
    // (find_object_mode_effects.cpp).
    void ApplyStateEffects(CWorldObject* object);
    // The state takes the player into a finished game, which the controller does not switch
    // to again: the door leads nowhere now. `room` is the game the door stands in; by default
    // the game last started.
    [[nodiscard]] static bool LeadsIntoFinishedGame(const TStateHidingObjDesc* state);
    [[nodiscard]] static bool LeadsIntoFinishedGame(const TStateHidingObjDesc* state, const TGame& room);
    // The state's task and sub-task, when it names both, are done.
    static void ReportStateTask(const TStateHidingObjDesc& state);
    // The object leaves its state with those effects and moves to its next one.
    void AdvanceObjectState(CWorldObject* object);
    void OfferItem(const std::string& type);
    void DropDraggedObject();
    [[nodiscard]] bool ShowWrongTargetText(const TStateHidingObjDesc& carried, const CWorldObject& target);
    void LandDraggedObject(CWorldObject* carried, CWorldObject* target, const hgeVector& corner);
    void UpdateWaitTimeObjects(float dt);
    void PlayAutoPlayObjects();
    // True when the wait ended in this frame.
    bool UpdateWaitTime(CWorldObject* object, const std::string& timeText, const std::string& dialogText, float dt);
    [[nodiscard]] static bool PreviousTransitionEnded(const CWorldObject& object);
    void AdvanceOnDone(TStateHidingObjDesc* state, CWorldObject* object);
    [[nodiscard]] bool HasCursorHint(CWorldObject* object);
    // The objects the player can act on now, those to hint only at the last left out while
    // others remain; true when only those are left.
    bool CollectActionableObjects(std::vector<CWorldObject*>* out);
    // The object opens a game still to play whose room has something to do (*lastOnly: only
    // last hints there).
    [[nodiscard]] bool OpensRoomWithAction(const CWorldObject& object, bool* lastOnly);
    // While a hint runs: the room of that game holds a saved object to act on (*lastOnly: only
    // objects to hint at the last); outside a hint every room counts. A room not yet finished
    // also counts with everything in it at its last state, its finds aside. *actionType: the
    // type of the first object there to act on that is no last hint (the debug label's).
    [[nodiscard]] bool HasPendingAction(TGame& record, bool* lastOnly, std::string* actionType = nullptr);
    // Whether the scene cache keeps objects of the game's room.
    [[nodiscard]] static bool IsCachedRoom(int game);
    void FillSceneCacheIfEmpty() const;
    [[nodiscard]] bool IsThisRoom(const TGame& record) const;
    // The room's level has ended: a sub-game in this game's record, any room of the
    // sub-location in the sub-location's saved state.
    [[nodiscard]] bool IsRoomFinished(const TGame& record) const;
    // What the room test has seen of a room's saved objects so far.
    struct RoomScan {
        std::vector<std::string> listed;  // the types of this game's search list
        int counting = 0;  // objects the player can act on
        int countingLast = 0;  // of these, those to hint only at the last
        bool notAtLast = false;  // an object not listed stands short of its last state
        bool listedWaiting = false;  // a listed object, not "no_hint", stands short of its last state
        std::string actionType;  // the type of the first object to act on that is no last hint
    };
    // One saved object of the room, at the state it will have once the room is entered; true
    // when the player can act on it.
    [[nodiscard]] bool IsSceneObjectActionable(const THOObject& saved, const TGame& room, RoomScan* scan) const;
    [[nodiscard]] std::vector<std::string> ListedTypes() const;
    void StartHintArrow();
    // The held item at its corner overlaps the object: through its state's mask when it has
    // one, else through the object's drawn sprite (find_object_inventory.cpp).
    [[nodiscard]] static bool SpriteOverlapsObject(hgeSprite* item, const hgeVector& corner,
                                                   const CWorldObject& object, const TStateHidingObjDesc& state);
    // Inventory use and composite objects (find_object_item_use.cpp).
    InventoryUse UseHeldItem(bool button);
    void StartCompositeDrag();
    void EndCompositeDrag();
    void DropCompositePart(bool fromRelease, InventoryUse* use);
    void BuildComposite(CWorldObject* part, CWorldObject* partner, InventoryUse* use);
    // True when the held item was used on a target.
    bool UseItem(InventoryUse* use);
    void FailItemUse(CWorldObject* wrong);
    void SpendItemUse(CWorldObject* target, const std::string& item);
    // Adds one find of the type and updates the global objects.
    void CountFoundName(const std::string& type);
    // Notepad entries and gifts (find_object_notepad.cpp).
    void AddNotepadEntries(const THidingObjectDesc* desc, int stateIndex);
    void OpenNotepadBlock(const TStateHidingObjDesc& state);
    void FlyToNotepad(CWorldObject* object);
    // Stored state (find_object_state.cpp). A stored scene text, strictly read: false, with a
    // log line, for a text too large, too deep, broken or not whole.
    [[nodiscard]] static bool ReadStoredScene(const std::string& text, THOScene* out);
    bool StoreSceneText(TLocationState* record, std::string TLocationState::*first,
                        std::string TLocationState::*second);
    // Fills the scene cache with the rooms of the current sub-location (-1 becomes 0), from
    // the stored texts of the given states first; run by the location's loader thread.
    static void BuildSceneCache(const LocationStateMap* states);
    // The cache becomes the rooms of the sub-location (the current one when none is given)
    // other than the skipped game and the rooms sharing its scene file.
    static void LoadSceneCacheFor(std::vector<StoredGameScene>* cache, const CFindObject* skip,
                                  std::optional<int> subLocationNumber);
    void ApplyStoredObjectStates();
    void ApplyIteratedRecords(std::map<std::string, std::pair<int32_t, int32_t>>* records);
    // The state index an iterated record {count, special} sets before the object advances once.
    [[nodiscard]] static int StateBeforeAdvance(int state, std::pair<int32_t, int32_t> record);
    static void ApplyInventoryRecords(std::map<std::string, std::pair<int32_t, int32_t>>* records);
    // Sub-games (find_object_subgames.cpp). The frame's choice lives for one frame: found
    // after the hint splash test, opened after the mode actions.
    struct SubGameChoice {
        int index = -1;  // the game number to open, -1 none
        const TSubGameDesc* record = nullptr;
        bool open = true;  // false when the auto-open item names this game
        std::string autoItem;  // an inventory item whose last state is "AutoPlayGame"
        int autoItemState = 0;
        CWorldObject* actingObject = nullptr;  // an "AutoPlayGame" object of the scene
    };
    void UpdateAutoInventoryItems();
    void FindSelfOpeningSubGame();
    // True when a sub-game opened: the frame ends there.
    bool OpenSubGameOnClick(bool clickEdge, bool button);
    void OnChildGameFinished(const std::string& name) override;
    void CloseSubGameGroup(CWorldObject* object);
    [[nodiscard]] bool HasPendingSubGames();
    SubGameChoice m_subGameChoice;

    bool m_registerGlobals = false;
    CScaleFadeEffect m_frontEffect;    // the give-map fly
    CScaleFadeEffect m_overlayEffect;  // the notepad fly
    bool m_frontEffectOn = false;
    bool m_overlayEffectOn = false;
    int m_scrollState = 0;  // 1 while the back scroll runs
    hgeVector m_scrollTarget;
    float m_scrollSpeed = 0.0f;
    bool m_getObjectResult = false;  // false: closed by its button, true: by its background
    std::vector<int> m_visitedGames;
    int m_hintArrowAnim = -1;
    float m_hintArrowAlpha = 0.0f;
    hgeVector m_hintArrowPos;
    float m_hintArrowAngle = 0.0f;
    bool m_hintArrowOn = false;
    bool m_translateArrowOn = false;
    float m_hintArrowTime = 0.0f;
    CWorldObject* m_dragObject = nullptr;
    bool m_releaseDrag = false;
    bool m_hideDragSprite = false;
    bool m_blackout = false;
    // Completed in this visit: this class's own flag, which subclasses do not share.
    bool m_justCompleted = false;
    int m_cursorKind = 0;
    bool m_completed = false;
    CWorldObject* m_hoverObject = nullptr;
    hgeVector m_dragGrab;
    bool m_pendingClick = false;
    CWorldObject* m_hintTarget1 = nullptr;
    CWorldObject* m_hintTarget2 = nullptr;
    CWorldObject* m_cursorObject = nullptr;
    hgeVector m_hintEmitterOffset;
    std::map<CWorldObject*, int> m_openEmitters;
    std::vector<CWorldObject*> m_hintHistory;
    std::vector<CWorldObject*> m_hintHistory2;

    // The frame's own state (find_object_frame.cpp).
    int m_score = 0;
    // Counted for the "speed" achievement, which reads none of it: its rule judges the game's
    // play time (CBaseGame::CheckAchievement), so the count has no reader.
    int m_quickFinds = 0;
    float m_timeSinceFind = 0.0f;
    int m_clickScore = 1;
    float m_timePerClick = 0.0f;
    float m_clickTimer = 0.0f;
    int m_clickMultiplier = 0;
    int m_finds = 0;
    float m_blockTimer = 0.0f;
    float m_findPause = 0.0f;
    bool m_buttonWasDown = false;     // end-of-frame copy
    bool m_clickEdgeWasDown = false;  // click-edge copy
    bool m_levelComplete = false;
    bool m_searchListDone = false;
    bool m_dragPickedUp = false;
    bool m_dragDropped = false;
    CWorldObject* m_combineDragObject = nullptr;
    CWorldObject* m_dialogObject = nullptr;
    int m_pendingSubLocation = -1;
    int m_pendingSubGame = -1;
    std::vector<CWorldObject*> m_unlinkedObjects;
    std::vector<CWorldObject*> m_fadingObjects;
    std::map<CWorldObject*, int> m_findEmitters;
    CBaseGui* m_translateLabel = nullptr;
    CBaseGui* m_actionLabel = nullptr;
    CBaseGui* m_roomHintLabel = nullptr;
    CBaseGui* m_subLocationDialog = nullptr;
    float m_ambientTimer = 0.0f;
    int m_ambientIndex = 0;
    bool m_itemClickBlocked = false;  // the held-item block
    hgeSprite* m_heldItemIcon = nullptr;  // of the held item, taken when the strip let it go
    // `force`: also while an item is held on the pointer.
    void SwitchPanelsToSearchList(bool force = false);
    // What the state actions ask of the controller, which reads and clears them.
    bool m_fastTeleport = false;
    bool m_nextLocationRequested = false;
    bool m_closeMiniWindowRequested = false;
    bool m_cutSceneOn = false;
    bool m_notepadEffectRequested = false;
    float m_shakeSeconds = 0.0f;
    CWorldObject* m_lastFoundObject = nullptr;

    // The objects of every field, and of the fields this game owns, in registry order.
    [[nodiscard]] static std::vector<CWorldObject*> RegisteredObjects();
    [[nodiscard]] std::vector<CWorldObject*> ObjectsOfThisGame() const;

private:
    [[nodiscard]] bool MayOpenSubGame(bool clickEdge);
    void OpenInMiniWindow(const SubGameChoice& choice);
    void ZoomIntoSubGame(const SubGameChoice& choice, bool clickEdge);
    void UseToolItems();
    void CloseObjectDialog(bool byBackground);
    static void ShowCombinableHint(CMultiElement* strip, int i, int j, int kind);
    void UpdateHintDisplay(float dt);
    CWorldObject* PointAtDoor(bool* arrow);
    CWorldObject* ChooserOpenerOf(const CWorldObject& object);
    void AddListedCandidates(std::vector<CWorldObject*>* candidates);
    void RenderHintEmitters();
    void PlaceHintEmitter(int emitter, CWorldObject* target, const hgeVector& offset) const;
};
