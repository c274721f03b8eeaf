#include "dialogs/promt_dialog.h"

#include "data/records/location_desc.h"
#include "dialogs/control_text.h"
#include "scenes/wide_text.h"

void CPromtDialog::SetPrompt(const TPromt& prompt) {
    SetControlText(FindChild("desc_text"), DecodeUtf8(prompt.text));
    SetControlText(FindChild("caption_text"), DecodeUtf8(prompt.caption));
    SetPosV(prompt.position);
}
