/*
 * Builds a tip from child controls found by name and fits it to its description and the screen.
 * SetDesc wraps the text and derives middle_height from it; SetPos uses that height for the lower
 * limit, and Render gives it to the middle picture. The description therefore has to be set before
 * the position for the limit to match it.
 */
#include "gui/tool_tip.h"

#include <algorithm>

#include "core/logical_screen.h"
#include "gui/gui_manager.h"
#include "gui/rich_text.h"

bool CToolTip::Load() {
    CXDialog::Load();
    // Shown and hidden by its owner alone: left in the dialog's closed state it would fade
    // itself out and hide again every frame it is shown.
    state = kOpen;
    up = FindChild("up");
    middle = FindChild("middle");
    down = FindChild("down");
    // A child that is missing or of another class leaves a null pointer, which the methods below
    // test for.
    title_text = dynamic_cast<CText*>(FindChild("title_text"));
    desc_text = dynamic_cast<CRichText*>(FindChild("desc_text"));
    return true;
}

void CToolTip::SetPos(float x, float y) {
    const ScreenSize screen = LogicalScreenSize();
    x = std::max(x, 0.0f);
    y = std::max(y, 0.0f);
    // On a screen 1024 wide, a tip of 300 at x 900 moves to 724. As this follows the limit at 0, a
    // tip wider than the screen gets a negative x.
    if (x + static_cast<float>(frame_rect.w) > static_cast<float>(screen.width)) {
        x = static_cast<float>(screen.width - frame_rect.w);
    }
    if (y + middle_height > static_cast<float>(screen.height)) {
        y = static_cast<float>(screen.height) - middle_height;
    }
    pos = {x, y};
}

void CToolTip::Close(int) {
    visible = false;
    g_guiManager.CloseDialog(this);
}

void CToolTip::Show() {
    visible = true;
    g_guiManager.OpenDialog(this);
}

void CToolTip::SetTitle(const std::wstring& title) {
    if (title_text != nullptr) {
        title_text->SetText(title);
    }
}

CRichText* CToolTip::SetDesc(const std::wstring& desc) {
    if (desc_text == nullptr || up == nullptr || middle == nullptr || down == nullptr) {
        return nullptr;
    }
    desc_text->SetText(desc.c_str());
    // SetText has already laid out the new lines. A description at y 20 with three lines of 18
    // gives 20 + 54 = 74.
    middle_height = desc_text->pos.y + desc_text->GetTextHeight();
    return desc_text;
}

// The pictures are placed for the next frame's drawing.
void CToolTip::Render() {
    CXDialog::Render();
    if (up == nullptr || middle == nullptr || down == nullptr) {
        return;
    }
    up->SetPosV({0.0f, 0.0f});
    middle->frame_rect.h = static_cast<int32_t>(middle_height);
    middle->SetSpriteRectAll(middle->frame_rect.x, middle->frame_rect.y, middle->frame_rect.w, middle->frame_rect.h);
    const auto upHeight = static_cast<float>(up->frame_rect.h);
    middle->SetPosV({0.0f, upHeight});
    // Takes the truncated height, so the bottom picture meets the middle one without a gap.
    down->SetPosV({0.0f, upHeight + static_cast<float>(middle->frame_rect.h)});
}
