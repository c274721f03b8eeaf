// The base of every dialog window: a control of type "Dialog" whose content is its child
// layer. It opens with a zoom or a fade, is modal unless it says otherwise, closes with a
// result through its OK and cancel buttons, Enter or a click outside, and reports the result
// as the GUI event 5 (OK) or 6 (cancel).
#pragma once

#include <vector>

#include "gui/base_gui.h"

class CXDialog : public CBaseGui {
public:
    enum State { kOpen = 0, kClosed = 1, kZoomOpening = 2, kFadeOpening = 3 };

    CXDialog() = default;
    ~CXDialog() override;

    void Render() override;
    void Update(float dt) override;
    bool Load() override;
    // Enter closes the dialog that has the focus, with OK when its OK button is usable,
    // else with cancel when that one is.
    void OnChar(int ch) override;

    // 1 OK, 0 cancel. The close completes in Update, at once without an effect.
    virtual void Close(int result);
    virtual void OnClosed() {}
    // Opens a closed dialog with its effect; refused unless the dialog is closed.
    virtual void Show();
    [[nodiscard]] virtual bool IsModeless() { return false; }
    [[nodiscard]] virtual bool PlaysOpenSound() { return true; }
    [[nodiscard]] virtual bool BlocksScreenshot() { return false; }
    [[nodiscard]] virtual bool AcceptsEnter() { return true; }
    [[nodiscard]] virtual bool IsObjectMode() { return false; }
    [[nodiscard]] virtual bool ObjectModeReady() { return false; }
    [[nodiscard]] virtual bool IsConversation() { return false; }
    [[nodiscard]] virtual bool ConversationFlag() { return false; }
    // The rectangle of the first picture of the content; out is left alone without one.
    virtual void GetContentRect(IntRect& out);

    // Null while the dialog names no OK button.
    [[nodiscard]] CBaseGui* GetOkButton();
    // Hides and shows every visible control again, so that what reacts to being shown runs.
    static void RefreshChildren(CGuiLayer& layer);

    bool close_locked = false;
    bool ignore_enter = false;
    int32_t state = kClosed;
    int32_t ok_id = -1;
    int32_t cancel_id = -1;
    float effect_speed = 1.0f;
    float effect_value = 100.0f;
    float effect_alpha = 255.0f;
    std::vector<int> emitters;
    hgeVector anchor;
    float particle_alpha = 0.0f;
    float emit_countdown = 0.0f;
    float emit_time = 0.0f;
    hgeVector particle_delta;
    bool result_ok = false;
    bool finish_now = false;
    bool close_beyond = false;
    bool effect_active = false;
    bool effect_active_only_alpha = false;

private:
    // Enabled and visible.
    [[nodiscard]] static bool IsUsable(const CBaseGui* child);
    [[nodiscard]] bool MouseOver();
    void SubscribeCloseButton(int buttonId, void (*handler)(void*, void*));
    void CreateEmitters();
    void UpdateOpen();
    void UpdateClosing(float dt);
    void UpdateZoomOpening(float dt);
    void UpdateFadeOpening();
    void CompleteClose();
    void RenderEmitters();
};

// The dialog of that name in the GUI layer; null when there is none or it is no dialog.
[[nodiscard]] CXDialog* FindLayerDialog(int layer, const char* dialogName);
// Opens the layer's dialog unless it is open (enabled) already; null when there is none.
CXDialog* ShowLayerDialog(int layer, const char* dialogName);
