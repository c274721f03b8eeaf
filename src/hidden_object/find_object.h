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
#include <string>
#include <vector>

#include "core/engine/vector.h"
#include "core/media/sprite_effects.h"
#include "game/base_game.h"

class CBaseGui;
class CDialogsDialog;
class CMultiElement;
class CWorldObject;
struct THOObject;
struct THOScene;
struct TBlockFindOpen;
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
    virtual void OnFindDone() {}
    [[nodiscard]] virtual bool CanUseObject(CWorldObject* /*object*/, bool /*flag*/) { return true; }
    [[nodiscard]] virtual bool CanFindObject(CWorldObject* /*object*/) { return true; }
    [[nodiscard]] virtual int ObjectsAlpha() { return 255; }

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
    [[nodiscard]] static bool LoadSavedScene(TGame* record, THOScene* out);
    [[nodiscard]] static bool LoadSavedSceneFallback(TGame* record, THOScene* out);
    [[nodiscard]] bool IsGameReachable(int target, int from);
    // The record of that game number in the current sub-location; null when none.
    [[nodiscard]] static TGame* FindGameInCurrentSubLocation(int game);

    // Lookups on the objects of this game and of the registry.
    [[nodiscard]] static CWorldObject* FindObjectByReceiverMutex(int id);
    [[nodiscard]] CWorldObject* FindLinkedPartner(CWorldObject* object);
    [[nodiscard]] bool HasBusyObjects();
    void FindDragHintPair(CWorldObject** a, CWorldObject** b);
    [[nodiscard]] bool IsTypeInSearchList(const std::string& type);
    [[nodiscard]] bool NoChildGameOpen() const;
    [[nodiscard]] bool CollectOpenableObjects(std::vector<CWorldObject*>* list);
    [[nodiscard]] bool IsObjectPresent(const std::string& name) const;
    [[nodiscard]] bool AllListedObjectsFound(bool onlyPresent);
    static bool CollectObjectsByCombiMutex(std::vector<CWorldObject*>* list, int id);
    [[nodiscard]] bool DependsFound(CWorldObject* object) const;
    [[nodiscard]] static bool IsStateNotWaiting(const TStateHidingObjDesc* state);
    [[nodiscard]] bool HasNotepadEntry(int key) const;
    // The click filter while a tutorial step runs.
    [[nodiscard]] bool TutorialAllowsClick(CWorldObject* object);
    // Every object of this game of the type has a receiver group, and the object is in each.
    [[nodiscard]] bool IsInEveryReceiverGroupOf(CWorldObject* object, const std::string& type) const;

    // A held inventory item on the scene's objects.
    [[nodiscard]] CWorldObject* FindDragTarget(CWorldObject* fallback);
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

    // Seconds after which the conversation dialog closes by itself; 0 means 4.
    void SetConversationAutoClose(CDialogsDialog* dialog, float seconds);

    // The frame's steps (find_object_frame.cpp, find_object_picking.cpp,
    // find_object_finds.cpp).
    struct FrameInput {
        bool button = false;     // the left button is down
        bool clickEdge = false;  // down now and up in the previous frame
        bool clickFree = true;   // neither the HUD nor a mode action took the click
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
    [[nodiscard]] const TBlockFindOpen* FindOpenBlockOf(const std::string& type) const;
    ClickPrompt ShowClickPrompt(CWorldObject* object);
    [[nodiscard]] bool IsFind(CWorldObject* object, const ClickPrompt& prompt, bool accepted, bool tookToInventory);
    void CountFind(CWorldObject* object, bool created);
    void ReleaseFindEmitter(CWorldObject* object);
    void ScoreFind(const CWorldObject& object);
    void BookFind(CWorldObject* object, const THidingObjectDesc* desc);
    void StartFindEffect(const CWorldObject& object, TStateHidingObjDesc* state);
    void CountFalseClick();

    // Steps of the frame not built yet: each answers as if nothing happened.
    // Object state modes (find_object_modes.cpp).
    ClickOutcome RunModeAction(CWorldObject* object);
    void ApplyStateEffects(CWorldObject* object);
    void DropDraggedObject();
    void UpdateWaitTimeObjects(float dt);
    [[nodiscard]] bool HasCursorHint(CWorldObject* object);
    // The objects the player can act on now, those to hint only at the last left out while
    // others remain.
    void CollectActionableObjects(std::vector<CWorldObject*>* out);
    // While a hint runs: the room of that game holds a saved object to act on (*lastOnly: only
    // objects to hint at the last); outside a hint every room counts.
    [[nodiscard]] bool HasPendingAction(TGame& record, bool* lastOnly);
    [[nodiscard]] static bool IsSceneObjectActionable(const THOObject& saved, bool* lastHint);
    // Inventory use and composite objects (find_object_item_use.cpp).
    InventoryUse UseHeldItem(bool button);
    // Sub-games (find_object_subgames.cpp).
    void UpdateAutoInventoryItems();
    void FindSelfOpeningSubGame();
    void OpenSubGameOnClick(bool clickEdge);
    void CloseSubGameGroup(CWorldObject* object);
    [[nodiscard]] bool HasPendingSubGames();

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
    CWorldObject* m_lastFoundObject = nullptr;

    // The objects of every field, and of the fields this game owns, in registry order.
    [[nodiscard]] static std::vector<CWorldObject*> RegisteredObjects();
    [[nodiscard]] std::vector<CWorldObject*> ObjectsOfThisGame() const;

private:
    void CloseObjectDialog(bool byBackground);
    static void ShowCombinableHint(CMultiElement* strip, int i, int j, int kind);
    void UpdateHintDisplay(float dt);
    CWorldObject* PointAtDoor(bool* arrow);
    void AddListedCandidates(std::vector<CWorldObject*>* candidates);
    void RenderHintEmitters();
    void PlaceHintEmitter(int emitter, CWorldObject* target, const hgeVector& offset) const;
};
