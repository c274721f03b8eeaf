/*
 * Routes each frame, drawing and input call by two pieces of state: currentLayer, and the back of
 * g_modalDialogs, which takes updates and input while the list is not empty. The layers own the
 * controls, while the modal list and the focus hold plain pointers to them. Replacing, unloading
 * or releasing a layer therefore has to drop those pointers along with the controls.
 */
#include "gui/gui_manager.h"

#include <algorithm>

#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "gui/dialog.h"
#include "gui/globals.h"
#include "gui/gui_file.h"

CGuiManager g_guiManager;

namespace {

// The layer-file table, by layer number.
constexpr const char* kLayerFiles[] = {
    "Data/Gui/Base/MainIntarface.xml",
    "Data/Gui/Authorize/AuthorizeInterface.xml",
    "Data/Gui/Hiding/main.xml",
    "Data/Gui/Splash/main.xml",
};

}  // namespace

// The starting value of currentLayer, -1, gives null here, so the callers' null test also covers
// the time before a layer is chosen.
CGuiLayer* CGuiManager::Layer(int n) {
    return n >= 0 && n < static_cast<int>(layers.size()) ? &layers[n] : nullptr;
}

CGuiLayer* CGuiManager::ChildLayerHome() {
    return childLayerHome_ != nullptr ? childLayerHome_ : Layer(currentLayer);
}

bool CGuiManager::LoadLayer(int n) {
    if (Layer(n) == nullptr) {
        return false;
    }
    // Set before the read, so that ChildLayerHome can fall back on layer n during it; it stays set
    // when the read fails.
    currentLayer = n;
    return LoadGuiFile(n, kLayerFiles[n]);
}

void CGuiManager::DropDialogsOf(const CGuiLayer& layer) {
    for (const auto& control : layer.controls) {
        std::erase(g_modalDialogs, control.get());
        if (g_focusGui == control.get()) {
            g_focusGui = nullptr;
        }
    }
}

// Needs n from 0 to 3, as the pointer is used untested. The dialogs are dropped first, while the
// old list can still be walked to match them.
void CGuiManager::ReplaceLayer(int n, CGuiLayer&& layer) {
    CGuiLayer* target = Layer(n);
    DropDialogsOf(*target);
    // The defaulted move assignment does not call Clear on the old controls, so it is done here.
    target->Clear(true);
    *target = std::move(layer);
}

CBaseGui* CGuiManager::FindGui(int layer, const char* name) {
    const CGuiLayer* found = Layer(layer);
    return found != nullptr ? found->FindByName(name) : nullptr;
}

// The layer's offset is not added here. Where two controls overlap, the one earlier in the list
// wins, which is the one drawn beneath.
bool CGuiManager::HitTest(const hgeVector& p, int layer, int excludedType, CBaseGui** out) {
    if (out != nullptr) {
        *out = nullptr;
    }
    const CGuiLayer* found = Layer(layer);
    if (found == nullptr) {
        return false;
    }
    for (const auto& control : found->controls) {
        if (control->visible && control->type != excludedType && control->HitTest(p)) {
            if (out != nullptr) {
                *out = control.get();
            }
            return true;
        }
    }
    return false;
}

CGuiLayer* CGuiManager::FindChildLayer(int childId) {
    if (childId == -1) {
        return nullptr;
    }
    for (CGuiLayer& layer : layers) {
        if (const auto found = layer.child_layers.find(childId); found != layer.child_layers.end()) {
            return &found->second;
        }
    }
    // A layer still being read may not be one of the four yet, so its child layers are looked up
    // separately.
    if (childLayerHome_ != nullptr) {
        if (const auto found = childLayerHome_->child_layers.find(childId); found != childLayerHome_->child_layers.end()) {
            return &found->second;
        }
    }
    return nullptr;
}

void CGuiManager::OnChar(int ch) {
    SendInput(&CGuiLayer::OnChar, &CBaseGui::OnChar, ch);
}

