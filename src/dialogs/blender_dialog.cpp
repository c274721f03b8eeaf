/*
 * Turns a close into a fade: Close starts it, Update moves it on, and the event at full black
 * leads to CloseNow.
 */
#include "dialogs/blender_dialog.h"

#include "core/event_dispatcher.h"
#include "core/globals.h"

CBlenderDialog::~CBlenderDialog() {
    g_eventDispatcher.RemoveSubscriber(static_cast<CXDialog*>(this));
}

bool CBlenderDialog::Load() {
    CXDialog::Load();
    ListenForBlack();
    return true;
}

void CBlenderDialog::ListenForBlack() {
    ClearAlpha();
    g_eventDispatcher.Subscribe(kFaderEvents, kFaderBlack, static_cast<CBlackBlender*>(this),
                                static_cast<CXDialog*>(this), BlackReached);
}

void CBlenderDialog::Update(float dt) {
    CXDialog::Update(dt);
    CBlackBlender::Update(dt);
}

void CBlenderDialog::Close(int) {
    FadeToBlack();
}

void CBlenderDialog::OnBlack() {
    CloseNow();
}

void CBlenderDialog::BlackReached(void*, void* dialog) {
    // The void pointer was made from a CXDialog, so it must return to that type before the step
    // down to CBlenderDialog.
    static_cast<CBlenderDialog*>(static_cast<CXDialog*>(dialog))->OnBlack();
}
