// What the scenes share about GUI controls: a missing control is skipped, as the scenes' data
// may leave any of them out. Dialogs are found and opened through gui/dialog.h.
#pragma once

class CBaseGui;

// Visible and enabled together, or hidden and disabled; nothing for null.
void SetControlShown(CBaseGui* control, bool shown);
