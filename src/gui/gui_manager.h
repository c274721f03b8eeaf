// The GUI layers (0 physics screen, 1 main menu, 2 hidden-object screen, 3 splash) and the
// routing of updates, keys and drawing to the current one.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "gui/dialog.h"

class CGuiManager {
public:
    // Not built yet: layers are not read from GUI files; controls are added one by one.
    CBaseGui* Add(int layer, std::unique_ptr<CBaseGui> control);
    // The first control of the layer with that name (compared by CRC-32), or null.
    [[nodiscard]] CBaseGui* FindGui(int layer, const char* name);
    // The top modal dialog only while one is open, else the current layer.
    void Update(float dt);
    void OnChar(int character);
    void OnKey(int key);
    void RenderLayer();
    void RenderDialogs();
    void CloseAllDialogsExcept(CXDialog* keep);
    // Closes the dialogs and drops every layer's controls.
    void Clear();

    int currentLayer = 0;

private:
    std::vector<std::unique_ptr<CBaseGui>>& Controls(int layer) { return layers_[layer]; }
    // A key or character to the top modal dialog alone while one is open, else to the current
    // layer's enabled controls.
    void SendInput(void (CBaseGui::*handler)(int), int value);

    std::map<int, std::vector<std::unique_ptr<CBaseGui>>> layers_;
};

// Built before start-up; lives for the whole run.
extern CGuiManager g_guiManager;
