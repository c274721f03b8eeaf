// The engine object behind hgeCreate. The operations are spread over engine_*.cpp by
// concern; the parts they use (graphics, input, timer, log...) are classes of their own.
#pragma once

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/engine_config.h"
#include "engine/engine_log.h"
#include "engine/frame_timer.h"
#include "engine/graphics.h"
#include "engine/hge.h"
#include "engine/input_script.h"
#include "engine/input_state.h"
#include "engine/random_generator.h"
#include "engine/resource_loader.h"
#include "engine/window.h"

// Implements the HGE interface as one reference-counted object that owns the parts doing the work.
// Short calls are forwarded in place to graphics_, input_, timer_, random_ or resources_. Acquire
// and Release control its life, System_Initiate and System_Shutdown bracket the time in which
// renderer, window and sound exist, and System_Start runs the frames in between. Settings sit in
// plain members with defaults, so a game may set them before initiating. The reference count and
// the front request are shared with other threads, one under a lock, the other atomic.
class AudioMixer;
class IWindowSystem;
// Defined with the mixer, so this header needs no complete AudioMixer.
struct AudioMixerDeleter {
    // Lets an owner of an AudioMixer be compiled where the type is merely declared;
    // std::default_delete would not compile there.
    void operator()(AudioMixer* mixer) const;
};

// Constructor and destructor are private, so an Engine cannot be put on the stack outside the
// count.
class Engine final : public HGE {
public:
    // The process's one engine, made on first use; every call adds a reference. Helper
    // objects take and drop references on loader threads too, so both are thread-safe.
    static Engine* Acquire();
    // The last call deletes the object, so a caller must not use its pointer after giving up its
    // reference.
    void Release() override;

