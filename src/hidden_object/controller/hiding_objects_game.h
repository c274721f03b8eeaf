// The controller of one hidden-object location: it loads the location behind the loading
// screen, keeps the HUD controls and leaves the location when its screen goes. Exactly one
// lives, as a member of the hidden-object screen.
// Files: hiding_objects_game.cpp (shutdown, releasing the games, map visits),
// location_loading.cpp (loading a location), location_notepad.cpp (construction, the map
// files with the notepad, and the anchor circles), game_start.cpp (starting a game and the
// stage runner), game_switch.cpp (switching games), game_preload.cpp (neighbour
// preloading), level_flow.cpp (the frame of play), controller_frame.cpp (the render passes),
// level_stages.cpp (the stage list of a game and leaving it), stage_dialogs.cpp (moving on
// when a stage's dialog closes), sub_game_window.cpp and child_games.cpp (the sub-game window
// and its children), hud_buttons.cpp, bottom_panel.cpp and earthquake.cpp (the HUD),
// hud_drawing.cpp (the HUD pass), hud_received.cpp (the received-object dialog),
// flow_helpers.cpp (what the level flow and the HUD share).
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/vector.h"
#include "data/records/scene_desc.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "services/media/black_blender.h"
#include "services/media/sprite_drawing.h"
#include "services/media/theora_object.h"
#include "services/media/wind_effect.h"

class CBaseGame;
class CBaseGui;
class CFindObject;
class CCheckBox;
class CProfile;
class CText;
class CXDialog;
class CWorldObject;
class hgeResourceManager;
class hgeSprite;
struct RenderTargetEntry;
struct TGame;
struct TSubGameDesc;
struct TSubLocation;
struct TLocation;
struct TStateHidingObjDesc;
// Held through a pointer: the notepad record shares a page record's name with the progress,
// so the two headers never meet in one file.
struct TNodePad;

// The GUI layer of the hidden-object screen.

class CHidingObjectsGame {
public:
    CHidingObjectsGame();
    ~CHidingObjectsGame();
    CHidingObjectsGame(const CHidingObjectsGame&) = delete;
    CHidingObjectsGame& operator=(const CHidingObjectsGame&) = delete;

    // On the main thread before the loader starts: the profile's progress file is read
    // (unless a location was requested) there, since reading and writing it also touch the
    // profile manager. A null profile: none.
    void ReadProgress(CProfile* profile);
    // Runs on the loader thread after ReadProgress; a set stop flag ends the load between
    // two steps.
    void LoadLocation(const std::atomic<bool>& stop);
    // On the main thread once the loader is joined: the progress a new game started is
    // written.
    void SaveStartedProgress();
    // The location's data, resources and global rooms; false when its main.xml fails.
    [[nodiscard]] bool LoadLocationFiles(const std::string& name);
    // The location's world objects and games.
    void ReleaseGames();
    // Leaves the location: writes the progress of a fully loaded one and frees what the
    // load made. Safe on a load that stopped at any step.
    void Shutdown();

    // The notepad description from a "NotePad" file; anything else leaves it as it was.
    void LoadNotePad(const char* path);
    // The circles' description and the three circle lists from a "Circles_desc" file; false,
    // with both kept, when the file cannot be read or has another root.
    bool LoadCircles(const char* path);
    void ReleaseCircles();
    // The current location's visit key in the progress, which is then written.
    void RecordMapVisit();

    [[nodiscard]] bool IsLoaded() const { return loaded_; }

    // Starting games (game_start.cpp). Makes game `game` of sub-location `subLocation` the
    // current game (-1: the stored or start game): the outgoing game is kept for the
    // cross-fade (deleted at once when `immediate`), the new one made by the factory,
    // restored from the profile or loaded from its scene, and its stages run. `fresh`: the
    // game is entered anew; `replay`: passed to its Activate; `fromSwitch`: a game switch
    // asked for it. False when it stopped without a current game.
    bool StartGame(int subLocation, int game, bool fresh, bool replay, bool immediate, bool fromSwitch);
    // Forgets the current game and runs the global-map stage.
    void ReturnToMap();
    // Runs `stage` (an index of GameStageNames), which becomes the current stage.
    void RunStage(int stage);
    // Takes the first stage of the list and runs it; with none left the stages finish.
    void RunNextStage();
    // The current game's times and state into the profile, whose progress is then written.
    void StoreCurrentGame(bool withSceneState);
    // "global_map_dialog" closed with OK: the stored sub-location starts.
    void OnMapClosed();

