/*
 * Showing depends on the body: with none set the call does nothing.
 */
#include "physics_mode/body_dialog.h"

void CBodyDialog::Show() {
    if (body != nullptr) {
        CXDialog::Show();
    }
}
