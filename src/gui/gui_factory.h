// Making controls by GUI type name or by class name. A class that does not exist yet has no
// entry, so a name of it makes nothing.
#pragma once

class CBaseGui;

// The GUI type names; a control's type is the index of its name.
extern const char* const GuiTypeNames[12];

// Compared without regard to case; -1 for null or an unknown name.
[[nodiscard]] int GuiTypeByName(const char* name);
// Null for an unknown type name or a type without a class yet.
[[nodiscard]] CBaseGui* CreateGuiByType(const char* name);
// Class names compared exactly; null for null or an unknown name.
[[nodiscard]] CBaseGui* CreateGuiByClass(const char* name);

using GuiMaker = CBaseGui* (*)();
// The libraries above the GUI (the dialogs, the hidden-object play) add their classes here
// at start-up, before any GUI file is read. A name registered again is replaced.
void RegisterGuiClass(const char* name, GuiMaker make);