    // The stage list of a game: its "game_behavior" names as stage numbers, only "game" in
    // free play, "global_map" left out before "game" while m_skipMapStage is set.
    void BuildGameStages(const TGame* record);
    // A game entered again skips the story it has told: the conversations and comics before
    // its "game" stage go.
    void DropStoryStagesBeforeGame();
    // The next stage runs; after the last one the game's end is looked at.
    void ContinueStages();
    // A game completed (or forced complete) while no level end runs goes to the end dialogs.
    void FinishStages();
    // The end dialogs' after-game conversation: the "dialog_after" of the record (null: the
    // current game's), unless it has none or its own "dialog_after" stage has told it.
    void ShowDialogAfter(const TGame* record);
    void FadeAndContinueStages();
    void ResumeAfterHelp();
    // The last comics of the game were shown: the progress is written finished, and the
    // main menu follows.
    void FinishGameAndLeave();
    void StartNextLocation();
    // The stage dialogs of GUI layer 2 continue the stages when they close; on the main
    // thread, since it subscribes to GUI events.
    void SubscribeStageDialogs();
    static void OnConversationClosed(void* sender, void* controller);
    static void OnComicsClosed(void* sender, void* controller);
    static void OnHelpClosed(void* sender, void* controller);
    // The global map closed: with OK the play goes on in the saved sub-location, with
    // cancel the menu opens (the main menu when there is none).
    static void OnGlobalMapOk(void* sender, void* controller);
    static void OnGlobalMapCancel(void* sender, void* controller);

    // Game switches (game_switch.cpp). SelectPlayer: the other player's stored game becomes
    // the pending game, switched to by the level flow.
    void SelectPlayer(int player);
    static void OnPlayer1Button(void* sender, void* controller);
    static void OnPlayer2Button(void* sender, void* controller);
    // The sub-location a game asked for starts with the game stored for it.
    void EnterPendingSubLocation();
    // "global_map_dialog_locations" closed: the chosen location and sub-location start.
    void OnLocationChosen();
    static void OnLocationsClosed(void* sender, void* controller);
    // The pending game replaces the current one: through a fade to black unless `immediate`
    // or the cross-fade between games is on.
    void BeginGameSwitch(bool immediate);
    void BeginGameSwitchNow();
    void SwitchToPendingGame();
    // A sub-game played as the location's game goes back to its return game.
    void ReturnFromSubGame(const TGame& record);
    // m_fader reached black: the fade's purpose (g_transitionMode) is carried out.
    void OnFadeEvent();
    static void OnFaderBlack(void* sender, void* controller);
    // m_fader's black event; on the main thread once the location is loaded.
    void SubscribeGameSwitch();

    // Neighbour preloading (game_preload.cpp): the sprites of the games the current one leads
    // to are taken ahead, one game per frame, so a start never stalls. `game` null: the
    // current game's neighbours; `except` (-1 none) is left out.
    void CollectNeighbourGames(TGame* game, int except);
    // The neighbours other than the current game and `except` wait to be taken; sprites kept
    // for games that are no neighbours any more go back.
    void PreloadNeighbourSprites(int except);
    // The next neighbour waiting (all of them with `now`).
    void PreloadNeighbourGames(bool now);
    void PreloadGameScene(int gameNumber);
    // A sub-game neighbour: a game of its type loads its description and pictures, and is
    // kept until the next preload when it holds them.
    void PreloadGame(TGame* record);
    // With "cheat_mega_fast", once the location is loaded: the games marked "pre_cashe_res",
    // then the particles and the movies' animations that the first sub-location's rooms can
    // show.
    void PreloadForFastStart();
    static void PreloadAllLocationGames(TLocation& location);
    static void PreloadStateParticles(const std::set<const TStateHidingObjDesc*>& states);
    void PreloadStateMovies(const std::set<const TStateHidingObjDesc*>& states);
    [[nodiscard]] std::set<const TStateHidingObjDesc*> FirstSubLocationStates();
    // Sprites kept for games that are no neighbours any more are given back.
    void ReconcilePreloadSprites();
    void ReleasePreloadedSprites();
    // Every preloaded sprite goes and nothing waits (a start that restored nothing, shutdown).
    void DropPreload();
    // Every sprite left in the shared cache is freed, however many references it had.
    static void ReleaseCachedSprites();

