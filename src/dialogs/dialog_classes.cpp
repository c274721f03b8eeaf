/*
 * Ties the class names written in GUI files to functions that create the matching dialogs. One
 * table holds the pairs, and registration passes them to the GUI factory one by one; no dialog is
 * created until a maker is called. A new dialog class needs its header included above and a row in
 * the table.
 */
#include "dialogs/dialog_classes.h"

#include "dialogs/achievements_dialog.h"
#include "dialogs/comics_dialog.h"
#include "dialogs/credits.h"
#include "dialogs/dialogs_dialog.h"
#include "dialogs/global_help_dialog.h"
#include "dialogs/global_map_dialog.h"
#include "dialogs/global_map_hiding_dialog.h"
#include "dialogs/global_map_locations.h"
#include "dialogs/global_object_dialog.h"
#include "dialogs/global_object_find_dialog.h"
#include "dialogs/hint_dialog.h"
#include "dialogs/hint_object_dialog.h"
#include "dialogs/korum_bellweth.h"
#include "dialogs/laboratory_dialog.h"
#include "dialogs/level_end_dialog.h"
#include "dialogs/map_dialog.h"
#include "dialogs/mini_game_dialog.h"
#include "dialogs/new_profile_dialog.h"
#include "dialogs/notepad_dialog.h"
#include "dialogs/profile_dialog.h"
#include "dialogs/promt_dialog.h"
#include "dialogs/records_dialog.h"
#include "dialogs/setting_dialog.h"
#include "dialogs/shop_dialog.h"
#include "dialogs/sub_sub_location_dialog.h"
#include "dialogs/tutorial_dialog.h"
#include "gui/gui_factory.h"

namespace {

// The object is returned as a bare pointer, so whoever calls the maker takes it over. T needs a
// default constructor and CBaseGui as a base, or its row does not compile.
template <class T>
CBaseGui* Make() {
    return new T();
}

struct DialogClass {
    const char* name;
    GuiMaker make;
};

// The compiler does not compare a row's string with its type, so a misspelt name builds without
// complaint. The string has to match the class name in the GUI files exactly.
constexpr DialogClass kDialogClasses[] = {
    {"CAchievementsDialog", Make<CAchievementsDialog>},
    {"CComicsDialog", Make<CComicsDialog>},
    {"CDialogsDialog", Make<CDialogsDialog>},
    {"CHintObjectDialog", Make<CHintObjectDialog>},
    {"CKorumBellweth", Make<CKorumBellweth>},
    {"CNotePadDialog", Make<CNotePadDialog>},
    {"CSettingDialog", Make<CSettingDialog>},
    {"CShopDialog", Make<CShopDialog>},
    {"CLaboratoryDialog", Make<CLaboratoryDialog>},
    {"CRecordsDialog", Make<CRecordsDialog>},
    {"CCredits", Make<CCredits>},
    {"CGlobalObjectDialog", Make<CGlobalObjectDialog>},
    {"CGlobalMapDialog", Make<CGlobalMapDialog>},
    {"CMapDialog", Make<CMapDialog>},
    {"CNewProfileDialog", Make<CNewProfileDialog>},
    {"CProfileDialog", Make<CProfileDialog>},
    {"CGlobalHelpDialog", Make<CGlobalHelpDialog>},
    {"CMiniGameDialog", Make<CMiniGameDialog>},
    {"CHintDialog", Make<CHintDialog>},
    {"CTutorialDialog", Make<CTutorialDialog>},
    {"CGlobalMapHidingDialog", Make<CGlobalMapHidingDialog>},
    {"CGlobalMapLocations", Make<CGlobalMapLocations>},
    {"CLevelEndDialog", Make<CLevelEndDialog>},
    {"CGlobalObjectFindDialog", Make<CGlobalObjectFindDialog>},
    {"CPromtDialog", Make<CPromtDialog>},
    {"CSubSubLocationDialog", Make<CSubSubLocationDialog>},
};

}  // namespace

void RegisterDialogClasses() {
    // The factory gets the names as pointers to string literals, which last as long as the
    // program.
    for (const DialogClass& entry : kDialogClasses) {
        RegisterGuiClass(entry.name, entry.make);
    }
}
