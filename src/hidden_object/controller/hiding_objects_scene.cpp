#include "hidden_object/controller/hiding_objects_scene.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/engine/resource_manager.h"
#include "core/engine/sprite.h"
#include "core/globals.h"
#include "data/records/game_params.h"
#include "data/records/globals.h"
#include "dialogs/dialog_helpers.h"
#include "dialogs/hint_behavior.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "game/world_object_manager.h"
#include "gui/base_gui.h"
#include "gui/gui_manager.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/location_data.h"
#include "hidden_object/find_game/find_object.h"
#include "os/os.h"
#include "scenes/display_type.h"
#include "scenes/globals.h"
#include "scenes/profile_manager.h"
#include "services/camera.h"
#include "services/media/scene_background.h"
#include "services/media/theora_object.h"
#include "services/render_targets.h"
#include "video/interface/video_theora_manager.h"

namespace {

hgeSprite* LoadingSprite(const char* name) {
    return g_resourceManager != nullptr ? g_resourceManager->GetSprite(name) : nullptr;
}

// The last dragged object is forgotten at the end of every update unless a game still carries
// it. Cleared outright, the objects drawn after this update would find it empty and draw the
// carried object in its place as well as at the pointer, since the game's drag pass that sets
// it again runs after them; kept while carried, it still goes once the game that dragged it
// has dropped it or is gone.
void ForgetDroppedObject() {
    if (g_lastDragObject == nullptr) {
        return;
    }
    std::vector<CBaseGame*> games = LiveChildGames();
    games.push_back(g_currentGame);
    const bool carried = std::ranges::any_of(games, [](CBaseGame* game) {
        const auto* find = dynamic_cast<CFindObject*>(game);
        return find != nullptr && find->m_dragObject == g_lastDragObject;
    });
    if (!carried) {
        g_lastDragObject = nullptr;
    }
}

void OnSceneBlack(void* sender, void*) {
    static_cast<CBlackBlender*>(sender)->Reset();
    g_locationReady = true;
}

void OnExitConfirmed(void*, void*) {
    PostQuitMessage(0);
}

// The difficulty offer: OK plays casual and shows the task button, cancel plays expert.
void OnOfferAccepted(void*, void* scene) {
    SetDisplayType(0);
    static_cast<CHidingObjectsScene*>(scene)->game.ShowTaskButton();
}

void OnOfferDeclined(void*, void*) {
    SetDisplayType(1);
}

// The loading picture, laid out on its texture.
void SetLoadingBackground() {
    const HTEXTURE texture = g_resourceManager != nullptr ? g_resourceManager->GetTexture("tex_back_loading") : nullptr;
    g_sceneBackground.SetPictureOnTexture(LoadingSprite("spt_loading_back"), texture);
}

// A headless run counts frames, not time: the scene, not the loader, says when the location
// has loaded, at a fixed frame, so that an input script meets the same screen on every run
// however busy the machine is.
bool LoadsByFrames() {
    static const bool byFrames = os::Headless();
    return byFrames;
}

void StopLoadingClip() {
    g_introVideo.Stop(false);
    if (g_videoManager != nullptr) {
        g_videoManager->DestroyClip(g_introVideo.clip);
    }
}

}  // namespace

void LoadLocationThread(CHidingObjectsScene* scene, const std::atomic<bool>& stop) {
    scene->game.LoadLocation(stop);
    if (!LoadsByFrames()) {
        g_locationLoaded.store(true, std::memory_order_release);
    }
}

CHidingObjectsScene::~CHidingObjectsScene() {
    StopLoader();
}

