// The object description panel ("hint_obj_dialog"): a modeless panel that slides in to say
// something about an object, stays for a time that grows with its text and slides out.
// Its content comes from a file with the root "Desc".
#pragma once

#include <memory>
#include <string>

#include "data/records/dialog_desc.h"
#include "gui/dialog.h"

class CText;
class hgeResourceManager;
class hgeSprite;

class CHintObjectDialog : public CXDialog {
public:
    enum SlideState { kIdle = 0, kSlidingIn = 1, kOnScreen = 2, kSlidingOut = 3 };

    CHintObjectDialog();
    ~CHintObjectDialog() override;

    // False, with the panel left as it was, when the file cannot be read or its root is not
    // "Desc". The caller opens the panel with Show.
    [[nodiscard]] bool LoadDesc(const char* fileName);

    void Update(float dt) override;
    // The GUI manager never finds the mouse over the panel.
    [[nodiscard]] bool HitTest(const hgeVector&) override { return false; }
    // The press still held from the click that opened the panel does not count.
    void Show() override;
    [[nodiscard]] bool IsModeless() override { return true; }
    [[nodiscard]] bool PlaysOpenSound() override { return false; }
    // The two text lists become the one key each (the task dialog's task and sub-action),
    // and the texts are laid out again.
    void SetTextKeys(const std::string& first, const std::string& second);
    // A text that is not empty sets the time on screen from its length.
    void SetViewTimeForText(const std::wstring& text);

    [[nodiscard]] int GetSlideState() const { return slideState_; }
    [[nodiscard]] const TDialogHintObj& GetDesc() const { return desc_; }

private:
    void ShowBackground(hgeSprite* sprite);
    // The localised text of a random key; empty for no keys.
    [[nodiscard]] static std::wstring PickText(const std::vector<std::string>& keys);
    // Places, sizes and fills a text child; null when the child is missing.
    CText* FillText(const char* childName, const hgeVector& position, float width, float height,
                    const std::wstring& text);
    void LayOutTexts();
    void StepSlide(bool pressed);

    int slideState_ = kIdle;
    float timer_ = 0.0f;
    bool buttonWasDown_ = false;
    TDialogHintObj desc_;
    std::unique_ptr<hgeResourceManager> resources_;
    hgeSprite* background_ = nullptr;  // of resources_
};
