/*
 * Holds the single panel object and flips its open flag; the button argument is ignored.
 */
#include "hidden_object/inventory_panel.h"

CInventoryPanel g_inventoryPanel;

void ToggleInventoryPanel(CBaseGui*) {
    g_inventoryPanel.open = !g_inventoryPanel.open;
}