    // The sub-game window (sub_game_window.cpp): a game of the sub-location opened over the
    // scene, drawn into "MiniGameTexture1". `modal`: a click outside does not close it.
    // Nothing opens without the game's record or class.
    void OpenSubGame(int gameNumber, const TSubGameDesc* desc, int modal);
    // Stores and settles the child games; nothing while a finished child's results are
    // being applied.
    void CloseSubGame();
    // Finished children give their results to the current game once; with finishAll every
    // child whose results went in is deleted.
    void SettleSubGames(bool finishAll);
    // The record's activated, iterated and accepted objects into the profile, once.
    void ApplyChildGameResults(CBaseGame* game);
    // The child moves on to its inside view.
    void AdvanceSubGameFrame(CBaseGame* game);
    // The live children's states into the profile's record of the sub-location; the game
    // numbered exceptGame (-1 none) gets empty texts.
    void StoreSubGameStates(int exceptGame);
    // The live children into the window's target, and the window's fades.
    void RenderSubGameWindow();
    // A new press outside the window asks it to close.
    void HandleClickOutsideWindow(CBaseGame* game);
    // The play state's part for the window: a click outside closes it (true while a window
    // is open, when the current game waits), the children are updated and a finished one
    // leads to the closing state.
    bool UpdateSubGameClicks();
    void UpdateChildGames(float dt);
    void UpdateClosingChildGames(float dt);
    void CheckFinishedChildGames();
    // The closing state: once the waits are over the finished child goes and play goes on.
    void UpdateSubGameClosing(float dt);
    // Every live child game of every record is deleted (the location's release).
    static void DeleteChildGames();
    // True while a child record of the current record holds a live game.
    [[nodiscard]] static bool HasOpenSubGame();

    // The bottom panel (bottom_panel.cpp): the search-list arrangement (inventorySide
    // false) or the drawer arrangement; `now` lands every move at once.
    void ShowSearchList(bool inventorySide, bool now);
    void ShowInventoryTab();
    void ShowSearchListTab();
    void SwapPanelTabs();
    void LeaveSearchTabForGiveHint();
    void RefreshSearchList(CBaseGame* game, bool now);
    void RestoreSearchList();
    void ShowScenesListAgain();
    void AutoSwitchPanels(bool switchNow, bool force);
    // Per frame: the drawer follows the mouse, the flights and the hints.
    void UpdateInventoryDrawer();
    void SyncBottomPanel();
    void DrawBottomPanel();
    [[nodiscard]] bool IsMouseOverInventoryArea();
    [[nodiscard]] bool IsPanelLocked();
    [[nodiscard]] bool NoChildOnPlayFrame();
    void ShowFrameDescription(CBaseGame* game);
    // Writes the translated key unless both the key and the shown text are not empty.
    static void SetLocalizedText(const std::string& key, CText* control);

    // The HUD's buttons and dialogs (hud_buttons.cpp): subscribed on the main thread once
    // the location is loaded.
    void SubscribeHudHandlers();
    // "button_menu": back to the main menu once the fader is black.
    // "ButtonMenu": "menu_dialog", else the main menu.
    void OpenMenu();
    void OnBackToMenu();
    void ShowLaboratory();

    // The earthquake (earthquake.cpp): a second start while one runs is ignored.
    void StartEarthquake(float strength);
    void UpdateEarthquake(float dt);
    // The frame's part of the HUD: the notepad in front, the earthquake, the drawer and the
    // bottom panel.
    void UpdateHudPanels(float dt);
    // The search list of the game in play filled again: at once (a window's game has closed
    // over it), or once its finds have changed since the last look.
    void RefillSearchList(bool now);

