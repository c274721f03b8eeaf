/*
 * Gives a purchase or menu test a fresh user-data folder and an emptied profile store, and clears
 * the globals it touched afterwards. The layer helpers put a GUI text into the memory files and
 * load layer 1 or 2 at once, so whatever that text refers to must be served before the call.
 */
#include "purchase_fixture.h"

#include <cstdlib>

#include "data/records/globals.h"
#include "dialogs/dialog_classes.h"
#include "gui/gui_manager.h"
#include "scenes/profile_folder.h"
#include "scenes/profile_manager.h"
#include "scenes/profile_store_reset.h"
#include "services/categories.h"
#include "test_folder.h"

namespace fs = std::filesystem;

void PurchaseTest::SetUp() {
    GuiTest::SetUp();
    RegisterDialogClasses();
    root_ = FreshTestFolder("kelmora_purchase_");
    setenv("XDG_DATA_HOME", root_.c_str(), 1);
    g_gameParams.game_name = "Kelmora";
    ResetProfileStore();
}

void PurchaseTest::TearDown() {
    ResetProfileStore();
    g_categoryNames.clear();
    g_gameParams = {};
    GuiTest::TearDown();
    unsetenv("XDG_DATA_HOME");
    fs::remove_all(root_);
}

CProfile& PurchaseTest::AddProfile(const std::wstring& name, bool current) {
    CProfile& profile = g_profileManager.GetOrAddProfile(name);
    profile.name = name;
    if (current) {
        g_profileManager.currentName = name;
        // The cached pointer may still belong to the former player, so it is dropped together with
        // the change of name.
        g_profileManager.cachedProfile = nullptr;
    }
    return profile;
}

bool PurchaseTest::LoadHiddenObjectLayer(const std::string& text) {
    Files()["Data/Gui/Hiding/main.xml"] = text;
    return g_guiManager.LoadLayer(2);
}

bool PurchaseTest::LoadMenuLayer(const std::string& text) {
    Files()["Data/Gui/Authorize/AuthorizeInterface.xml"] = text;
    return g_guiManager.LoadLayer(1);
}
