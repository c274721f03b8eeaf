// The base of every clickable thing of a scene or game: built from one object description,
// it walks through the description's states, each deciding what the object shows, which
// sounds it plays and what a click on it means (its state mode).
#pragma once

#include <array>
#include <set>
#include <string>

#include "core/engine/vector.h"
#include "game/picture_scale.h"
#include "services/media/sprite_effects.h"

class CLayeredMovie;
class CTheoraObject;
class hgeSprite;
struct THidingObjectDesc;
struct TObjectParticles;
struct TStateHidingObjDesc;

// The state modes, by position: a state's mode number is the index of its mode here.
enum StateMode {
    kModeToInventory,
    kModeClick,
    kModeActiveAny,
    kModeActiveDrag,
    kModeDialogActive,
    kModePersDialog,
    kModeGroupObj,
    kModeAutoPlayGame,
    kModeCombineObjOnCreate,
    kModeNextLocationStart,
    kModeSwapSpriteStates,
    kModeWaitTime,
    kModeMoviePlay,
    kModeScrollToBackScreen,
    kModeAviPlay,
    kModeCreatePalette,
    kModeToBrush,
    kModeToPaint,
    kModeCutScene,
    kModeEarthQuake,
    kModeToNotepad,
    kModeLantern,
    kModeAcceptObject,
    kModeGiveMap,
    kModeToNotePadFly,
    kModeKorumMemory,
    kStateModeCount
};
extern const std::array<const char*, kStateModeCount> StateModeNames;

// The first mode of the table whose name occurs anywhere in text; -1 when none does.
[[nodiscard]] int GetStateModeNumber(const std::string& text);

class CWorldObject {
public:
    enum Kind { kSpriteObject = 0, kAnimObject = 1, kMatch3Tile = 2, kMovieObject = 3 };

    CWorldObject();
    CWorldObject(const CWorldObject&) = delete;
    CWorldObject& operator=(const CWorldObject&) = delete;

    // The virtual operations, in their fixed order.
    virtual ~CWorldObject();
    virtual bool LoadByName(const char* name);
    virtual bool SetDescriptor(THidingObjectDesc* desc);
    virtual bool LoadResources();
    virtual void ReleaseResources();
    virtual void Render() = 0;
    virtual void Update(float dt);
    virtual void UpdateStateSounds(float dt);
    [[nodiscard]] virtual bool HitTest(float x, float y) = 0;
    virtual void SetPosition(float x, float y);
    virtual void Vanish();
    virtual void Unregister();
    virtual void StartFoundEffect() {}
    [[nodiscard]] virtual hgeVector GetPosition() const { return position; }
    [[nodiscard]] virtual THidingObjectDesc* GetDescriptor() const { return descriptor; }
    virtual void SetAnimParamA(float) {}
    [[nodiscard]] virtual float GetAnimParamA() const { return 0.0f; }
    virtual void SetAnimParamB(float) {}
    [[nodiscard]] virtual float GetAnimParamB() const { return 0.0f; }
    virtual void GetMovieName(std::string* /*name*/) const {}
    virtual int CreateEmitter(const char* name);
    virtual void StartEmitter();
    // immediate: the sprite kind switches sprites without a cross-fade.
    virtual void AdvanceState(bool immediate);
    virtual void SwapSprites() {}
    virtual void SetEnabled(bool value) { enabled = value; }
    [[nodiscard]] virtual bool IsEnabled() const { return enabled; }
    [[nodiscard]] virtual bool IsBusy() const { return false; }
    // A match-3 tile arms its special effect to start after delay seconds.
    virtual void OnMatch3Event(float /*delay*/) {}
    // Re-arms the state sounds.
    virtual void PrepareStates();
    virtual void LoadSprites() {}

