/*
 * Runs the engine from creation to teardown. hgeCreate hands out references to a single engine
 * object kept in g_engine; the game then stores its settings and callbacks, calls System_Initiate
 * to start the renderer, input script, sound and timer, and System_Start to loop RunFrame until
 * something requests a quit. Most setters store values that are read later, though some reach the
 * open window at once. The last Release shuts down what was started and removes the hooks set in
 * the os and d3d layers. The pack and path functions work on names turned to forward slashes.
 */
#include "engine/engine.h"

#include <unistd.h>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <sstream>

#include "d3d/d3d_log.h"
#include "d3d/image_codec.h"
#include "engine/software_renderer.h"
#include "engine/window_system.h"
#include "os/os.h"

namespace {

// Null before the first Acquire and again once the last reference is released; both changes are
// made while holding g_engineMutex.
Engine* g_engine = nullptr;
std::mutex g_engineMutex;
// The same seed for each headless run, so the random numbers repeat from run to run until the game
// sets its own seed.
constexpr int kHeadlessSeed = 12345;
constexpr int kFirstCallback = HGE_FRAMEFUNC;

// The CPU time of the calling thread: what a frame costs, without the time it waited for a
// core while the machine ran other work (the scene benchmarks compare frames of runs made
// one after another on shared machines).
double ThreadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Seconds and nanoseconds joined in microseconds: 2 s and 500000 ns give 2000000 + 500 =
    // 2000500.
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

void LogLine(const char* line) {
    if (g_engine) {
        // The line goes in as an argument, so a percent sign in it is not read as a conversion.
        g_engine->System_Log("%s", line);
    } else {
        fprintf(stderr, "%s\n", line);
    }
}

// Runs on the thread that hears the later copy; the lock keeps the engine alive meanwhile.
void RequestFrontOfEngine() {
    std::lock_guard guard(g_engineMutex);
    if (g_engine) {
        g_engine->RequestFront();
    }
}

void WarnLine(const std::string& line) {
    LogLine(line.c_str());
}

// Consecutive states map to consecutive slots by subtraction, HGE_FRAMEFUNC being 0.
// HGE_DEVICELOSTFUNC is handled apart and gets slot 6, the last of the seven in callbacks_, so the
// range must end at slot 5 or below. -1 marks an unknown state.
int CallbackSlot(hgeFuncState state) {
    if (state >= HGE_FRAMEFUNC && state <= HGE_EXITFUNC) {
        return state - kFirstCallback;
    }
    return state == HGE_DEVICELOSTFUNC ? 6 : -1;
}

std::string ForwardSlashes(const char* name) {
    // A null name counts as an empty one.
    std::string path = name ? name : "";
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    return path;
}

}  // namespace

// A version mismatch gives null before any engine is made. A successful call adds a reference,
// which the caller gives back with Release.
HGE* hgeCreate(int version) {
    if (version != HGE_VERSION) {
        fprintf(stderr, "hgeCreate: version 0x%X requested, 0x%X built\n", version, HGE_VERSION);
        return nullptr;
    }
    return Engine::Acquire();
}

// The exit code is dropped. The loop sees the request when the current frame is over.
void PostQuitMessage(int) {
    if (g_engine) {
        g_engine->RequestQuit();
    }
}

Engine* Engine::Acquire() {
    std::lock_guard guard(g_engineMutex);
    if (!g_engine) {
        g_engine = new Engine();
        // Set after g_engine, so that LogLine finds the engine and writes to its log instead of
        // stderr.
        d3d::SetLogFunc(LogLine);
    }
    ++g_engine->refs_;
    return g_engine;
}

// Acquire calls this with g_engineMutex held, so nothing here may call Acquire or Release: the
// mutex is not recursive.
Engine::Engine() : resources_(log_), graphics_(log_) {
    config_ = EngineConfig::FromEnvironment(&configWarnings_);
    log_.SetEcho(config_.headless);
    random_.Seed(config_.headless ? kHeadlessSeed : 0);
    // A front request from another thread during construction waits in RequestFrontOfEngine until
    // Acquire lets go of the lock, and so meets a finished engine.
    os::SetFrontRequestHandler(RequestFrontOfEngine);
    if (!config_.headless) {
        // Loads the window module when the size is asked for, not here. False when it is absent;
        // the reason in `why` is dropped.
        os::SetDesktopSizeSource([](os::Size* size) {
            std::string why;
            IWindowSystem* system = LoadWindowSystem(&why);
            return system != nullptr && system->DesktopSize(&size->width, &size->height);
        });
    }
}