bool CHidingObjectsScene::Init(const char* resourceScript) {
    fadingTarget_ = g_renderTargets.Find(kFadingGameTarget);
    currentTarget_ = g_renderTargets.Find(kCurrentGameTarget);
    for (RenderTargetEntry* entry : {fadingTarget_, currentTarget_}) {
        if (entry != nullptr && entry->sprite != nullptr) {
            entry->sprite->SetBlendMode(BLEND_ALPHABLEND);
        }
    }
    g_loadProgressStart = 0.0f;
    SetLoadingBackground();
    TakeLoadingSprites();
    static_cast<void>(fader.ClearAlpha());
    fader.Start(true, true, false);
    g_eventDispatcher.Subscribe(kFaderEvents, kFaderBlack, &fader, this, OnSceneBlack);
    g_guiManager.LoadLayer(kHiddenObjectLayer);
    if (CBaseGui* exitDialog = g_guiManager.FindGui(kHiddenObjectLayer, "exit_dialog")) {
        g_eventDispatcher.Subscribe(0, kGuiDialogOk, exitDialog, this, OnExitConfirmed);
    }
    g_hintBehavior.BindSplashButtons();
    static_cast<void>(CBaseGameInitializatorScene::Init(resourceScript));
    if (g_sceneBackground.sprite == nullptr) {
        SetLoadingBackground();
    }
    if (CBaseGui* offer = g_guiManager.FindGui(kHiddenObjectLayer, "offer_dialog2")) {
        g_eventDispatcher.Subscribe(0, kGuiDialogOk, offer, this, OnOfferAccepted);
        g_eventDispatcher.Subscribe(0, kGuiDialogCancel, offer, this, OnOfferDeclined);
    }
    g_loadProgressBase = 0.0f;
    g_descriptionProgress = 0.0f;
    g_locationLoaded = false;
    g_locationReady = false;
    playing_ = false;
    g_hge->System_SetState(HGE_FPS, 0);
    // Before the loader starts: the fade reads the global resources, which the loader fills.
    static_cast<void>(game.m_fader.ClearAlpha());
    game.m_fader.Start(true, true, false);
    StartLoader();
    return true;
}

void CHidingObjectsScene::TakeLoadingSprites() {
    back_ = LoadingSprite("spt_back_loading");
    canvas_ = LoadingSprite("spt_canvas_loading");
    canvasOver_ = LoadingSprite("spt_canvas_loading_over");
    line_ = LoadingSprite("spt_canvas_loading_line");
}

void CHidingObjectsScene::StartLoader() {
    StopLoader();
    game.ReadProgress(g_profileManager.GetCurrentProfile());
    g_locationLoadThread = std::make_unique<os::Thread>();
    g_locationLoadThread->Start([this](const std::atomic<bool>& stop) { LoadLocationThread(this, stop); });
}

// A killed thread could hold the file-system or sprite-cache locks: it is asked to stop
// between its steps and joined.
void CHidingObjectsScene::StopLoader() {
    if (g_locationLoadThread) {
        g_locationLoadThread->Stop();
        g_locationLoadThread.reset();
    }
}

void CHidingObjectsScene::FinishLoading() {
    if (g_locationLoadThread) {
        g_locationLoadThread->Join();
        g_locationLoadThread.reset();
    }
    game.SaveStartedProgress();
    // A new location may play its music again, whatever a cut scene of the last one stopped.
    g_locationMusicStopped = false;
    // The debug preloads read the particle and animation managers, which belong to this thread.
    game.PreloadForFastStart();
    editMenu.Init();
    game.SubscribeStageDialogs();
    game.SubscribeHintButtons();
    game.SubscribeHudHandlers();
    game.SubscribeGameSwitch();
    game.SubscribeReceivedObjects();
    g_hge->System_SetState(HGE_FPS, kPlayFrameRate);
    playing_ = true;
    // On the main thread: the way to the map starts a game, which builds GUI and world objects.
    if (game.IsLoaded()) {
        game.ReturnToMap();
    }
}

void CHidingObjectsScene::Tick(float dt) {
    g_introVideo.Update(dt);
    if (g_locationLoaded.load(std::memory_order_acquire) && g_locationLoadThread) {
        FinishLoading();
        StopLoadingClip();
        if (CBaseGui* locations = g_guiManager.FindGui(kHiddenObjectLayer, "global_map_dialog_locations")) {
            locations->Update(dt);
        }
        fader.Start(false, false, false);
    }
    game.m_fader.Update(dt);
    fader.Update(dt);
    if (LoadsByFrames()) {
        AwaitLoaderAfterFadeIn();
    }
}

// After the loading screen's fade-in, as a real load takes at least that long; the frame
// callback takes the location over on the next frame, as it does when a loader finishes.
void CHidingObjectsScene::AwaitLoaderAfterFadeIn() {
    if (g_locationLoadThread && fader.GetState() == CBlackBlender::kIdle) {
        g_locationLoadThread->Join();
        g_locationLoaded.store(true, std::memory_order_release);
    }
}

