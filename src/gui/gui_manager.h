// The four GUI layers (0 physics screen, 1 main menu, 2 hidden-object screen, 3 splash), of
// which one is current, and the modal dialogs: the frame, keys and characters go to the
// current layer, or only to the top modal dialog while one is open.
#pragma once

#include <array>
#include <map>

#include "gui/gui_layer.h"

inline constexpr int kPhysicsLayer = 0;
inline constexpr int kMenuLayer = 1;
inline constexpr int kHiddenObjectLayer = 2;

class hgeSprite;
// The global resource manager's sprite of that name; null for an empty name or none.
[[nodiscard]] hgeSprite* GlobalSprite(const std::string& name);

class CXDialog;
class hgeFont;

class CGuiManager {
public:
    // Makes n current and reads its GUI file into it; a failed read leaves the layer as it was.
    bool LoadLayer(int n);
    // The first control of the layer bearing the name (by hash), whatever its state.
    [[nodiscard]] CBaseGui* FindGui(int layer, const char* name);
    // The first visible control of the layer, not of excludedType, that the point hits.
    bool HitTest(const hgeVector& p, int layer, int excludedType, CBaseGui** out);
    // Searched in the child layers of layers 0 to 3 in turn.
    [[nodiscard]] CGuiLayer* FindChildLayer(int childId);
    void OnChar(int ch);
    void OnKey(int key);
    // Every control of the current layer is processed; then the top modal dialog alone is
    // updated while one is open, else the layer.
    void Update(float dt);
    void RenderLayer();
    void RenderDialogs();
    // A modal dialog becomes the top; every dialog takes the focus and is shown and enabled.
    void OpenDialog(CXDialog* dialog);
    // Hides; a modal dialog leaves the list and the focus goes to the new top one.
    void CloseDialog(CXDialog* dialog);
    // Hides the others without their close effect or events.
    void CloseAllDialogsExcept(CXDialog* keep);
    void ClearLayerSounds();
    // Deletes the current layer's controls; the modal list empties with them.
    void UnloadLayer();
    // Every layer emptied (shutdown).
    void Release();

    // The layer n, null outside 0 to 3.
    [[nodiscard]] CGuiLayer* Layer(int n);
    // Where the child layers made while reading a GUI file go: the record being read, else
    // the current layer; null when there is neither.
    [[nodiscard]] CGuiLayer* ChildLayerHome();
    void SetChildLayerHome(CGuiLayer* layer) { childLayerHome_ = layer; }
    // Puts a layer read from a file in place of layer n, deleting what was there.
    void ReplaceLayer(int n, CGuiLayer&& layer);

    int currentLayer = -1;
    // Every control made from a GUI file, by serial; a control leaves it in its Clear or, at
    // the latest, when it is deleted. Declared before the layers, so that it outlives their
    // controls when the manager itself goes.
    std::map<int32_t, CBaseGui*> control_map;
    std::array<CGuiLayer, 4> layers;
    int32_t serial_counter = 0;
    int32_t child_layer_counter = 5;
    // Draws the positions of the controls while Shift is held without a pack; may be null.
    hgeFont* debug_font = nullptr;

private:
    // To the top modal dialog alone while one is open, else to the current layer.
    void SendInput(void (CGuiLayer::*toLayer)(int), void (CBaseGui::*toDialog)(int), int value);
    void DropDialogsOf(const CGuiLayer& layer);

    CGuiLayer* childLayerHome_ = nullptr;
};

// Built before start-up; its layers are emptied at shutdown.
extern CGuiManager g_guiManager;