    // Shared by the level flow and the HUD (flow_helpers.cpp).
    // The stage key of the current location entry, sub-location and game; empty without
    // the entry.
    [[nodiscard]] static std::string MakeStageKey();
    [[nodiscard]] static bool MayFinishGame();
    static void AdvanceToNextGame();
    static void RecordLinkedGameNames(const TGame* record);
    // The current game's finds per object type are added to the profile's counters.
    static void CountStoredObjects();
    static void ShowPlayerButtons(int player);
    void ShowTaskButton();
    void StartNotebookEmitter();
    // The next entry of a game's received objects, and its advance.
    [[nodiscard]] static int ReceivedEntryIndex(const TGame* record);
    static void AdvanceReceivedEntry(const int* gameNumber);

    // The child games (child_games.cpp).
    [[nodiscard]] bool HasFlyingObjects();
    [[nodiscard]] CBaseGame* FindPlayingChildGame();
    void ResetPlayingChildGame();
    [[nodiscard]] bool IsMouseOverExitMask(CBaseGame* game);
    // The game's objects waiting in timed states are moved through them at once.
    void FastForwardWaitingObjects(CBaseGame* game, bool updateGame);
    // The developer keys' requests (debug_requests.cpp).
    [[nodiscard]] bool DebugSolveKey();
    void TakeDebugRequests();
    void TakeDebugMenuRequest();
    void TakeDebugQuakeRequest();
    void TakeDebugStopMovies();
    void TakeDebugFastSkip(int frame);
    void DebugChargeHint();
    void DebugSolveBoard();
    // The window's close button (also a click outside it) and its skip button.
    void RequestWindowClose();
    void SkipSubGame();
    void LoadHintBehavior();
    void ShowMatch3ModeButtons(bool visible);
    void SetMatch3ButtonsAlpha(int alpha);
    void ResetTemplateButton();

    // The frame of play (level_flow.cpp).
    void Update(float dt);
    // The render passes (controller_frame.cpp).
    void RenderCurrentGame();
    // The current game into a render target: background and world objects; the result is
    // the alpha the target is drawn with.
    float RenderCurrentGameToTarget();
    // The outgoing game drawn as it was left (unless skip) into the current render target;
    // the result is the alpha its captured picture is shown with.
    float RenderFadingGameToTarget(bool skip);
    void RenderOverlay();
    // After the games' pictures: the scene dims behind the sub-game window, the menu layer's
    // buttons take the arrow pointer, and the fades to the menu or the next location show
    // the fader's alpha over the whole scene.
    void DrawSubGameBackdrop();
    // The current game's wind over its picture.
    void RenderWind() const;
    // The host scene's question: a won sub-game waits with no modal dialog open.
    [[nodiscard]] bool IsWonSubGameWaiting() const;
    // The HUD pass (hud_drawing.cpp): the menus, the bottom panel, the sub-game window's
    // picture with its buttons and skip movie, the hint charge, the emitters and the dimming;
    // it also keeps the HUD controls' states in step with the play.
    void DrawHud();
    [[nodiscard]] bool IsPlaying() const { return m_flowState == kFlowPlay || m_flowState == kFlowResumed; }

    // The end of a game (level_flow.cpp). FinishGame: the current game is done, the next
    // game of the sub-location starts or the map follows. EndLevel: the answer of
    // "exit_splash" (OK: true). ShowLevelResult: "exit_splash", or the end at once.
    void FinishGame();
    void EndLevel(bool withResult);
    void ShowLevelResult();
    void ReplayGame();
    // "ButtonSkip": the game ends when the player may leave it.
    void SkipGame();
    // "exit_splash" answered: OK ends the level with its result, cancel without.
    static void OnExitSplashOk(void* sender, void* controller);
    static void OnExitSplashCancel(void* sender, void* controller);
    // The hint and skip movies of the player's difficulty (casual, expert); another mode
    // keeps the names.
    void SetDifficultyMovies();

    // The received objects (hud_received.cpp): "Get_Object" shows the due entry of `game`'s
    // objects; with `take` they go into the location's store (not for a sub_game). The
    // kill_inventory names leave the store first. Nothing in free play. Always true.
    bool ShowReceivedObject(TGame* game, bool take, bool atDialog);
    // With `close` the dialog closes; otherwise the current game's next entry is shown and
    // the dialog stays until the next press.
    bool ContinueReceivedObjects(bool close, bool atDialog);
    // The shown entry's objects fly into the inventory; true when it was the last entry or
    // nothing could be taken.
    [[nodiscard]] static bool TakeReceivedObjects(bool atDialog);
    // "MainBackGround" of "Get_Object" pressed (GUI event 16): take, then the next entry.
    static void OnGetObjectPressed(CBaseGui* sender, CHidingObjectsGame* owner);
    void SubscribeReceivedObjects();

