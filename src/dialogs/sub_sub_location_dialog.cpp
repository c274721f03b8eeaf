/*
 * Clears the chooser's category on closing, limits its hit area to one button and packs its drawn
 * state into a record.
 */
#include "dialogs/sub_sub_location_dialog.h"

void CSubSubLocationDialog::Close(int result) {
    CXDialog::Close(result);
    category = kNoCategory;
}

bool CSubSubLocationDialog::HitTest(const hgeVector& p) {
    CBaseGui* button = FindChild("button");
    // The button gets the point relative to the window's corner.
    return button != nullptr && button->visible && button->HitTest(p - pos);
}

SubViewRecord CSubSubLocationDialog::View() const {
    return {category,
            pos.x,
            pos.y,
            static_cast<float>(frame_rect.w),
            static_cast<float>(frame_rect.h),
            scale,
            static_cast<float>(GetAlpha())};
}
