/*
 * Shows full-screen pages that are turned by time or by a click. SetPages collects the sprites and
 * sets kShowing; Update then counts the time and StepPages moves on, until the last page sets
 * kLastDone and the next Update starts the fade. OnBlack closes only in kIdle, so a black reached
 * while pages show ends nothing.
 */
#include "dialogs/comics_dialog.h"

#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "engine/hge.h"
#include "services/media/sprite_drawing.h"

namespace {

constexpr float kPageSeconds = 8.0f;

}  // namespace

void CComicsDialog::SetPages(const std::vector<std::string>& names, hgeResourceManager* resources) {
    pages_.clear();
    if (resources == nullptr) {
        return;
    }
    for (const std::string& name : names) {
        if (hgeSprite* page = resources->GetSprite(name.c_str())) {
            pages_.push_back(page);
        } else {
            g_hge->System_Log("Comic page %s is not in the resources; skipped", name.c_str());
        }
    }
    if (!names.empty()) {
        currentPage_ = 0;
        pageState_ = kShowing;
    }
}

void CComicsDialog::Render() {
    if (currentPage_ >= 0 && currentPage_ < static_cast<int>(pages_.size())) {
        DrawSpriteAt(pages_[currentPage_], hgeVector(0.0f, 0.0f), 0.0f, 1.0f, 1.0f);
    }
    CXDialog::Render();
    CBlackBlender::Render();
}

void CComicsDialog::Update(float dt) {
    CBlenderDialog::Update(dt);
    const bool buttonDown = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    if (pageState_ == kShowing) {
        pageTimer_ += dt;
        StepPages(buttonDown);
        return;
    }
    if (pageState_ == kLastDone) {
        FadeToBlack();
        pageState_ = kIdle;
    }
    buttonWasDown_ = buttonDown;
}

// A click completes on release, so a press held across a page change turns nothing.
void CComicsDialog::StepPages(bool buttonDown) {
    const bool released = buttonWasDown_ && !buttonDown;
    buttonWasDown_ = buttonDown;
    // A page turns at 8.0 seconds or more, and the excess is dropped: 8.02 starts the next page at
    // 0, not at 0.02.
    if (pageTimer_ < kPageSeconds && !released) {
        return;
    }
    pageTimer_ = 0.0f;
    // Without any page found the one empty page still takes its time.
    if (currentPage_ + 1 < static_cast<int>(pages_.size())) {
        ++currentPage_;
    } else {
        // With three pages, index 2 fails the test and is kept, so the last page is still drawn
        // during the fade.
        pageState_ = kLastDone;
    }
}

void CComicsDialog::Close(int) {
    // The state turns idle here, so a second call cannot start the fade again.
    if (pageState_ != kIdle) {
        FadeToBlack();
        pageState_ = kIdle;
    }
}

void CComicsDialog::Show() {
    CXDialog::Show();
    Start(true, false, false);
    pageTimer_ = 0.0f;
}

void CComicsDialog::OnBlack() {
    if (pageState_ == kIdle) {
        CloseNow();
    }
}