    // Hints, the hint charge and tasks (hud_hints.cpp, hud_tasks.cpp). The handlers are those
    // of "ButtonHint" and "ButtonTask" (GUI event 0), subscribed on the main thread.
    static void OnHintButton(CBaseGui* sender, CHidingObjectsGame* owner);
    static void OnTaskButton(CBaseGui* sender, CHidingObjectsGame* owner);
    void SubscribeHintButtons();
    // "ButtonGameMap": "map_dialog" filled from the first notepad page and shown.
    void FillMapDialog();
    // "Resume" in the game's menu.
    void ResumeFromMenu();
    // A place of another game picked on "map_dialog": the open sub-game window closes, the
    // current game runs once more and is sent to that game, the panel shows the drawer.
    void JumpFromMap(int gameNumber, float dt);
    // Between two games: a game starting, won or lost, a switch or the stages; the tutorial
    // waits meanwhile.
    [[nodiscard]] bool IsBetweenGames() const;
    // The hint engine's request while a tutorial step waits for the hint button: the recharge
    // movies and the screen's video stop at once, and the hint is charged on the next frame.
    void StopHintRechargeMovies();
    // A hint or a task shown: the button hides while the charge movies play.
    void StartHintChargeMovies();
    [[nodiscard]] bool IsHintCharged() const;
    static constexpr float kMovieStep = 0.01f;

    // Level-flow states (m_flowState).
    static constexpr int kFlowIdle = 0;
    static constexpr int kFlowPlay = 2;
    static constexpr int kFlowResumed = 3;
    static constexpr int kFlowWon = 4;
    static constexpr int kFlowSubGameClosing = 5;
    static constexpr int kFlowEndDialogs = 6;
    static constexpr int kFlowLost = 7;
    static constexpr int kFlowSwitchGame = 10;
    static constexpr int kFlowEnterSubLocation = 11;
    static constexpr int kFlowNextLocation = 14;
    static constexpr int kFlowTeleportZoom = 15;
    static constexpr int kFlowFinalComics = 16;

    // The level flow and the stage runner.
    int m_flowState = kFlowIdle;
    std::vector<int> m_stages;
    int m_currentStage = -1;
    bool m_skipMapStage = false;
    bool m_firstStage = true;
    bool m_gameEndPending = false;
    bool m_forcedComplete = false;
    bool m_startFromMap = false;
    // The fader shows the fade of the map closed with cancel.
    bool m_followingMapFade = false;
    // The global map was closed by a press on a place (a cancel) and no place entered since.
    bool m_mapCancelled = false;
    // The game whose search list was looked at last, and its finds then: its own count of
    // finds and the sum of its found counts.
    const CBaseGame* m_listedGame = nullptr;
    std::pair<int, int> m_listedFinds;
    int m_stageRunCount = 0;
    bool m_revealOnNextMap = false;
    bool m_mapRevealPending = false;
    int m_pendingGame = -1;
    // The pending game was asked for in play (a door, a player button): a sub-game left so is
    // not finished, so the switch does not take it back to the game it returns to.
    bool m_switchByDoor = false;
    int m_pendingSubLocation = -1;
    float m_endWaitTimer = 0.0f;
    // "exit_splash" is closed for a replay: its answer ends nothing.
    bool m_replaying = false;
    // The after-game conversation of the end dialogs has been started.
    bool m_endDialogsShown = false;
    // The scene skips its capture of the current game into "GameTexture2" for one frame.
    bool m_skipTargetCapture = false;
    // The area the children drew into the sub-game window's target this frame.
    DrawnArea m_windowArea;
    // The fast teleport: the seconds before its emitter may end and the zoom it runs toward.
    float m_teleportDelay = 0.0f;
    float m_teleportZoom = 0.0f;
    // The scale every live child game takes at the end of a frame and after its state is stored.
    float m_childScale = 1.0f;
    // What the find game hands over when the player zooms into an object (a sub-game without
    // the mini window): the record's "special_scale_delta" and "starting_origin_shift", the
    // opener's "scale_translate" and the zoom centre, the opener's middle less the screen's
    // middle in world units. The fast zoom itself grows about the clicked point.
    struct SubGameZoom {
        hgeVector scaleDelta;
        hgeVector originShift;
        bool scaleTranslate = false;
        hgeVector centre;
    };
    SubGameZoom m_subGameZoom;

