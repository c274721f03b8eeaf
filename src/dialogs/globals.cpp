#include "dialogs/globals.h"

std::set<std::string> g_hintClickedButtons;
std::wstring g_scoresPrefix;
