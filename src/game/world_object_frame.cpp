// The manager's frame: updating the objects, deleting those that left play, drawing the
// objects of a game by layer and picking the one under the mouse.
#include <algorithm>
#include <vector>

#include "game/base_game.h"
#include "game/controller_hooks.h"
#include "game/globals.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/dialog.h"
#include "gui/globals.h"
#include "services/camera.h"
#include "services/media/particle_manager.h"

namespace {

// Objects of a sub-location view are drawn into it, above every layer of the scene.
constexpr int kSubViewLayer = 51;
// Objects linked to a secret fade in over this many seconds of its time.
constexpr float kSecretFadeSeconds = 3.0f;

// Only positive mutex values hide an object. Both 0 and -1 pass, and ListByLayer gives the -1 case
// its fade-in.
bool IsListed(const CWorldObject& object, bool drawHiddenType1) {
    return (object.hide_type != 1 || drawHiddenType1) && object.receiver_mutex <= 0 && object.hide_object_mutex <= 0;
}

// A sub_object of 0 belongs to the scene itself and is not hidden here. Any other value needs an
// open sub-view with that key, so without a sub-view such objects are hidden.
bool HiddenBySubView(const CWorldObject& object) {
    return object.sub_object != 0 && !SubViewShows(g_currentSubView, object.sub_object);
}

void RenderCapped(CWorldObject* object, std::optional<int> alphaCap) {
    // The cap only lowers: with a cap of 100, an object at 255 is drawn at 100 and one at 60 stays
    // at 60. The object's own alpha is put back afterwards, so the cap lasts for this one draw.
    if (alphaCap && object->alpha >= static_cast<float>(*alphaCap)) {
        const float own = object->alpha;
        object->alpha = static_cast<float>(*alphaCap);
        object->Render();
        object->alpha = own;
    } else {
        object->Render();
    }
}

// The layers in ascending order; the sub-view's window, when given, goes under its layer.
void RenderLayers(const std::map<int, std::vector<CWorldObject*>>& layers, std::optional<int> alphaCap,
                  CXDialog* window) {
    for (const auto& [layer, objects] : layers) {
        // The window goes in just before the first layer of 51 or more, and is then set to null so
        // that it is drawn once.
        if (window != nullptr && layer >= kSubViewLayer) {
            window->Render();
            window = nullptr;
        }
        for (CWorldObject* object : objects) {
            if (!HiddenBySubView(*object)) {
                RenderCapped(object, alphaCap);
            }
        }
    }
    // No layer reached 51, so the window has not been drawn yet and goes on top.
    if (window != nullptr) {
        window->Render();
    }
}

}  // namespace

// Answers only when this dialog is the sole modal one; a second modal dialog makes the result
// null.
CXDialog* GetOpenSubSubLocationDialog() {
    if (g_modalDialogs.size() == 1 && g_modalDialogs.front() != nullptr &&
        g_modalDialogs.front()->GetName() == "subsublocation_dlg") {
        return g_modalDialogs.front();
    }
    return nullptr;
}

// Removes every trace the manager keeps of the object without deleting it. It has to run before
// the delete, or the sets, fields and links would hold a freed pointer. A new container of objects
// in the manager needs its erase here too.
void CWorldObjectManager::ForgetObject(CWorldObject* object) {
    toDelete.erase(object);
    toDestroy.erase(object);
    vanishing.erase(object);
    vanishingOwners.erase(object);
    drawOnce.erase(object);
    allObjects.erase(object);
    for (auto& [id, field] : fields) {
        field.objects.erase(object);
    }
    const auto attached = g_attachedEmitters.find(object);
    if (attached != g_attachedEmitters.end()) {
        g_particleManager.ReleaseEmitter(attached->second);
        g_attachedEmitters.erase(attached);
    }
    if (g_lastDragObject == object) {
        g_lastDragObject = nullptr;
    }
    const auto unlink = [object](CWorldObject* other) {
        if (other->linkedObject == object) {
            other->linkedObject = nullptr;
        }
    };
    ForEachRegistered(unlink);
    // Vanishing objects have left their fields, so their links are cleared in a separate walk.
    std::ranges::for_each(vanishing, unlink);
}

void CWorldObjectManager::DeleteObject(CWorldObject* object) {
    ForgetObject(object);
    delete object;
}

void CWorldObjectManager::DeletePending() {
    g_bulkDeleteInProgress = true;
    // DeleteObject erases the object from toDelete, so the loop takes the first entry afresh each
    // time instead of keeping an iterator. The flag around it makes ReleaseResources stop one-shot
    // sounds as well.
    while (!toDelete.empty()) {
        DeleteObject(*toDelete.begin());
    }
    g_bulkDeleteInProgress = false;
}

void CWorldObjectManager::DestroyPending() {
    while (!toDestroy.empty()) {
        CWorldObject* object = *toDestroy.begin();
        // Taken out before the tests, so the loop also ends for an object that is neither
        // registered nor vanishing. Such a pointer is only compared, not followed.
        toDestroy.erase(toDestroy.begin());
        if (IsRegisteredObject(object)) {
            DestroyObject(object);
        } else if (vanishing.contains(object)) {
            DeleteObject(object);
        }
    }
}

