// What the hint-behaviour engine asks of the floors above the dialogs: the hidden-object
// controller and the physics puzzle mode. They fill the members at start-up; a member left
// alone answers as if there were no controller and no physics world.
#pragma once

#include <string>
#include <vector>

#include "core/engine/vector.h"

// A body of the main physics world as the hint engine sees it.
struct HintBody {
    std::string name;
    hgeVector position;     // world coordinates
    bool excluded = false;  // set: the tutorial does not count it
};

struct HintHooks {
    // The controller is in the middle of its own frame work (a game starting or ending).
    bool (*controllerBusy)() = [] { return false; };
    // Opens the inventory panel through its "InventoryBtn2" button.
    void (*openInventoryPanel)() = [] {};
    // Stops the hint button's recharge movies at once, so the hint can be used now.
    void (*stopHintRechargeMovies)() = [] {};
    // The bodies of the main physics world.
    void (*physicsBodies)(std::vector<HintBody>& out) = [](std::vector<HintBody>&) {};
};

// Filled before the first frame; lives for the whole run.
extern HintHooks g_hintHooks;