// Release has already cleared g_engine, so d3d lines logged during this shutdown go to stderr
// through LogLine.
Engine::~Engine() {
    System_Shutdown();
    os::SetFrontRequestHandler(nullptr);
    if (!config_.headless) {
        os::SetDesktopSizeSource(nullptr);
    }
    d3d::SetLogFunc(nullptr);
}

// Clears g_engine under the lock, so a concurrent Acquire gets a fresh engine and not the dying
// one. The lock ends with the inner block: teardown that needs the mutex would otherwise deadlock.
// With two references, the first call leaves 1 and returns, the second reaches 0 and deletes.
void Engine::Release() {
    {
        std::lock_guard guard(g_engineMutex);
        if (--refs_ > 0) {
            return;
        }
        g_engine = nullptr;
    }
    delete this;
}

void Engine::System_Log(const char* format, ...) {
    char line[4096];
    va_list args;
    va_start(args, format);
    // Text past 4095 characters is cut off; the last byte is for the terminator.
    vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    log_.Write(line);
}

// A repeated call after success does nothing and returns true. A renderer that fails to start
// leaves initiated_ false, so the game may change settings and try again; an input script that
// cannot be read is logged and does not stop the start.
bool Engine::System_Initiate() {
    if (initiated_) {
        return true;
    }
    for (const std::string& warning : configWarnings_) {
        System_Log("%s", warning.c_str());
    }
    configWarnings_.clear();
    std::unique_ptr<IRenderBackend> backend =
        config_.headless ? std::make_unique<SoftwareRenderer>() : StartWindow();
    if (!backend || !graphics_.Start(screenWidth_, screenHeight_, zbuffer_, std::move(backend))) {
        // A reason already stored in error_ wins over the general text.
        error_ = error_.empty() ? "Can't start the renderer" : error_;
        window_.reset();
        System_Log("%s", error_.c_str());
        return false;
    }
    if (!config_.inputScript.empty()) {
        std::ifstream file(config_.inputScript);
        std::stringstream text;
        text << file.rdbuf();
        // Reading through rdbuf leaves the file's own state alone, so this tests whether it
        // opened. An empty script is not reported, and Parse gets empty text in both cases.
        if (!file) {
            System_Log("Can't read the input script %s", config_.inputScript.c_str());
        }
        script_.Parse(text.str(), WarnLine);
    }
    if (useSound_) {
        StartAudio();
    }
    timer_.Start(config_.headless ? config_.frameDelta : 0);
    initiated_ = true;
    return true;
}

// Does nothing unless System_Initiate succeeded, so the destructor may call it after the game has.
void Engine::System_Shutdown() {
    if (!initiated_) {
        return;
    }
    StopAudio();
    // The renderer was made for the window, so it stops while the window still exists.
    graphics_.Stop();
    window_.reset();
    initiated_ = false;
}

// An unset callback counts as false, which in RunFrame means carry on; a game without a render
// function still runs.
bool Engine::CallCallback(hgeFuncState state) {
    hgeCallback callback = System_GetStateFunc(state);
    return callback ? callback() : false;
}

bool Engine::System_Start() {
    if (!initiated_) {
        error_ = "System_Start: System_Initiate has not succeeded";
        System_Log("%s", error_.c_str());
        return false;
    }
    if (!System_GetStateFunc(HGE_FRAMEFUNC)) {
        error_ = "System_Start: no frame function";
        System_Log("%s", error_.c_str());
        return false;
    }
    // Drops a request from before the start or from an earlier run, so the first frame always
    // takes place.
    quitRequested_ = false;
    while (!quitRequested_) {
        RunFrame();
    }
    WriteFrameTimes();
    WriteAudioRecord();
    return true;
}

