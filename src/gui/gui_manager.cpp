#include "gui/gui_manager.h"

#include <cstring>

#include "core/text.h"
#include "gui/globals.h"

CGuiManager g_guiManager;

CBaseGui* CGuiManager::Add(int layer, std::unique_ptr<CBaseGui> control) {
    Controls(layer).push_back(std::move(control));
    return Controls(layer).back().get();
}

CBaseGui* CGuiManager::FindGui(int layer, const char* name) {
    const auto found = layers_.find(layer);
    if (name == nullptr || found == layers_.end()) {
        return nullptr;
    }
    const uint32_t crc = Crc32(name, std::strlen(name));
    for (const auto& control : found->second) {
        if (Crc32(control->GetName().data(), control->GetName().size()) == crc) {
            return control.get();
        }
    }
    return nullptr;
}

void CGuiManager::Update(float dt) {
    if (!g_modalDialogs.empty()) {
        g_modalDialogs.back()->Update(dt);
        return;
    }
    for (const auto& control : Controls(currentLayer)) {
        control->Update(dt);
    }
}

void CGuiManager::OnChar(int character) {
    SendInput(&CBaseGui::OnChar, character);
}

void CGuiManager::OnKey(int key) {
    SendInput(&CBaseGui::OnKey, key);
}

void CGuiManager::SendInput(void (CBaseGui::*handler)(int), int value) {
    if (!g_modalDialogs.empty()) {
        (g_modalDialogs.back()->*handler)(value);
        return;
    }
    for (const auto& control : Controls(currentLayer)) {
        if (control->enabled) {
            (control.get()->*handler)(value);
        }
    }
}

void CGuiManager::RenderLayer() {
    for (const auto& control : Controls(currentLayer)) {
        if (control->visible && !control->IsDialog()) {
            control->Render();
        }
    }
}

void CGuiManager::RenderDialogs() {
    for (const auto& control : Controls(currentLayer)) {
        if (control->visible && control->IsDialog()) {
            control->Render();
        }
    }
}

void CGuiManager::CloseAllDialogsExcept(CXDialog* keep) {
    const std::vector<CXDialog*> open = g_modalDialogs;
    for (CXDialog* dialog : open) {
        if (dialog != keep) {
            dialog->Close();
        }
    }
}

void CGuiManager::Clear() {
    CloseAllDialogsExcept(nullptr);
    g_focusGui = nullptr;
    g_hoveredButton = nullptr;
    layers_.clear();
}
