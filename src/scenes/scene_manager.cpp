/*
 * Switches between scenes by kind and passes frame steps and render passes to the current one. A
 * table of makers gives the class for a kind and a second table gives its layer files; both are
 * indexed by kind minus the first kind. SetScene records a request, Update carries it through the
 * states, and CreateScene does the switch: make, release the old scene, load the layers, Init,
 * then take over.
 */
#include "scenes/scene_manager.h"

#include <array>
#include <string>

#include "core/globals.h"
#include "scenes/authorize_scene.h"
#include "scenes/intro_scene.h"
#include "scenes/next_location_scene.h"
#include "scenes/splash_scene.h"
#include "services/media/sound_manager.h"

CSceneManager g_sceneManager;

namespace {

// The files of a kind under "Data/Scripts/Scenes/"; null: none.
struct SceneFiles {
    const char* animations;
    const char* particles;
    const char* movies;
    const char* resources;
};

// One row per kind in ascending order, so kind 4 reads row 3. Rows must stay in step with the
// kinds.
constexpr SceneFiles kSceneFiles[] = {
    {"AuthorizeAnim.xml", "AuthorizeParticles.xml", "AuthorizeMovies.xml", "AuthorizeScene.res"},
    {nullptr, nullptr, nullptr, "BaseGameScene.res"},
    {nullptr, nullptr, nullptr, "SplashScene.res"},
    {"HidingAnim.xml", nullptr, nullptr, "HidingObjectsScene.res"},
    {nullptr, nullptr, nullptr, "SplashScene.res"},
    {nullptr, nullptr, nullptr, nullptr},
};

std::string ScenePath(const char* file) {
    // No file gives an empty string, so the loaders get "" and not a null pointer.
    return file != nullptr ? std::string("Data/Scripts/Scenes/") + file : std::string();
}

template <class Scene>
std::unique_ptr<CBaseScene> Make() {
    return std::make_unique<Scene>();
}

// The kinds whose classes live here; the hidden-object (4) and physics (2) scenes are
// registered from above.
using MakerTable = std::array<SceneMaker, kLastSceneKind - kFirstSceneKind + 1>;
constexpr MakerTable kOwnMakers = {
    Make<CAuthorizeScene>, nullptr, Make<CSplashScene>, nullptr, Make<CNextLocationScene>, Make<CIntroScene>,
};

// A working copy: kOwnMakers stays unchanged, which lets RegisterOwnSceneKinds restore from it.
MakerTable registeredMakers = kOwnMakers;

std::unique_ptr<CBaseScene> MakeScene(int kind) {
    // The kind is not checked here; CreateScene has already refused one outside the range.
    const SceneMaker make = registeredMakers[kind - kFirstSceneKind];
    return make != nullptr ? make() : std::make_unique<CBaseScene>();
}

}  // namespace

void RegisterSceneKind(int kind, SceneMaker make) {
    if (kind >= kFirstSceneKind && kind <= kLastSceneKind) {
        registeredMakers[kind - kFirstSceneKind] = make;
    }
}

void RegisterOwnSceneKinds() {
    for (int kind = kFirstSceneKind; kind <= kLastSceneKind; ++kind) {
        // Kinds 2 and 4 have no maker of their own and are skipped, so a class registered for them
        // stays.
        if (const SceneMaker make = kOwnMakers[kind - kFirstSceneKind]) {
            RegisterSceneKind(kind, make);
        }
    }
}

CBaseScene* CSceneManager::SetScene(int newKind, bool immediate) {
    // Stored before the state, so an Update that sees kRequested also sees the kind that goes with
    // it.
    requestedKind = newKind;
    if (!immediate) {
        state = kRequested;
        return nullptr;
    }
    // A deferred request still pending would otherwise make this kind a second time, two
    // frames on, releasing the scene made here with all it loaded.
    state = kRunning;
    CreateScene();
    return scene.get();
}

// A request made in frame N moves to kCreateNext in N+1 and is carried out in N+2. The old scene
// gets no Update in those two frames.
void CSceneManager::Update(float dt) {
    switch (state) {
        case kRunning:
            if (scene) {
                scene->Update(dt);
            }
            break;
        case kRequested:
            state = kCreateNext;
            break;
        default:
            CreateScene();
            state = kRunning;
            break;
    }
}

void CSceneManager::CreateScene() {
    // Read once, since another thread may write a new kind while this one is being made.
    const int wanted = requestedKind;
    if (wanted < kFirstSceneKind || wanted > kLastSceneKind) {
        return;
    }
    std::unique_ptr<CBaseScene> next = MakeScene(wanted);
    if (scene) {
        scene->Release();
        scene.reset();
        kind = 0;
    }
    // GUI and fader handlers never outlive their scene.
    g_eventDispatcher.Clear();
    const SceneFiles& files = kSceneFiles[wanted - kFirstSceneKind];
    next->LoadSceneAnimations(ScenePath(files.animations).c_str());
    next->LoadSceneParticles(ScenePath(files.particles).c_str());
    next->LoadSceneMovies(ScenePath(files.movies).c_str());
    // The old scene is already gone, so a failed Init leaves no current scene and kind 0. While
    // Init runs, the manager's scene is still null.
    if (!next->Init(ScenePath(files.resources).c_str())) {
        next->Release();
        return;
    }
    scene = std::move(next);
    kind = wanted;
}

void CSceneManager::Tick(float dt) {
    if (scene) {
        scene->Tick(dt);
    }
    // Runs without a scene too.
    CSoundManager::UpdateMusicMix(dt);
}

// With no current scene the call does nothing.
#define KELMORA_FORWARD_PASS(name) \
    void CSceneManager::name() {   \
        if (scene) {               \
            scene->name();         \
        }                          \
    }

KELMORA_FORWARD_PASS(RenderBack)
KELMORA_FORWARD_PASS(RenderMiddle)
KELMORA_FORWARD_PASS(RenderMain)
KELMORA_FORWARD_PASS(RenderFront)
KELMORA_FORWARD_PASS(RenderOverlay)
KELMORA_FORWARD_PASS(RenderTop)
KELMORA_FORWARD_PASS(RenderLast)
KELMORA_FORWARD_PASS(OnDeviceLost)
KELMORA_FORWARD_PASS(OnDeviceRestored)
KELMORA_FORWARD_PASS(Refresh)

#undef KELMORA_FORWARD_PASS

void CSceneManager::Release() {
    if (scene) {
        scene->Release();
        scene.reset();
    }
    kind = 0;
}

bool CSceneManager::CanEscapeToMenu() {
    return scene && scene->CanEscapeToMenu();
}

bool CSceneManager::IsMiniGameOpen() {
    return scene && scene->IsMiniGameOpen();
}
