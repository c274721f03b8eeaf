#include "dialogs/control_text.h"

#include <algorithm>

#include "core/engine/font.h"

namespace {

// One paragraph broken at its spaces so that every line fits the width; a word wider than
// the box keeps a line of its own.
std::wstring WrapParagraphToWidth(const hgeFont& font, const std::wstring& paragraph, float width) {
    std::wstring wrapped;
    std::wstring line;
    size_t start = 0;
    while (start <= paragraph.size()) {
        const size_t end = std::min(paragraph.find(L' ', start), paragraph.size());
        const std::wstring word = paragraph.substr(start, end - start);
        const std::wstring longer = line.empty() ? word : line + L' ' + word;
        if (!line.empty() && font.GetStringWidth(longer.c_str(), false) > width) {
            wrapped += line + L'\n';
            line = word;
        } else {
            line = longer;
        }
        start = end + 1;
    }
    return wrapped + line;
}

}  // namespace

std::wstring WrappedToFit(const CText& control, const std::wstring& text) {
    hgeFont* font = control.GetFont();
    const float width = static_cast<float>(control.GetTextRect().w);
    if (font == nullptr || width <= 0.0f) {
        return text;
    }
    // The lines are laid out for the box at full size: the shared font keeps the scale of the
    // last text drawn (a dialog shrinking away leaves it tiny), and the control's own scale is
    // its dialog's opening zoom, which shrinks the box with the text.
    const float drawnScale = font->GetScale();
    font->SetScale(1.0f);
    std::wstring wrapped;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(L'\n', start), text.size());
        wrapped += WrapParagraphToWidth(*font, text.substr(start, end - start), width);
        if (end < text.size()) {
            wrapped += L'\n';
        }
        start = end + 1;
    }
    font->SetScale(drawnScale);
    return wrapped;
}

