#include "dialogs/global_map_hiding_dialog.h"

CGlobalMapHidingDialog::~CGlobalMapHidingDialog() = default;

void CGlobalMapHidingDialog::Render() {
    CXDialog::Render();
}

void CGlobalMapHidingDialog::Update(float dt) {
    CXDialog::Update(dt);
}

bool CGlobalMapHidingDialog::Load() {
    return CXDialog::Load();
}

void CGlobalMapHidingDialog::Close(int result) {
    CXDialog::Close(result);
}

void CGlobalMapHidingDialog::Show() {
    CXDialog::Show();
}

void CGlobalMapHidingDialog::ShowLocationEnd(const TLocation&, hgeResourceManager*) {}

void CGlobalMapHidingDialog::UpdateHud(bool) {}

void CGlobalMapHidingDialog::ShowEndComics() {}

void CGlobalMapHidingDialog::OnEndComicsClosed() {}

void CGlobalMapHidingDialog::GoToNextLocation() {}

void CGlobalMapHidingDialog::OnMapFadedBlack() {}

std::string CGlobalMapHidingDialog::VisitKey() const {
    return {};
}

TGlobalMapSub* HitTestMapEntry(float, float) {
    return nullptr;
}

const TStateGlobalSub* ChooseEntryState(const TGlobalMapSub& entry) {
    return &entry.state_general;
}

bool InsideEntryBox(const TGlobalMapSub&, float, float) {
    return false;
}
