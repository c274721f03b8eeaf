// The hidden-object screen's inventory panel, as the found-object effect sees it.
#pragma once

class CBaseGui;

// Not built yet: only the open flag and the control exist; nothing draws or moves the panel.
struct CInventoryPanel {
    bool open = false;
    CBaseGui* control = nullptr;  // "inventory" of the hidden-object screen, bound by the location load
};

// Built before start-up; lives for the whole run.
extern CInventoryPanel g_inventoryPanel;

// Opens or closes the panel from its "InventoryBtn2" button. Not built yet: flips the open
// flag, without sounds.
void ToggleInventoryPanel(CBaseGui* button);
// The found-object effect's hop into the inventory: opens the panel from its "InventoryBtn2"
// button once the "back_inv" strip of the hidden-object screen has arrived.
void OpenInventoryForHop();
