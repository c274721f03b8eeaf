#include "hidden_object/controller/media_hooks.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "dialogs/global_map_hooks.h"
#include "dialogs/hint_hooks.h"
#include "game/controller_hooks.h"
#include "gui/gui_manager.h"
#include "hidden_object/controller/game_frame.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/hiding_objects_scene.h"
#include "hidden_object/controller/location_data.h"
#include "hidden_object/controller/music_choice.h"
#include "hidden_object/find_game/find_object.h"
#include "hidden_object/hud/inventory_panel.h"
#include "scenes/globals.h"
#include "scenes/menu_hooks.h"
#include "scenes/progress_hooks.h"
#include "scenes/scene_manager.h"
#include "services/media/game_hooks.h"

namespace {

constexpr int kHiddenObjectScene = 4;

// The objects a game's scene holds as the location last stored it (or as its file placed
// them): a parent's list counts what is left in its child game.
bool StoredObjectNames(int gameNumber, std::vector<std::string>* names) {
    const std::lock_guard lock(g_storedGameScenesLock);
    const auto scene = std::ranges::find_if(g_storedGameScenes,
                                            [gameNumber](const StoredGameScene& s) { return s.game == gameNumber; });
    if (scene == g_storedGameScenes.end()) {
        return false;
    }
    for (const TWorldField& field : scene->fields) {
        for (const THOObject& object : field.objects) {
            names->push_back(object.name);
        }
    }
    return true;
}

}  // namespace

void InstallHiddenObjectHooks() {
    g_gameHooks.gameDrawsBackgroundLast = CurrentGameDrawsBackgroundLast;
    // The zoomed pass lets the game read the mouse under the zoomed camera.
    g_gameHooks.zoomedMouse = [](float, float) {
        if (g_currentGame != nullptr) {
            static_cast<void>(g_currentGame->BackgroundOnTop());
        }
    };
    g_gameHooks.pickNextMusic = PickNextMusic;
    g_gameHooks.openInventoryForHop = OpenInventoryForHop;
    g_gameHooks.inventoryOpen = [] { return g_inventoryPanel.open; };
    g_gameHooks.locationLoading = [] { return g_locationLoadThread != nullptr && !g_locationLoaded; };
    g_controllerHooks.currentGame = [] { return static_cast<CBaseGame*>(g_currentGame); };
    g_controllerHooks.fadingGame = [] { return g_fadingGame; };
    // A game deleted ends the received-object presentation it may have started.
    g_controllerHooks.receivedObjectShown = [] { g_receivedObjectTaken = true; };
    g_hintHooks.openInventoryPanel = [] { ToggleInventoryPanel(g_guiManager.FindGui(2, "InventoryBtn2")); };
    g_controllerHooks.currentGameRecord = [] { return static_cast<const TGame*>(g_currentGameRecord); };
    g_controllerHooks.currentLocation = [] { return static_cast<const TLocation*>(&g_location); };
    g_controllerHooks.storedObjectNames = StoredObjectNames;
    g_controllerHooks.findGameRecord = [](int gameNumber) {
        return static_cast<const TGame*>(
            g_currentSubLocation != nullptr ? FindGameDesc(g_currentSubLocation->Games, gameNumber) : nullptr);
    };
    g_progressHooks.globalGameRecord = [] {
        return static_cast<const TGame*>(g_globalGame != nullptr ? g_globalGame->m_owner : nullptr);
    };
    // The frame questions only ask the game's own answers; they change nothing in it.
    g_controllerHooks.gameFrame = [](const CBaseGame* game) {
        return GameFrameOf(const_cast<CBaseGame*>(game));
    };
    // The finished location's music list and stored rooms go with it; the menu starts without
    // a music list.
    g_menuHooks.forgetFinishedLocation = [] {
        g_location.MusicArray.clear();
        const std::lock_guard lock(g_storedGameScenesLock);
        g_storedGameScenes.clear();
    };
    // A game completed through the map leaves its fade mode behind: the next screen's map
    // would stay black under it.
    g_menuHooks.nextLocationName = [] { return g_requestedLocationName; };
    g_menuHooks.resetPlayForMenu = [] {
        g_location.MusicArray.clear();
        g_transitionMode = 0;
    };
    g_globalMapHooks.screenFadeMode = [] { return g_transitionMode; };
    g_globalMapHooks.setScreenFadeMode = [](int mode) { g_transitionMode = mode; };
    g_globalMapHooks.screenFadeAlpha = [] { return g_screenFadeAlpha; };
    g_globalMapHooks.setScreenFadeAlpha = [](float alpha) { g_screenFadeAlpha = alpha; };
    g_globalMapHooks.setPendingLocation = [](const std::string& name) { g_requestedLocationName = name; };
    g_globalMapHooks.endComicsShown = [] { g_comicsOutsideStages = true; };
    g_globalMapHooks.recordMapVisit = [] {
        if (auto* scene = dynamic_cast<CHidingObjectsScene*>(g_sceneManager.scene.get())) {
            scene->game.RecordMapVisit();
        }
    };
    InstallMapAndHintHooks();
    RegisterSceneKind(kHiddenObjectScene,
                      [] { return std::unique_ptr<CBaseScene>(std::make_unique<CHidingObjectsScene>()); });
}
