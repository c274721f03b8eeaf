// The named categories of things the player can buy or place ("Categories.xml").
#pragma once

#include <map>
#include <string>

// Category number -> name in UTF-8, ascending. Filled by LoadCategories; shown through
// ToWide, so names in any script survive.
extern std::map<int, std::string> g_categoryNames;

// Empties g_categoryNames, then reads root "Categories" with "Category" children holding
// "name" and "n"; a later number replaces an earlier name. False for a null path, an
// unreadable file or another root.
bool LoadCategories(const char* path);
