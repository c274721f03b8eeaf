/*
 * Holds the shared panel state and opens a closed panel for a hop once its strip is at rest.
 */
#include "hidden_object/hud/inventory_panel.h"

#include "gui/gui_manager.h"

CInventoryPanel g_inventoryPanel;

void OpenInventoryForHop() {
    CBaseGui* button = g_guiManager.FindGui(2, "InventoryBtn2");
    CBaseGui* strip = g_guiManager.FindGui(2, "back_inv");
    if (button != nullptr && strip != nullptr && strip->IsAtTarget() && !g_inventoryPanel.open) {
        // Raised before the toggle runs.
        g_inventoryPanel.open = true;
        ToggleInventoryPanel(button);
    }
}
