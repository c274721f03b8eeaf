#include "scenes/physics_level_list.h"

CLevelList g_levelList;
