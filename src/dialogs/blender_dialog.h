// The base of the dialogs that close through a fade to black: a close starts the fade, and
// the dialog really closes, with OK, once the screen has gone black.
#pragma once

#include "gui/dialog.h"
#include "services/media/black_blender.h"

class CBlenderDialog : public CXDialog, public CBlackBlender {
public:
    ~CBlenderDialog() override;

    // The dialog's own load, then a clear fade that tells OnBlack when it turns black.
    bool Load() override;
    void Update(float dt) override;
    // The result is not passed on: the close that follows the black is always with OK.
    void Close(int result) override;

protected:
    // By default the black carries out the close.
    virtual void OnBlack();
    void FadeToBlack() { Start(false, false, false); }
    // A clear fade that tells OnBlack when it turns black: the blender's part of Load.
    void ListenForBlack();
    void CloseNow() { CXDialog::Close(1); }

private:
    static void BlackReached(void* sender, void* dialog);
};