void Engine::WriteFrameTimes() {
    if (config_.frameTimesFile.empty()) {
        return;
    }
    std::ofstream file(config_.frameTimesFile, std::ios::trunc);
    for (double microseconds : frameTimes_) {
        file << microseconds << '\n';
    }
    // A failed open leaves the stream in a failed state, so this one test reports it as well.
    if (!file) {
        System_Log("Can't write the frame times to %s", config_.frameTimesFile.c_str());
    }
}

// One pass of the main loop; frames count from 1. Input is brought up to date first, window events
// before the script, so that the game's frame function sees the state of this frame. The clock and
// the sound move on next, then the game updates and draws, and a snapshot is taken last, when the
// picture is complete. A quit request ends the loop, not the frame: drawing and snapshots still
// happen.
void Engine::RunFrame() {
    ++frameNumber_;
    input_.BeginFrame();
    PumpWindow();
    KeepSystemPointerWithGames();
    if (script_.Apply(frameNumber_, &input_)) {
        RequestQuit();
    }
    timer_.Tick(FrameLimit());
    // Precedes RecordHeard, so that sound mixed for this frame's time counts in this frame.
    AdvanceAudio(timer_.Delta());
    RecordHeard();
    // Taken after the timer's tick, so the measured span is the game's update and drawing.
    const double start = ThreadCpuMicroseconds();
    if (CallCallback(HGE_FRAMEFUNC)) {
        RequestQuit();
    }
    // Decided before the render function runs, as its drawing depends on it. With
    // drawOnlySnapshots, frames without a scheduled snapshot are left undrawn.
    graphics_.SetScreenDrawn(!config_.drawOnlySnapshots || SnapshotScheduled(frameNumber_));
    CallCallback(HGE_RENDERFUNC);
    // With frameTimesFrom at 10, frames 1 to 9 are left out; 0 turns the record off.
    if (config_.frameTimesFrom > 0 && frameNumber_ >= config_.frameTimesFrom) {
        frameTimes_.push_back(ThreadCpuMicroseconds() - start);
    }
    if (graphics_.InScene()) {
        System_Log("The render function left a scene open; it is closed");
        // Repeats until no scene is left, so that the snapshot below and the next frame start with
        // none open.
        while (graphics_.InScene()) {
            graphics_.EndScene();
        }
    }
    SaveScheduledSnapshot(frameNumber_);
    // A limit of 3 runs frames 1, 2 and 3: the request made in frame 3 stops the loop before a
    // fourth. 0 means no limit.
    if (config_.maxFrames > 0 && frameNumber_ >= config_.maxFrames) {
        RequestQuit();
    }
}

bool Engine::SnapshotScheduled(int frame) const {
    return std::any_of(config_.snapshots.begin(), config_.snapshots.end(),
                       [frame](const auto& snapshot) { return snapshot.first == frame; });
}

// Goes through the whole list, so two entries for one frame write two files.
void Engine::SaveScheduledSnapshot(int frame) {
    for (const auto& [snapshotFrame, file] : config_.snapshots) {
        if (snapshotFrame == frame) {
            System_Snapshot(file.c_str());
        }
    }
}

void Engine::System_Snapshot(const char* fileName) {
    IDirect3DTexture9* screen = graphics_.ReadScreen();
    if (!screen) {
        System_Log("System_Snapshot before System_Initiate ignored");
        return;
    }
    if (!graphics_.ScreenDrawn() && !warnedUndrawnSnapshot_) {
        System_Log("System_Snapshot of a frame KELMORA_DRAW left undrawn saves the last drawn one (said once)");
        warnedUndrawnSnapshot_ = true;
    }
    // Without a name, frame 12 is saved as snapshot_12.png in the working directory; the file name
    // then picks the image format.
    std::string path =
        fileName ? ForwardSlashes(fileName) : "snapshot_" + std::to_string(frameNumber_) + ".png";
    if (!d3d::SaveImageFile(path, d3d::FormatFromFileName(path), screen->Pixels(), screen->Width(),
                            screen->Height(), screen->Pitch(), false)) {
        System_Log("Can't write the snapshot %s", path.c_str());
    }
}

