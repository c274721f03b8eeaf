#include "gui/dialog.h"

#include <algorithm>

#include "gui/globals.h"

bool CXDialog::Show() {
    if (open_) {
        return false;
    }
    open_ = true;
    SetVisible(true);
    SetEnabled(true);
    g_modalDialogs.push_back(this);
    return true;
}

void CXDialog::Close() {
    open_ = false;
    SetVisible(false);
    SetEnabled(false);
    std::erase(g_modalDialogs, this);
    if (g_focusGui == this) {
        g_focusGui = nullptr;
    }
}
