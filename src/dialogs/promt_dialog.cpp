#include "dialogs/promt_dialog.h"

void CPromtDialog::SetPrompt(const TPromt& /*prompt*/) {}