    // The current state: the last one once stateIndex has run past it; null without a
    // descriptor, with no states or a negative index.
    [[nodiscard]] TStateHidingObjDesc* GetCurrentState() const;
    // Its index: a door taken once stays the door of its last state.
    [[nodiscard]] int GetCurrentStateIndex() const;
    [[nodiscard]] TStateHidingObjDesc* GetPreviousState() const;
    [[nodiscard]] int GetStateMode() const;
    [[nodiscard]] bool IsScaleTranslate() const;
    [[nodiscard]] bool IsAutoPlay() const;
    [[nodiscard]] bool IsActiveObj() const;
    [[nodiscard]] bool IsIterateObj() const;
    [[nodiscard]] bool IsAcceptObj() const;
    bool GetCursor(std::string& cursor) const;
    [[nodiscard]] std::string GetFalseClickDialog() const;
    [[nodiscard]] std::string GetInventoryCastObj() const;
    // index 1 is mode_param, 2 to 6 mode_param2 to mode_param6.
    [[nodiscard]] std::string GetModeParam(int index = 1) const;
    [[nodiscard]] std::string GetInventoryObj() const { return inventory_obj; }
    // byLookup: the state's sprite by name from the location's resources.
    [[nodiscard]] hgeSprite* GetStateSprite(bool byLookup) const;
    [[nodiscard]] hgeSprite* GetRenderSprite() const;
    [[nodiscard]] hgeSprite* GetDragSprite() const;
    [[nodiscard]] hgeSprite* GetOverSprite() const;
    [[nodiscard]] hgeSprite* GetWindowSprite() const;
    [[nodiscard]] hgeVector GetWindowSpriteDelta() const;
    void PlayLoopSound();
    void PlayStateMovie();
    void StartStateVideo(bool loop);
    // alpha, when given, caps every emitter and movie drawn.
    void RenderStateEffects(const hgeVector& position, const int* alpha);
    void StopEmitter();

    bool showingMainSprite = true;
    CTheoraObject* transitionVideo = nullptr;  // the state's transition clip while it plays
    CLayeredMovie* transitionMovie = nullptr;  // the state's transition movie while it plays
    int transitionEmitter = -1;                // owned by the state
    hgeVector transitionEmitterOffset;
    float transitionEmitterTime = 0.0f;
    bool videoSuppressed = false;
    float glowAlpha = 0.0f;
    float scale = 1.0f;
    hgeVector scaleCentre = kPictureScaleCentre;  // the screen point the scale keeps in place
    bool enabled = true;
    // A disabled object is not drawn, except one whose finished sub-game left it in its next
    // state: it keeps that picture and takes no more clicks.
    bool drawnWhileDisabled = false;
    float drawScale = 1.0f;
    hgeVector position;
    int emitter = -1;
    bool showSilhouette = false;
    bool manual_render = false;
    CWorldObject* linkedObject = nullptr;
    bool active = true;
    int stateIndex = 0;
    std::string inventory_obj;
    int click_type = 0;
    hgeVector drawOffset;
    bool appearing = false;
    int sub_object = 0;
    float rotation = 0.0f;
    int kind = -1;
    THidingObjectDesc* descriptor = nullptr;  // owned by the world-object manager
    bool hide = false;
    int layer = 0;
    int baseLayer = -1;
    CScaleFadeEffect vanishEffect;
    CScaleEffect foundEffect;
    int effectKind = 0;  // 0 none, 1 vanishing, 2 found pulse
    int hide_type = 0;
    bool loop = false;
    int receiver_mutex = 0;
    int combi_mutex = 0;
    int hide_mutex_secret = 0;
    int hide_object_mutex = 0;
    float time_secret_last = 0.0f;
    float alpha = 255.0f;
    int bonus_score = 0;
    int creationLayer = 0;
    const void* drawnByGame = nullptr;
    float particleWait = 0.0f;
    float particleFire = 0.0f;
    int loopChannel = -1;
    std::set<int> oneShotChannels;
    bool soundsPaused = false;

protected:
    // The description's sprites are being loaded: the getters answer null.
    [[nodiscard]] bool SpritesUnavailable() const;

private:
    [[nodiscard]] int StateCount() const;
    [[nodiscard]] bool ValidStateIndex() const;
    void EnterState(TStateHidingObjDesc* state);
    void UpdateStateParticles(TStateHidingObjDesc* state, float dt);
    void UpdateTransitionEmitter(float dt);
    void UpdateStateMedia(TStateHidingObjDesc* state, float dt) const;
    void PauseSoundsForConversation(TStateHidingObjDesc* state);
    void DestroyTransitionMovie();
    // The other live objects of the description forget what they borrow from its states.
    void DropBorrowedOfSharers() const;
};

// A particle that fires for a random time and then waits a random time, while the object
// is active: the state's own particle and each entry of its particle array.
struct ParticleCycle {
    int& emitter;
    float& wait;
    float& fire;
    float waitMin, waitMax, fireMin, fireMax;

    void Step(bool active, float dt) const;
};
