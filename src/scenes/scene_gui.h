// The look-ups of GUI controls that the scenes share: a missing control is skipped, as the
// scenes' data may leave any of them out.
#pragma once

class CBaseGui;
class CXDialog;

// Visible and enabled together, or hidden and disabled; nothing for null.
void SetControlShown(CBaseGui* control, bool shown);
// The dialog of that name in the layer; null when there is none or it is no dialog.
[[nodiscard]] CXDialog* FindSceneDialog(int layer, const char* name);
// Shows the named dialog of the layer unless it is already open; the dialog or null.
CXDialog* OpenSceneDialog(int layer, const char* name);