    // The sub-game window: a finished child is being closed; the player or the skip button
    // asked to close it, to hide its buttons or to move it to its inside view; it fades out;
    // the wait before it goes; the child that finished; the object whose click waits for the
    // window to close; the notepad is in front.
    bool m_subGameFinished = false;
    bool m_subGameClosing = false;
    bool m_closeRequested = false;
    bool m_hideButtonsRequested = false;
    bool m_advanceFrameRequested = false;
    bool m_windowFadeOut = false;
    float m_subGameCloseTimer = 0.0f;
    CBaseGame* m_closingSubGame = nullptr;
    CWorldObject* m_pendingClickObject = nullptr;
    bool m_notepadOpen = false;
    bool m_mouseWasDown = false;

    // The earthquake: each axis's offset, its target, whether it moves and on which side;
    // the decaying strength, the camera it shakes around, and the picture's way back to 1.0.
    float m_quakeOffsetX = 0.0f;
    float m_quakeOffsetY = 0.0f;
    float m_quakeTargetX = 0.0f;
    float m_quakeTargetY = 0.0f;
    bool m_quakeMovingX = false;
    bool m_quakeMovingY = false;
    bool m_quakePositiveX = true;
    bool m_quakePositiveY = true;
    float m_quakeStrength = 0.0f;
    float m_quakeCameraX = 0.0f;
    float m_quakeCameraY = 0.0f;
    bool m_quakeAlphaRestore = false;
    // Seconds before the bottom panel may switch by itself.
    float m_panelSwitchTimer = 0.0f;
    // The parent's search list while a child game shows a list of its own.
    std::vector<CListBoxBaseElement> m_parentListItems;
    bool m_parentListSaved = false;

    // Neighbour preloading: scene descriptions read for it, by game number; the games whose
    // sprites wait to be taken; the sprites taken, by sprite key; the neighbours.
    struct PreloadedSprite {
        hgeSprite* sprite = nullptr;
        int count = 0;
        int game = -1;
    };
    std::map<int, std::vector<TWorldField>> m_sceneCache;
    std::set<int> m_preloadGameNumbers;
    std::map<uint32_t, PreloadedSprite> m_preloadedSprites;
    std::set<TGame*> m_neighbourGames;
    std::vector<std::unique_ptr<CBaseGame>> m_preloadedGames;
    // The camera position kept for a game switch, and the outgoing game's for its picture and
    // its overlays.
    hgeVector m_switchCamera;
    hgeVector m_fadingCamera;