void CGuiManager::OnKey(int key) {
    SendInput(&CGuiLayer::OnKey, &CBaseGui::OnKey, key);
}

void CGuiManager::SendInput(void (CGuiLayer::*toLayer)(int), void (CBaseGui::*toDialog)(int), int value) {
    CGuiLayer* layer = Layer(currentLayer);
    if (layer == nullptr) {
        return;
    }
    if (g_modalDialogs.empty()) {
        (layer->*toLayer)(value);
    } else {
        CBaseGui* top = g_modalDialogs.back();
        (top->*toDialog)(value);
    }
}

void CGuiManager::Update(float dt) {
    CGuiLayer* layer = Layer(currentLayer);
    if (layer == nullptr) {
        return;
    }
    layer->Process(dt);
    // Tested after Process, so a dialog opened during it already takes this frame's update.
    if (g_modalDialogs.empty()) {
        layer->Update(dt);
        return;
    }
    CXDialog* top = g_modalDialogs.back();
    // Repeated each frame: a dialog that becomes the top again is shown here, and hiding the top
    // one without closing it lasts only until the next update.
    top->SetVisible(true);
    top->SetEnabled(true);
    top->Update(dt);
}

void CGuiManager::RenderLayer() {
    if (CGuiLayer* layer = Layer(currentLayer)) {
        layer->RenderControls();
    }
}

void CGuiManager::RenderDialogs() {
    if (CGuiLayer* layer = Layer(currentLayer)) {
        layer->RenderDialogs();
    }
}

void CGuiManager::OpenDialog(CXDialog* dialog) {
    if (dialog == nullptr) {
        return;
    }
    if (!dialog->IsModeless()) {
        g_modalDialogs.push_back(dialog);
    }
    dialog->SetFocusGui();
    dialog->SetVisible(true);
    dialog->SetEnabled(true);
}

void CGuiManager::CloseDialog(CXDialog* dialog) {
    if (dialog == nullptr) {
        return;
    }
    dialog->SetVisible(false);
    dialog->SetEnabled(false);
    if (dialog->IsModeless()) {
        return;
    }
    // The dialog need not be the top one: with A, B and C open, closing B leaves A and C, and C
    // gets the focus again.
    if (const auto found = std::find(g_modalDialogs.begin(), g_modalDialogs.end(), dialog);
        found != g_modalDialogs.end()) {
        g_modalDialogs.erase(found);
    }
    if (!g_modalDialogs.empty()) {
        g_modalDialogs.back()->SetFocusGui();
    }
}

void CGuiManager::CloseAllDialogsExcept(CXDialog* keep) {
    // A copy is walked because the loop erases from the real list.
    const std::vector<CXDialog*> open = g_modalDialogs;
    for (CXDialog* dialog : open) {
        if (dialog != keep) {
            dialog->SetEnabled(false);
            dialog->SetVisible(false);
            std::erase(g_modalDialogs, dialog);
        }
    }
}

void CGuiManager::ClearLayerSounds() {
    if (const CGuiLayer* layer = Layer(currentLayer)) {
        for (const auto& control : layer->controls) {
            control->ClearSounds();
        }
    }
}

void CGuiManager::UnloadLayer() {
    if (CGuiLayer* layer = Layer(currentLayer)) {
        layer->Clear(true);
        g_modalDialogs.clear();
        // The focus may have been on a deleted control.
        g_focusGui = nullptr;
    }
}

void CGuiManager::Release() {
    g_modalDialogs.clear();
    g_focusGui = nullptr;
    g_hoverButton = nullptr;
    for (CGuiLayer& layer : layers) {
        layer.Clear(true);
    }
    // With no current layer, later update, drawing and input calls return at once.
    currentLayer = -1;
}

hgeSprite* GlobalSprite(const std::string& name) {
    return g_resourceManager != nullptr && !name.empty() ? g_resourceManager->GetSprite(name.c_str()) : nullptr;
}