void CWorldObjectManager::UpdateObjects(float dt) {
    // While the object panel is shown only the state sounds advance; movement, vanishing and the
    // pending deletions all wait.
    if (IsObjectPanelShown()) {
        ForEachRegistered([dt](CWorldObject* object) { object->UpdateStateSounds(dt); });
        return;
    }
    // An object's update may take it (or another) out of its field: walk a copy, skipping
    // what has left.
    for (auto& [id, field] : fields) {
        const bool ownedByWindowGame = SkipsFieldOf(field.owner);
        const std::vector<CWorldObject*> objects(field.objects.begin(), field.objects.end());
        for (CWorldObject* object : objects) {
            if (!field.objects.contains(object)) {
                continue;
            }
            // Sounds are stepped here even for a game that updates its own objects.
            object->UpdateStateSounds(dt);
            if (!ownedByWindowGame) {
                object->Update(dt);
            }
        }
    }
    // An update may end the vanishing of this or another object, hence the copy and the check
    // before each call.
    const std::vector<CWorldObject*> leaving(vanishing.begin(), vanishing.end());
    for (CWorldObject* object : leaving) {
        if (vanishing.contains(object)) {
            object->Update(dt);
        }
    }
    // Deletions wait until both walks are over. An object queued in both sets is deleted once,
    // because ForgetObject erases it from toDestroy too. After that allObjects is rebuilt from
    // what remains.
    DeletePending();
    DestroyPending();
    allObjects.clear();
    ForEachRegistered([this](CWorldObject* object) { allObjects.insert(object); });
}

void CWorldObjectManager::ListByLayer(WorldField& field, LayerList* layers,
                                      std::vector<CWorldObject*>* vanishingEffects, bool forDrawing) const {
    field.objects.erase(nullptr);
    for (CWorldObject* object : field.objects) {
        // Vanishing objects go to a list of their own, which RenderObjects draws after the layers.
        // Picking passes null for it, so they cannot be clicked.
        if (object->effectKind == 1) {
            if (vanishingEffects != nullptr) {
                vanishingEffects->push_back(object);
            }
            continue;
        }
        // Animated objects are listed for drawing but not for picking.
        if (!IsListed(*object, drawHiddenType1) || (!forDrawing && object->kind == CWorldObject::kAnimObject)) {
            continue;
        }
        if (forDrawing && object->hide_object_mutex == -1 && object->time_secret_last < kSecretFadeSeconds) {
            // Runs with the secret's time: 0.2 seconds gives 0, 1.7 seconds gives 127.5 and just
            // under 3 seconds about 238. From 3 seconds on alpha is no longer written here.
            object->alpha = (object->time_secret_last - 0.2f) / kSecretFadeSeconds * 100.0f * 2.55f;
        }
        (*layers)[object->sub_object != 0 ? kSubViewLayer : object->layer].push_back(object);
    }
}

void CWorldObjectManager::RenderObjects(CBaseGame* game, std::optional<int> alphaCap) {
    if (IsObjectPanelShown()) {
        return;
    }
    const float gameScale = game != nullptr ? game->m_scale : 1.0f;
    const hgeVector scaleCentre = game != nullptr ? game->m_scaleCentre : kPictureScaleCentre;
    LayerList layers;
    std::vector<CWorldObject*> vanishingEffects;
    if (!SkipsFieldOf(game)) {
        for (auto& [id, field] : fields) {
            if (game != nullptr && field.owner != game) {
                continue;
            }
            for (CWorldObject* object : field.objects) {
                if (object != nullptr) {
                    object->scale = gameScale;
                    object->scaleCentre = scaleCentre;
                    // Remembered for objects that later leave their field: a vanishing one keeps
                    // the scale and game of its last listing, and renderOwn draws it only in that
                    // game's pass.
                    object->drawnByGame = game;
                }
            }
            ListByLayer(field, &layers, &vanishingEffects, true);
        }
    }
    CXDialog* chooser = GetOpenSubSubLocationDialog();
    // PickObjectAt reads this global too, so a click is tested against the sub-view found by the
    // latest drawing.
    g_currentSubView = g_controllerHooks.subViewOf(chooser);
    // A chooser the play draws ("manual_render") lies over the current game's scene and under
    // its own objects.
    const bool underObjects = g_currentSubView != nullptr && chooser->manual_render && game != nullptr &&
                              game == g_controllerHooks.currentGame();
    RenderLayers(layers, alphaCap, underObjects ? chooser : nullptr);
    const auto renderOwn = [game](CWorldObject* object) {
        if (object->drawnByGame == game) {
            object->Render();
        }
    };
    std::ranges::for_each(vanishingEffects, renderOwn);
    std::ranges::for_each(std::vector<CWorldObject*>(vanishing.begin(), vanishing.end()), renderOwn);
    std::ranges::for_each(std::vector<CWorldObject*>(drawOnce.begin(), drawOnce.end()), renderOwn);
    drawOnce.clear();
}

CWorldObject* CWorldObjectManager::PickObjectAt(const hgeVector& point, CBaseGame* game) {
    const hgeVector world = ScreenToWorld(point);
    WorldField* field = FindFieldAt(world.x, world.y, game);
    if (field == nullptr) {
        return nullptr;
    }
    LayerList layers;
    ListByLayer(*field, &layers, nullptr, false);
    // Goes through layers and objects in the reverse of the drawing order, so the object drawn on
    // top wins.
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        for (auto it = layer->second.rbegin(); it != layer->second.rend(); ++it) {
            CWorldObject* object = *it;
            if (HiddenBySubView(*object)) {
                continue;
            }
            // Objects of a sub-view are tested in its window's coordinates: a point at 500, 300
            // with the view at 400, 100 is tested at 100, 200. The sub-view cannot be null here,
            // since HiddenBySubView has skipped such objects when there is none.
            const bool hit = object->sub_object != 0
                                 ? object->HitTest(point.x - g_currentSubView->x, point.y - g_currentSubView->y)
                                 : object->HitTest(world.x, world.y);
            if (hit) {
                return object;
            }
        }
    }
    return nullptr;
}