    CBlackBlender m_fader;
    RenderTargetEntry* m_miniGameTarget = nullptr;
    std::string m_hintDevastationMovie;
    std::string m_hintMovieName;
    std::string m_skipMovieName;
    // Approaches mini_window_coeff_open while a child game is on its play frame: the alpha of
    // "MiniGameBtn" and "place_desc".
    float m_miniWindowOpen = 0.0f;
    // Over the hint button after a hint: the charge movie and the one-shot burst.
    CTheoraObject m_hintChargeMovie;
    CTheoraObject m_hintChargeMovie2;
    // HUD controls, null when the layer lacks them.
    CBaseGui* m_hintButton = nullptr;
    CBaseGui* m_taskButton = nullptr;
    CBaseGui* m_scoresText = nullptr;
    CBaseGui* m_scores2Text = nullptr;
    CBaseGui* m_timeLeftText = nullptr;
    CBaseGui* m_emotionsText = nullptr;
    CBaseGui* m_moneyText = nullptr;
    CCheckBox* m_lockButton = nullptr;
    CBaseGui* m_gameMapButton = nullptr;
    CBaseGui* m_mapDialog = nullptr;
    CBaseGui* m_resetButton = nullptr;
    // Global sprites, null when missing.
    hgeSprite* m_hintGraySprite = nullptr;
    hgeSprite* m_hintGreenSprite = nullptr;
    hgeSprite* m_hintTextSprite = nullptr;
    hgeSprite* m_timeGreenSprite = nullptr;
    hgeSprite* m_timeYellowSprite = nullptr;
    hgeSprite* m_timeOverSprite = nullptr;
    std::vector<hgeSprite*> m_bubbleSprites;
    // Emitters, -1 when none.
    int m_notebookEmitter = -1;
    int m_menuEmitter = -1;
    int m_hintReadyEmitter = -1;
    int m_hintNotReadyEmitter = -1;
    // The progress's inventory flag as the load found it.
    bool m_inventoryFlagSeen = false;
    std::unique_ptr<hgeResourceManager> m_mapResources;
    // The current game's wind, which the scene background moves; null without one.
    std::unique_ptr<CWindEffect> m_wind;
    std::unique_ptr<TNodePad> m_notePad;  // never null
    float m_circlesTimer = 0.0f;

private:
    void MakeGlobalGame();
    void PreloadSprite(uint32_t key, int gameNumber);
    static void ReleaseEntry(uint32_t key, PreloadedSprite* entry);
    int ChooseGame(CProfile* profile, int subLocation, int game, bool* resume);
    bool CreateCurrentGame(TGame& record);
    bool RestoreOrLoad(CProfile* profile, TGame& record, int subLocation, bool replay, bool fresh);
    void FinishStart(CProfile* profile, TGame& record, int subLocation, bool replay, bool restored);
    void RunConversationStage(const std::string& file);
    void RunComicsStage(const std::vector<std::string>* pages);
    void RunMapStage();
    // The map of the stage filled, null when the screen lacks it: the story's global map, and
    // in free play the chooser of the levels reached.
    CXDialog* FillGlobalMap();
    CXDialog* FillLocationChooser();
    void RunGameStage();
    // True when the help opened: the play waits for it to close.
    bool ShowGameHelpOnce();
    // The started game's wind replaces the last game's.
    void RemakeWind(const TGame& record);
    void ClearWind();
    // False when the rest of the play frame (the hint charge) does not run.
    [[nodiscard]] bool UpdatePlay(float dt);
    void RestoreChild(CBaseGame& child, TGame& record);
    void InitChild(CBaseGame& child, const TGame& record);
    // A child's objects drawn once with the window's alpha, before its state is taken.
    void DrawObjectsOnce(CBaseGame* game);
    void ShowChildDescription(CBaseGame& child, const TGame& record);
    void SaveParentList();
    void PutParentListBack();
    void RestoreParentList();
    void RestoreParentHud();
    void UpdateParentOnItsList(float seconds);
    void FadeSubGameWindow(bool windowOpen);
    void FinishChildGame(TGame& record, bool wasClosing);
    void CloseOpenDrawer();
    // One axis of the earthquake, through its four members.
    struct QuakeAxis {
        float* offset;
        float* target;
        bool* moving;
        bool* positive;
    };
    void ShakeAxis(QuakeAxis axis, float speed) const;
    [[nodiscard]] bool InventoryActionPending();
    void UpdateWon(float dt);
    void UpdateFlowState(float dt, bool movieWasPlaying);
    void KeepMapButton();
    void ShowPlayerScore() const;
    void KeepLockButton();
    [[nodiscard]] bool UpdateScreenVideos(float dt);
    void UpdateMapReveal();
    void TakeHintRecharge();
    // Per-frame rules around play (frame_rules.cpp).
    void UpdateNotebookEmitter(float dt);
    void UpdateStripUnderTutorialCard(float dt);
    void UpdateModelessPanels(float dt);
    void ShowThreadState();
    void FollowMapFade();
    void KeepLaboratoryButton();
    void RaiseFirstHiddenAccept();
    void OfferLaboratoryOnce();
    void PrepareExitSplash() const;
    void UpdateCrossFade(float dt, bool updateCurrent);
    void AdvanceCrossFade();
    void CrossFadeUnderStages();
    void FollowTeleport();
    void FollowGameRequests(CFindObject& game);
    void UndoTeleportZoom();
    void WinGame();
    void UpdateHintCharge(float dt, bool movieWasPlaying);
    void KeepHintButtonWithCharge();
    void UpdateEndDialogs(float dt);
    void UpdateNextLocation();
    // The HUD pass's steps (hud_drawing.cpp).
    void KeepHudButtonsInStep(CBaseGame* child);
    void DrawGameOverlays();
    void DrawSubGameWindowPicture();
    void DrawBottomControls();
    void DrawSearchOrWindowButton(CBaseGui* back, CBaseGui* searchButton, CBaseGui* windowButton);
    void IntroduceInventory(bool drawnAny);
    void UpdateInventoryFlag(CProfile* profile);
    void DrawHintCharge(CBaseGame* child);
    void DrawHintSprites(bool moviePlaying);
    void DrawHudEmitters();
    void DrawCanvases();
    void DrawSkipMovie(CBaseGame* child);
    void DrawTeleportEmitter();
    void DrawArrowsAndHintTargets();
    // The flow states of a game switch, a sub-location entered and the teleport's zoom.
    void UpdateTeleportZoom(float dt);
    void SwitchToPendingGameState();
    static void SaveProgressBeforeStart();
    void EnterPendingSubLocationState();
    void MoveToNextGame(CProfile* profile);
    void LeaveSubLocation(CProfile* profile);
    [[nodiscard]] const TSubLocation* NextOpenSubLocation(CProfile* profile) const;
    void StartFollowingGame(CProfile* profile, int subLocation, int gameNumber);
    static void LeaveCurrentGame();

