#include "dialogs/global_map_locations.h"

void CGlobalMapLocations::Update(float dt) {
    CGlobalMapHidingDialog::Update(dt);
}

void CGlobalMapLocations::Fill(const TGlobalMapDesc&, hgeResourceManager*) {}
