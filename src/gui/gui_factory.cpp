/*
 * Turns a name into a new control by looking it up in tables that pair names with maker functions.
 * Type names are matched without regard to case in one table; class names are matched exactly,
 * first in the built-in table and then in the list filled by RegisterGuiClass. The result is a
 * plain pointer from a maker, and the caller has to take ownership of it.
 */
#include "gui/gui_factory.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "gui/background.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/inventory.h"
#include "gui/list_box.h"
#include "gui/palette.h"
#include "gui/rich_text.h"
#include "gui/status_check.h"
#include "gui/text.h"
#include "gui/tool_tip.h"

// The order is the numbering that GuiTypeByName returns: "BackGround" is 0, "Button" 1, "Edit" 7.
// Moving an entry changes the type of existing controls, while the maker tables below are searched
// by name and may stand in any order.
const char* const GuiTypeNames[12] = {"BackGround", "Button",   "Dialog",       "CheckBox",
                                      "StatusCheck", "Text",    "ListBox",      "Edit",
                                      "RichText",    "MultiElement", "Palette", "ToolTipText"};

namespace {

struct GuiFactory {
    const char* name;
    GuiMaker create;
};

struct RegisteredClass {
    std::string name;
    GuiMaker create;
};

// A static inside the function is built on the first call, so registering works even while other
// globals are still being initialised.
std::vector<RegisteredClass>& RegisteredClasses() {
    static std::vector<RegisteredClass> classes;
    return classes;
}

// One plain function per class, so that its address fits a GuiMaker in the constant tables.
template <class T>
CBaseGui* Make() {
    return new T();
}

constexpr GuiFactory kTypeFactories[] = {
    {"BackGround", Make<CBackGround>},   {"Button", Make<CButton>},     {"Dialog", Make<CXDialog>},
    {"CheckBox", Make<CCheckBox>},       {"StatusCheck", Make<CStatusCheck>}, {"Text", Make<CText>},
    {"Edit", Make<CEditField>},          {"RichText", Make<CRichText>}, {"ToolTipText", Make<CToolTipText>},
    {"ListBox", Make<CBaseListBox>},     {"Palette", Make<CXPalette>},  {"MultiElement", Make<CMultiElement>},
};

// CToolTip is made by its class name only, the palette by its type name only.
constexpr GuiFactory kClassFactories[] = {
    {"CBackGround", Make<CBackGround>}, {"CButton", Make<CButton>},     {"CXDialog", Make<CXDialog>},
    {"CCheckBox", Make<CCheckBox>},     {"CStatusCheck", Make<CStatusCheck>}, {"CText", Make<CText>},
    {"CEditField", Make<CEditField>},   {"CRichText", Make<CRichText>}, {"CToolTipText", Make<CToolTipText>},
    {"CToolTip", Make<CToolTip>},       {"CBaseListBox", Make<CBaseListBox>}, {"CCompositeListBox", Make<CCompositeListBox>},
    {"CMultiElement", Make<CMultiElement>}, {"CInventory", Make<CInventory>}, {"CStaticInventory", Make<CStaticInventory>},
};

// The null test comes first because neither strcmp nor strcasecmp accepts a null pointer.
CBaseGui* Create(const GuiFactory* first, const GuiFactory* last, const char* name,
                 int (*compare)(const char*, const char*)) {
    if (name == nullptr) {
        return nullptr;
    }
    const GuiFactory* found =
        std::find_if(first, last, [&](const GuiFactory& entry) { return compare(entry.name, name) == 0; });
    return found != last ? found->create() : nullptr;
}

}  // namespace

int GuiTypeByName(const char* name) {
    if (name == nullptr) {
        return -1;
    }
    const auto found = std::find_if(std::begin(GuiTypeNames), std::end(GuiTypeNames),
                                    [&](const char* entry) { return strcasecmp(entry, name) == 0; });
    return found != std::end(GuiTypeNames) ? static_cast<int>(found - std::begin(GuiTypeNames)) : -1;
}

CBaseGui* CreateGuiByType(const char* name) {
    return Create(std::begin(kTypeFactories), std::end(kTypeFactories), name, strcasecmp);
}

// The built-in table wins: a class registered under one of its names is not reached from here.
CBaseGui* CreateGuiByClass(const char* name) {
    if (CBaseGui* gui = Create(std::begin(kClassFactories), std::end(kClassFactories), name, std::strcmp)) {
        return gui;
    }
    if (name == nullptr) {
        return nullptr;
    }
    const auto& classes = RegisteredClasses();
    const auto found =
        std::find_if(classes.begin(), classes.end(), [&](const RegisteredClass& entry) { return entry.name == name; });
    return found != classes.end() ? found->create() : nullptr;
}

// The name is copied into the list, so the caller's string need not outlive the call; neither
// argument may be null.
void RegisterGuiClass(const char* name, GuiMaker make) {
    auto& classes = RegisteredClasses();
    const auto found =
        std::find_if(classes.begin(), classes.end(), [&](const RegisteredClass& entry) { return entry.name == name; });
    if (found != classes.end()) {
        found->create = make;
    } else {
        classes.push_back({name, make});
    }
}
