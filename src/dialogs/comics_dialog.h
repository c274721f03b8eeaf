// The comic ("comics_dialog"): full-screen pages one after the other, each for 8 seconds or
// until a click, between fades to black; it closes with OK once the last page has gone black.
#pragma once

#include <string>
#include <vector>

#include "dialogs/blender_dialog.h"

class hgeResourceManager;
class hgeSprite;

class CComicsDialog : public CBlenderDialog {
public:
    enum PageState { kIdle = 0, kShowing = 1, kLastDone = 2 };

    // Names missing from the resources are skipped. With no names or no resources the comic
    // stays idle and closes as soon as it is shown.
    void SetPages(const std::vector<std::string>& names, hgeResourceManager* resources);

    void Render() override;
    void Update(float dt) override;
    // While pages show, fades to black and closes then; otherwise nothing.
    void Close(int result) override;
    void Show() override;

    [[nodiscard]] int GetCurrentPage() const { return currentPage_; }

protected:
    void OnBlack() override;

private:
    void StepPages(bool buttonDown);

    std::vector<hgeSprite*> pages_;  // owned by the caller's resources
    int pageState_ = kIdle;
    float pageTimer_ = 0.0f;
    int currentPage_ = 0;
    bool buttonWasDown_ = false;
};