    // On false, System_GetErrorMessage has the reason. Screen size, HGE_ZBUFFER and HGE_USESOUND
    // are read here, so they have to be set before.
    bool System_Initiate() override;
    // Stops sound and renderer and closes the window but keeps settings and callbacks, so
    // System_Initiate may follow again.
    void System_Shutdown() override;
    // Blocks for the whole run of the game. Needs a successful System_Initiate and a frame
    // function, and returns false at once without them.
    bool System_Start() override;
    // The pointer is good until error_ changes.
    const char* System_GetErrorMessage() override { return error_.c_str(); }
    // The format is argument 2 and its values start at 3, because the hidden `this` counts as
    // argument 1.
    void System_Log(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    void System_Snapshot(const char* fileName) override;
    // Call after changing the size or HGE_WINDOWED on a running engine; the setters alone leave
    // the screen as it is.
    bool System_ResetVideoMode() override;

    void System_SetStateBool(hgeBoolState state, bool value) override;
    void System_SetStateFunc(hgeFuncState state, hgeCallback value) override;
    void System_SetStateHwnd(hgeHwndState state, HWND value) override;
    void System_SetStateInt(hgeIntState state, int value) override;
    void System_SetStateString(hgeStringState state, const char* value) override;
    void System_SetStateWideString(hgeWideStringState state, const wchar_t* value) override;
    // The state argument selects nothing: this and the three setters below have one hook each,
    // passed straight to the resource loader.
    void System_SetStateFileRead(hgeFileReadState, hgeFileReadFunc value) override {
        resources_.SetReadHook(value);
    }
    void System_SetStateFileFree(hgeFileFreeState, hgeFileFreeFunc value) override {
        resources_.SetFreeHook(value);
    }
    void System_SetStateImageDecode(hgeImageDecodeState, hgeImageDecodeFunc value) override {
        resources_.SetDecodeHook(value);
    }
    void System_SetStateImageFree(hgeImageFreeState, hgeImageFreeFunc value) override {
        resources_.SetImageFreeHook(value);
    }
    bool System_GetStateBool(hgeBoolState state) override;
    hgeCallback System_GetStateFunc(hgeFuncState state) override;
    HWND System_GetStateHwnd(hgeHwndState state) override;
    int System_GetStateInt(hgeIntState state) override;
    const char* System_GetStateString(hgeStringState state) override;
    const wchar_t* System_GetStateWideString(hgeWideStringState state) override;

    void* Resource_Load(const char* fileName, uint32_t* size) override;
    void Resource_Free(void* resource) override { resources_.Free(resource); }
    bool Resource_AttachPack(const char* fileName, const char* password) override;
    void Resource_RemovePack(const char* fileName) override;
    void Resource_RemoveAllPacks() override;
    char* Resource_MakePath(const char* fileName) override;

    // Replaces the seed the constructor chose, the fixed one of a headless run included.
    void Random_Seed(int seed) override { random_.Seed(seed); }
    int Random_Int(int min, int max) override { return random_.Int(min, max); }
    float Random_Float(float min, float max) override { return random_.Float(min, max); }

    // The clock ticks once a frame in RunFrame, before the frame function is called.
    float Timer_GetTime() override { return timer_.Time(); }
    float Timer_GetDelta() override { return timer_.Delta(); }
    int Timer_GetFPS() override { return timer_.Fps(); }

    HEFFECT Effect_Load(const char* fileName, uint32_t size) override;
    void Effect_Free(HEFFECT effect) override;
    HCHANNEL Effect_Play(HEFFECT effect) override;
    HCHANNEL Effect_PlayEx(HEFFECT effect, int volume, int pan, float pitch, bool loop) override;
    bool Sound_Refresh() override;
    HSOUND Sound_Load(const char* fileName) override;
    void Sound_Free(HSOUND sound) override;
    HCHANNEL Sound_Play(HSOUND sound, bool loop, int volume, int flag) override;
    HMUSIC Music_Load(const char* fileName, uint32_t size) override;
    void Music_Free(HMUSIC music) override;
    HCHANNEL Music_Play(HMUSIC music, bool loop, int volume) override;
    void Music_SetAmplification(HMUSIC music, int amplification) override;
    int Music_GetAmplification(HMUSIC music) override;
    HSTREAM Stream_Load(const char* fileName, uint32_t size) override;
    void Stream_Free(HSTREAM stream) override;
    HCHANNEL Stream_Play(HSTREAM stream, bool loop, int volume) override;
    void Channel_SetPanning(HCHANNEL channel, int pan) override;
    void Channel_SetVolume(HCHANNEL channel, int volume) override;
    void Channel_SetPitch(HCHANNEL channel, float pitch) override;
    void Channel_Pause(HCHANNEL channel) override;
    void Channel_Resume(HCHANNEL channel) override;
    void Channel_Stop(HCHANNEL channel) override;
    void Channel_PauseAll() override;
    void Channel_ResumeAll() override;
    void Channel_StopAll() override;
    bool Channel_IsPlaying(HCHANNEL channel) override;
    float Channel_GetLength(HCHANNEL channel) override;
    float Channel_GetPos(HCHANNEL channel) override;
    void Channel_SetPos(HCHANNEL channel, float seconds) override;

    // RunFrame renews input_ at the start of a frame, so the frame function and the render
    // function read the same frame's input.
    void Input_GetMousePos(float* x, float* y) override { input_.GetMousePos(x, y); }
    void Input_SetMousePos(float x, float y) override;
    int Input_GetMouseWheel() override { return input_.Wheel(); }
    bool Input_IsMouseOver() override { return input_.MouseOver(); }
    bool Input_KeyDown(int key) override { return input_.KeyDown(key); }
    bool Input_KeyUp(int key) override { return input_.KeyUp(key); }
    bool Input_GetKeyState(int key) override { return input_.KeyHeld(key); }
    int Input_GetKey() override { return input_.FrameKey(); }
    int Input_GetChar() override { return input_.FrameChar(); }
    void Input_SetMouseSpeed(float factor) override { input_.SetMouseSpeed(factor); }

    // A scene needs its Gfx_EndScene within the render function; RunFrame closes what is still
    // open afterwards and logs it.
    bool Gfx_BeginScene(HTARGET target) override { return graphics_.BeginScene(target); }
    void Gfx_EndScene() override;
    void Gfx_Clear(uint32_t color) override { graphics_.Clear(color); }
    void Gfx_RenderLine(float x1, float y1, float x2, float y2, uint32_t color, float z) override {
        graphics_.RenderLine(x1, y1, x2, y2, color, z);
    }
    void Gfx_RenderTriple(const hgeTriple* triple) override { graphics_.RenderTriple(triple); }
    void Gfx_RenderQuad(const hgeQuad* quad) override { graphics_.RenderQuad(quad); }
    void Gfx_SetClipping(int x, int y, int width, int height) override {
        graphics_.SetClipping(x, y, width, height);
    }
    void Gfx_SetTransform(float x, float y, float dx, float dy, float rotation, float hscale,
                          float vscale) override {
        graphics_.SetTransform(x, y, dx, dy, rotation, hscale, vscale);
    }
    IDirect3DDevice9* Gfx_GetDevice() override { return graphics_.Device(); }
    IDirect3D9* Gfx_GetD3D() override { return graphics_.D3D(); }

    HTARGET Target_Create(int width, int height, bool zbuffer, uint8_t flag) override {
        return graphics_.CreateTarget(width, height, zbuffer, flag);
    }
    void Target_Free(HTARGET target) override { graphics_.FreeTarget(target); }
    HTEXTURE Target_GetTexture(HTARGET target) override { return graphics_.TargetTexture(target); }

    HTEXTURE Texture_Create(int width, int height) override;
    HTEXTURE Texture_Load(const char* fileName, uint32_t size, bool mipmap) override;
    void Texture_Free(HTEXTURE texture, int flags) override;
    int Texture_GetWidth(HTEXTURE texture, bool original) override;
    int Texture_GetHeight(HTEXTURE texture, bool original) override;
    uint32_t* Texture_Lock(HTEXTURE texture, bool readOnly, int left, int top, int width,
                           int height) override;
    void Texture_Unlock(HTEXTURE texture) override;

    // The main loop ends after the current frame.
    void RequestQuit() { quitRequested_ = true; }
    // From any thread: a later copy of the game asked for the front; the window comes
    // forward on the next frame, on the loop's thread as SDL wants.
    void RequestFront() { frontRequested_ = true; }

private:
    Engine();
    ~Engine() override;
    void RunFrame();
    // True when config_.snapshots has an entry for this frame.
    [[nodiscard]] bool SnapshotScheduled(int frame) const;
    void SaveScheduledSnapshot(int frame);
    // Does nothing without a configured file; otherwise replaces that file with one number a line.
    void WriteFrameTimes();
    // KELMORA_AUDIO_RECORD: the sounds heard in this frame against those of the last.
    void RecordHeard();
    void WriteAudioRecord();
    bool CallCallback(hgeFuncState state);
    // The window module's system, loaded on first use; null, with a log line, without it.
    IWindowSystem* WindowSystem();
    // The window and its renderer; null renderer when the window cannot open.
    std::unique_ptr<IRenderBackend> StartWindow();
    void PumpWindow();
    void KeepSystemPointerWithGames();
    // Asked again in each frame for the timer's tick, so the limit may change while the loop runs.
    [[nodiscard]] int FrameLimit() const;
    // System_Initiate calls this just when HGE_USESOUND is on, so audio_ can be null in a running
    // engine.
    void StartAudio();
    void AdvanceAudio(float seconds);
    // System_Shutdown calls this even when sound was not started, so it has to cope with a null
    // audio_.
    void StopAudio();

    int refs_ = 0;  // guarded by the engine-creation lock
    // Set as the last step of System_Initiate and cleared by System_Shutdown; both check it, so a
    // second start or stop does nothing.
    bool initiated_ = false;
    // Looked at between frames, and reset when System_Start begins.
    bool quitRequested_ = false;
    // Keeps a run with many such snapshots from filling the log.
    bool warnedUndrawnSnapshot_ = false;
    // Atomic because another thread may set it while the loop runs.
    std::atomic<bool> frontRequested_{false};
    // 0 before the first frame, raised at the start of each one and not reset by a second
    // System_Start.
    int frameNumber_ = 0;
    // Gains one entry for each frame from config_.frameTimesFrom on and is written out after the
    // loop.
    std::vector<double> frameTimes_;  // CPU microseconds, see KELMORA_FRAME_TIMES
    std::set<std::string> heard_;     // the sounds heard in the last frame
    std::vector<std::string> audioRecord_;
    std::string error_;
    // Said once System_Initiate runs, when the game has chosen the log's folder.
    std::vector<std::string> configWarnings_;
    // Filled in the constructor's body, so members built in the initialiser list cannot use the
    // environment's values yet.
    EngineConfig config_;
    // Has to stay above resources_ and graphics_: both are constructed with it, and members are
    // built in order of declaration and destroyed in reverse, so it exists before them and
    // outlives them.
    EngineLog log_;
    ResourceLoader resources_;
    RandomGenerator random_;
    FrameTimer timer_;
    InputState input_;
    InputScript script_;
    Graphics graphics_;
    std::unique_ptr<AudioMixer, AudioMixerDeleter> audio_;
    // Declared after graphics_, so it would be destroyed first; System_Shutdown, called from the
    // destructor, stops the renderer before that.
    std::unique_ptr<IWindow> window_;  // null headless

    // What a game gets if it sets nothing: full screen, no depth buffer, sound on.
    bool windowed_ = false, zbuffer_ = false, useSound_ = true, dontSuspend_ = false;
    bool hideMouse_ = false, showSplash_ = false, noWideScreen_ = false, busyCursor_ = false;
    // Indexed by CallbackSlot, which gives 0 to 6, or -1 for no slot; null entries are unset.
    hgeCallback callbacks_[7] = {};
    HWND hwnd_ = nullptr, hwndParent_ = nullptr;
    // The screen size asked for; it can differ from the size graphics_ holds until
    // System_ResetVideoMode is called.
    int screenWidth_ = 800, screenHeight_ = 600, screenBpp_ = 32, sampleRate_ = 44100;
    int fxVolume_ = 100, musicVolume_ = 100, streamVolume_ = 100, fpsLimit_ = 0;
    // A resource number in pointer form, not to be dereferenced; null when iconName_ holds the
    // icon.
    const char* icon_ = nullptr;
    std::string iconName_, logFolder_;
    std::wstring title_;
    // Backs the pointer Resource_MakePath returns, which has to outlive that call.
    std::string madePath_;
    // Kept with forward slashes, so both spellings of a path are one entry.
    std::set<std::string> packs_;
};