    void PrepareScreen();
    void PreloadBlurSprites();
    void LoadSharedObjects();
    void ReadProgressSprites();
    [[nodiscard]] const std::string* ChooseLocation() const;
    void LoadMapFiles(const std::string& name);
    void StartProgress();
    void BindHudControls();
    void BindDialogs();
    void ArrangePanels();
    void ReleaseHandles();
    void StoreGamesOnLeaving(CProfile* profile);
    void FinishCompletedGame(CProfile* profile);

    CProfile* profile_ = nullptr;
    bool progressRead_ = false;
    bool progressStarted_ = false;  // a new game's progress waits to be written
    // Set once the load ran to its end; only then is the progress written on leaving.
    bool loaded_ = false;
    // The first game start of a location has looked for its global game.
    bool globalGameTried_ = false;
};

// The render targets of the cross-fade: the outgoing game's last picture and the current game.
inline constexpr const char* kFadingGameTarget = "GameTexture1";
inline constexpr const char* kCurrentGameTarget = "GameTexture2";
// What a captured picture is cleared to before the game is drawn into it.
inline constexpr uint32_t kOpaqueBlack = 0xFF000000;
// A game the controller owns leaves: its world objects are unregistered and its record no
// longer names it as live. Null is nothing.
void DeleteGame(CBaseGame* game);
// The fading game is deleted and cleared, and the previous game with it when it is that game.
void DeleteFadingGame();
// The picture a game's captured frame holds: its background and world objects, in the order
// the game asks for. Null is nothing.
void DrawGame(CBaseGame* game);
// The game's background and world objects drawn into the named target over black; nothing
// without the target.
void DrawGameIntoTarget(const char* target, CBaseGame* game);

// The first child game of the current game's record that has a live game (its sub-games in
// order); null when none.
[[nodiscard]] CBaseGame* FirstLiveChildGame();
// Some child game of the current game's record is on its play frame in the sub-game window.
[[nodiscard]] bool HasChildOnPlayFrame();
// The live child games of the current game's record, by game number.
[[nodiscard]] std::vector<CBaseGame*> LiveChildGames();
// The current sub-location's game numbered n is finished for the doors of the game `from`
// (the one the player stands in when he clicks them): the controller does not switch to it
// again, so its doors show no door cursor either. The one-argument form is from the game last
// started.
[[nodiscard]] bool IsFinishedGame(int game, const TGame* from);
[[nodiscard]] bool IsFinishedGame(int game);

class hgeVector;
// The i-th open anchor circle's position plus the circles' counter offset; false for an i
// outside the open circles.
[[nodiscard]] bool GetCircleAnchor(int i, hgeVector* out);

// The controller an event handler or a GUI callback was registered with.
inline CHidingObjectsGame& Controller(void* owner) {
    return *static_cast<CHidingObjectsGame*>(owner);
}
