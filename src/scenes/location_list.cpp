#include "scenes/location_list.h"

CLocationList g_locationList;

void CLocationList::Load(const char*) {}