// Brings the window and the screen in line with the stored settings. Before System_Initiate there
// is nothing to change, as that call reads them itself. A switch between windowed and full screen
// at the same size touches just the window; a new size, say 800x600 to 1024x768, also resizes the
// screen, which is refused during a scene. A window that will not change mode is logged and does
// not by itself fail the call.
bool Engine::System_ResetVideoMode() {
    if (!initiated_) {
        return true;
    }
    IDirect3DTexture9* screen = graphics_.Screen();
    const bool sameScreen = screen->Width() == screenWidth_ && screen->Height() == screenHeight_;
    if (sameScreen && (!window_ || window_->Mode() == WindowMode{screenWidth_, screenHeight_, windowed_})) {
        return true;
    }
    if (window_ && !window_->SetMode({screenWidth_, screenHeight_, windowed_})) {
        System_Log("Can't change the video mode to %dx%d %s", screenWidth_, screenHeight_,
                   windowed_ ? "windowed" : "full screen");
    }
    if (sameScreen) {
        return true;
    }
    if (graphics_.InScene()) {
        System_Log("System_ResetVideoMode during a scene refused");
        return false;
    }
    return graphics_.ResizeScreen(screenWidth_, screenHeight_, zbuffer_);
}

void Engine::System_SetStateBool(hgeBoolState state, bool value) {
    switch (state) {
        case HGE_WINDOWED:
            windowed_ = value;
            break;
        case HGE_ZBUFFER:
            zbuffer_ = value;
            break;
        case HGE_TEXTUREFILTER:
            graphics_.SetTextureFilter(value);
            break;
        case HGE_USESOUND:
            useSound_ = value;
            break;
        case HGE_DONTSUSPEND:
            dontSuspend_ = value;
            break;
        case HGE_HIDEMOUSE:
            hideMouse_ = value;
            // No window exists in headless runs or before System_Initiate; the value is then
            // stored alone.
            if (window_) {
                window_->ShowMouse(!value);
            }
            break;
        case HGE_SHOWSPLASH:
            showSplash_ = value;
            break;
        case HGE_NOWIDESCREEN:
            noWideScreen_ = value;
            break;
        case HGE_BUSYCURSOR:
            busyCursor_ = value;
            if (window_) {
                window_->ShowBusyCursor(value);
            }
            break;
    }
}

bool Engine::System_GetStateBool(hgeBoolState state) {
    switch (state) {
        case HGE_WINDOWED:
            return windowed_;
        case HGE_ZBUFFER:
            return zbuffer_;
        case HGE_TEXTUREFILTER:
            return graphics_.TextureFilter();
        case HGE_USESOUND:
            return useSound_;
        case HGE_DONTSUSPEND:
            return dontSuspend_;
        case HGE_HIDEMOUSE:
            return hideMouse_;
        case HGE_SHOWSPLASH:
            return showSplash_;
        case HGE_NOWIDESCREEN:
            return noWideScreen_;
        case HGE_BUSYCURSOR:
            return busyCursor_;
    }
    return false;
}

// A null value removes the callback; an unknown state is ignored.
void Engine::System_SetStateFunc(hgeFuncState state, hgeCallback value) {
    int slot = CallbackSlot(state);
    if (slot >= 0) {
        callbacks_[slot] = value;
    }
}

hgeCallback Engine::System_GetStateFunc(hgeFuncState state) {
    int slot = CallbackSlot(state);
    return slot >= 0 ? callbacks_[slot] : nullptr;
}

// Any state other than HGE_HWND selects the parent handle.
void Engine::System_SetStateHwnd(hgeHwndState state, HWND value) {
    (state == HGE_HWND ? hwnd_ : hwndParent_) = value;
}

HWND Engine::System_GetStateHwnd(hgeHwndState state) {
    return state == HGE_HWND ? hwnd_ : hwndParent_;
}