void CHidingObjectsScene::Update(float dt) {
    CBaseScene::Update(dt);
    if (!playing_ && g_locationReady && g_locationLoaded.load(std::memory_order_acquire)) {
        FinishLoading();
    }
    if (playing_ && game.IsLoaded()) {
        game.Update(dt);
        CaptureGames();
    }
    ForgetDroppedObject();
}

// The outgoing game's picture stays as it was captured when the switch began; the current
// game is drawn anew every frame.
void CHidingObjectsScene::CaptureGames() {
    fadingAlpha_ = game.RenderFadingGameToTarget(true);
    if (!game.m_skipTargetCapture) {
        currentAlpha_ = game.RenderCurrentGameToTarget();
    }
    game.m_skipTargetCapture = false;
}

// The decorations (the scene's animations, movies and upper layers) are drawn after the two
// cross-fade targets: drawn before them, the opaque captured game picture covered them, and a
// location screen's decorations were never seen.
void CHidingObjectsScene::RenderMiddle() {
    game.RenderCurrentGame();
    if (!playing_) {
        CBaseScene::RenderFront();
        return;
    }
    for (const auto& [entry, alpha] :
         {std::pair{fadingTarget_, fadingAlpha_}, std::pair{currentTarget_, currentAlpha_}}) {
        if (entry != nullptr && entry->sprite != nullptr && alpha > 0.0f) {
            entry->sprite->SetColor(WhiteWithAlpha(static_cast<int>(alpha)));
            entry->sprite->Render(0.0f, 0.0f);
        }
    }
    CBaseScene::RenderFront();
    game.RenderWind();
    game.DrawSubGameBackdrop();
}

void CHidingObjectsScene::RenderMain() {
    if (playing_) {
        game.DrawSubGameBackdrop();
    }
    if (CFindObject* current = g_currentGame) {
        current->UpdateMatchPanel();
    }
}

void CHidingObjectsScene::RenderFront() {
    game.DrawHud();
}

void CHidingObjectsScene::RenderOverlay() {
    game.RenderOverlay();
}

void CHidingObjectsScene::RenderTop() {
    game.m_fader.Render();
}

bool CHidingObjectsScene::HasSubGames() {
    return CHidingObjectsGame::HasOpenSubGame();
}

bool CHidingObjectsScene::IsMiniGameOpen() {
    return game.IsWonSubGameWaiting();
}

void CHidingObjectsScene::Refresh() {
    if (playing_) {
        static_cast<void>(
            game.StartGame(g_currentSubLocationNumber, g_currentGameNumber, false, false, false, false));
    }
}

void CHidingObjectsScene::Release() {
    StopLoader();
    game.Shutdown();
    CBaseScene::Release();
    ReleaseLocationEditResources();
}

float CHidingObjectsScene::LoadingPercent() {
    return std::clamp(g_loadProgressStart + g_loadProgressBase + g_descriptionProgress, 0.0f, 100.0f);
}

void CHidingObjectsScene::RenderLast() {
    if (back_ != nullptr && canvas_ != nullptr && line_ != nullptr && !g_locationReady) {
        back_->Render(0.0f, 0.0f);
        // The previous location's camera would carry the clip off the screen.
        g_camera.offsetX = 0.0f;
        g_camera.offsetY = 0.0f;
        g_introVideo.x = 0.0f;
        g_introVideo.y = 0.0f;
        g_introVideo.Render();
        const hgeVector& at = g_gameParams.loading_position;
        canvas_->Render(at.x, at.y);
        DrawProgressLine(at.x + g_gameParams.delta_status.x, at.y + g_gameParams.delta_status.y);
        if (canvasOver_ != nullptr) {
            canvasOver_->Render(at.x, at.y);
        }
    }
    fader.Render();
}

// The left part of the line shows the share loaded.
void CHidingObjectsScene::DrawProgressLine(float x, float y) const {
    float left = 0.0f, top = 0.0f, width = 0.0f, height = 0.0f;
    line_->GetTextureRect(&left, &top, &width, &height);
    line_->SetTextureRect(left, top, width * LoadingPercent() / 100.0f, height);
    line_->Render(x, y);
    line_->SetTextureRect(left, top, width, height);
}
