// The hidden-object screen's inventory panel, as the found-object effect sees it.
#pragma once

class CBaseGui;

// The strip as the found-object effect sees it: whether it is open, and the control.
struct CInventoryPanel {
    bool open = false;
    CBaseGui* control = nullptr;  // "inventory" of the hidden-object screen, bound by the location load
};

// Built before start-up; lives for the whole run.
extern CInventoryPanel g_inventoryPanel;

// Opens or closes the strip's drawer from its "InventoryBtn2" button (bottom_panel.cpp):
// the button (inventory_type 0) or "back_inv" (1) glides with the strip; with any other
// type the strip stays open. Nothing without "inventory", "back_inv" and the button.
void ToggleInventoryPanel(CBaseGui* button);
// The found-object effect's hop into the inventory: opens the panel from its "InventoryBtn2"
// button once the "back_inv" strip of the hidden-object screen has arrived.
void OpenInventoryForHop();
