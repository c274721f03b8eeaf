// A modal dialog of a GUI layer.
#pragma once

#include "gui/base_gui.h"

class CXDialog : public CBaseGui {
public:
    using CBaseGui::CBaseGui;
    [[nodiscard]] bool IsDialog() const override { return true; }

    // Opens a closed dialog: shown, enabled and on top of the modal list. False while open.
    // Not built yet: the opening effect does not run.
    bool Show();
    // Hides, disables and takes the dialog off the modal list.
    void Close();
    [[nodiscard]] bool IsOpen() const { return open_; }

    [[nodiscard]] virtual bool IsObjectMode() { return false; }
    [[nodiscard]] virtual bool ObjectModeReady() { return false; }
    [[nodiscard]] virtual bool ConversationFlag() { return false; }
    // The profile dialog keeps the debug screenshot key from working.
    [[nodiscard]] virtual bool BlocksScreenshots() const { return false; }

private:
    bool open_ = false;
};
