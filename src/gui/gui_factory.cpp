#include "gui/gui_factory.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "gui/dialog.h"
#include "gui/text.h"

const char* const GuiTypeNames[12] = {"BackGround", "Button",   "Dialog",       "CheckBox",
                                      "StatusCheck", "Text",    "ListBox",      "Edit",
                                      "RichText",    "MultiElement", "Palette", "ToolTipText"};

namespace {

struct GuiFactory {
    const char* name;
    CBaseGui* (*create)();
};

template <class T>
CBaseGui* Make() {
    return new T();
}

constexpr GuiFactory kTypeFactories[] = {
    {"Dialog", Make<CXDialog>},
    {"Text", Make<CText>},
};

constexpr GuiFactory kClassFactories[] = {
    {"CXDialog", Make<CXDialog>},
    {"CText", Make<CText>},
};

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

CBaseGui* CreateGuiByClass(const char* name) {
    return Create(std::begin(kClassFactories), std::end(kClassFactories), name, std::strcmp);
}
