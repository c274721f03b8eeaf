#include "dialogs/promt_dialog.h"

#include "data/records/location_desc.h"
#include "dialogs/control_text.h"
#include "scenes/wide_text.h"

void CPromtDialog::SetPrompt(const TPromt& prompt) {
    // A record's text is one line of words; the box breaks it, so that it stays inside the dialog.
    SetWrappedControlText(FindChild("desc_text"), DecodeUtf8(prompt.text));
    SetControlText(FindChild("caption_text"), DecodeUtf8(prompt.caption));
    SetPosV(prompt.position);
}
