// A modeless window of three stacked pictures (top, stretchable middle, bottom) with a title
// and a description. It keeps itself on the screen and grows its middle picture to the
// height of the description.
#pragma once

#include <string>

#include "gui/dialog.h"

class CRichText;
class CText;

class CToolTip : public CXDialog {
public:
    void Render() override;
    // Kept inside the logical screen (the top and bottom pictures not counted), which a tip
    // lies on whatever the desktop's pixels.
    void SetPos(float x, float y) override;
    [[nodiscard]] bool HitTestRect(float, float) override { return false; }
    bool Load() override;
    // Only switch visibility and enabling: no effects, sounds or dialog state.
    void Close(int result) override;
    void Show() override;
    [[nodiscard]] bool IsModeless() override { return true; }
    virtual void MoveTo(float x, float y) { SetPos(x, y); }

    void SetTitle(const std::wstring& title);
    // Null, with nothing changed, unless the description and the three pictures exist.
    CRichText* SetDesc(const std::wstring& desc);

    CBaseGui* up = nullptr;
    CBaseGui* middle = nullptr;
    CBaseGui* down = nullptr;
    float middle_height = 100.0f;
    CText* title_text = nullptr;
    CRichText* desc_text = nullptr;
};