// Stores the value and nothing more: a new screen size waits for System_Initiate or
// System_ResetVideoMode.
void Engine::System_SetStateInt(hgeIntState state, int value) {
    switch (state) {
        case HGE_SCREENWIDTH:
            screenWidth_ = value;
            break;
        case HGE_SCREENHEIGHT:
            screenHeight_ = value;
            break;
        case HGE_SCREENBPP:
            screenBpp_ = value;
            break;
        case HGE_SAMPLERATE:
            sampleRate_ = value;
            break;
        case HGE_FXVOLUME:
            fxVolume_ = value;
            break;
        case HGE_MUSVOLUME:
            musicVolume_ = value;
            break;
        case HGE_STREAMVOLUME:
            streamVolume_ = value;
            break;
        case HGE_FPS:
            fpsLimit_ = value;
            break;
    }
}

int Engine::System_GetStateInt(hgeIntState state) {
    switch (state) {
        case HGE_SCREENWIDTH:
            return screenWidth_;
        case HGE_SCREENHEIGHT:
            return screenHeight_;
        case HGE_SCREENBPP:
            return screenBpp_;
        case HGE_SAMPLERATE:
            return sampleRate_;
        case HGE_FXVOLUME:
            return fxVolume_;
        case HGE_MUSVOLUME:
            return musicVolume_;
        case HGE_STREAMVOLUME:
            return streamVolume_;
        case HGE_FPS:
            return fpsLimit_;
    }
    return 0;
}

void Engine::System_SetStateString(hgeStringState state, const char* value) {
    if (state == HGE_LOGFILE) {
        logFolder_ = ForwardSlashes(value);
        log_.SetFolder(logFolder_);
    } else if (state == HGE_ICON) {
        // A number below 0x10000 stands for a resource and is not text.
        bool resourceNumber = reinterpret_cast<uintptr_t>(value) < 0x10000;
        // A value such as 0x65 is kept as a pointer and not read; copying it into iconName_ would
        // dereference it. Null is below the limit too, so it clears both fields.
        icon_ = resourceNumber ? value : nullptr;
        iconName_ = resourceNumber ? "" : value;
    }
}

// The text belongs to the engine and lasts until the setting changes. A resource icon comes back
// as the small number it was set with, not as readable text.
const char* Engine::System_GetStateString(hgeStringState state) {
    if (state == HGE_LOGFILE) {
        return logFolder_.c_str();
    }
    return icon_ ? icon_ : iconName_.c_str();
}

void Engine::System_SetStateWideString(hgeWideStringState, const wchar_t* value) {
    title_ = value ? value : L"";
    if (window_) {
        window_->SetTitle(title_);
    }
}

const wchar_t* Engine::System_GetStateWideString(hgeWideStringState) {
    return title_.c_str();
}

void* Engine::Resource_Load(const char* fileName, uint32_t* size) {
    return resources_.Load(fileName, size);
}

// Remembers the path of an existing file; a second attach of the same path adds nothing, so one
// Resource_RemovePack undoes both.
bool Engine::Resource_AttachPack(const char* fileName, const char* /*password*/) {
    std::string path = ForwardSlashes(fileName);
    if (path.empty() || !os::FileExists(path)) {
        System_Log("Resource_AttachPack: no pack %s", path.c_str());
        return false;
    }
    packs_.insert(path);
    return true;
}

void Engine::Resource_RemovePack(const char* fileName) {
    // Converted the same way as on attaching, so data\a.pak also removes data/a.pak.
    packs_.erase(ForwardSlashes(fileName));
}

void Engine::Resource_RemoveAllPacks() {
    packs_.clear();
}

// Gives an absolute path in a buffer the engine owns and the next call overwrites. With /opt/game
// as working directory, data\map.txt becomes /opt/game/data/map.txt; a name starting with a slash
// is kept. If the working directory cannot be read, the name stays relative.
char* Engine::Resource_MakePath(const char* fileName) {
    std::string name = ForwardSlashes(fileName);
    if (!name.empty() && name[0] == '/') {
        madePath_ = name;
    } else {
        char cwd[4096];
        madePath_ = getcwd(cwd, sizeof(cwd)) ? std::string(cwd) + "/" + name : name;
    }
    return madePath_.data();
}

void Engine::Gfx_EndScene() {
    graphics_.EndScene();
}
