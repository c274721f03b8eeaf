#include "dialogs/sub_sub_location_dialog.h"

void CSubSubLocationDialog::Close(int result) {
    CXDialog::Close(result);
    category = kNoCategory;
}
