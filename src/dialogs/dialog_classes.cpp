#include "dialogs/dialog_classes.h"

#include "dialogs/dialogs_dialog.h"
#include "dialogs/new_profile_dialog.h"
#include "dialogs/profile_dialog.h"
#include "dialogs/setting_dialog.h"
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
    {"CNewProfileDialog", Make<CNewProfileDialog>},
    {"CProfileDialog", Make<CProfileDialog>},
};

}  // namespace

void RegisterDialogClasses() {
    for (const DialogClass& entry : kDialogClasses) {
        RegisterGuiClass(entry.name, entry.make);
    }
}
