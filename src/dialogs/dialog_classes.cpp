#include "dialogs/dialog_classes.h"

#include "dialogs/credits.h"
#include "dialogs/dialogs_dialog.h"
#include "dialogs/global_help_dialog.h"
#include "dialogs/global_object_dialog.h"
#include "dialogs/laboratory_dialog.h"
#include "dialogs/mini_game_dialog.h"
#include "dialogs/records_dialog.h"
#include "dialogs/setting_dialog.h"
#include "dialogs/shop_dialog.h"
#include "gui/gui_factory.h"

namespace {

template <class T>
CBaseGui* Make() {
    return new T();
}

struct DialogClass {
    const char* name;
    GuiMaker make;
};

constexpr DialogClass kDialogClasses[] = {
    {"CDialogsDialog", Make<CDialogsDialog>},
    {"CSettingDialog", Make<CSettingDialog>},
    {"CShopDialog", Make<CShopDialog>},
    {"CLaboratoryDialog", Make<CLaboratoryDialog>},
    {"CRecordsDialog", Make<CRecordsDialog>},
    {"CCredits", Make<CCredits>},
    {"CGlobalObjectDialog", Make<CGlobalObjectDialog>},
    {"CGlobalHelpDialog", Make<CGlobalHelpDialog>},
    {"CMiniGameDialog", Make<CMiniGameDialog>},
};

}  // namespace

void RegisterDialogClasses() {
    for (const DialogClass& entry : kDialogClasses) {
        RegisterGuiClass(entry.name, entry.make);
    }
}
