/*
 * Turns a text into wrapped lines, keeps a scroll position over them and draws the ones in view.
 * Setting a text marks the layout dirty, runs Layout and clamps the scroll; Render calls Layout
 * again, so a text set before there was a font gets its lines once there is one. The wrapped lines
 * also go to the base class as the lines of the typewriter. CToolTipText swaps the background for
 * a three-part strip, moving its own position for each part and putting it back at the end.
 */
#include "gui/rich_text.h"

#include <algorithm>

#include "core/engine/font.h"
#include "core/engine/sprite.h"
#include "core/globals.h"
#include "engine/hge.h"
#include "services/media/approach.h"

namespace {

constexpr wchar_t kBreak = L'@';
constexpr float kStripFadeSpeed = 800.0f;
constexpr float kCapInset = 2.0f;

// Words end at spaces; an "@" is a word of its own.
std::vector<std::wstring> SplitWords(const std::wstring& text) {
    std::vector<std::wstring> words;
    std::wstring word;
    const auto endWord = [&] {
        if (!word.empty()) {
            words.push_back(word);
        }
        word.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        // Spaces are dropped here: endWord skips an empty word, so a run of them adds nothing, and
        // Layout puts one space after each word. "ab  c@d" gives "ab", "c", "@" and "d".
        if (c == L' ') {
            endWord();
        } else if (c != kBreak) {
            word += c;
        }
        if (c == kBreak || i + 1 == text.size()) {
            endWord();
            if (c == kBreak) {
                words.emplace_back(1, kBreak);
            }
        }
    }
    return words;
}

// Sets the font's scale for the measuring and puts it back.
class UnscaledFont {
public:
    explicit UnscaledFont(hgeFont& font) : font_(font), scale_(font.GetScale()) { font_.SetScale(1.0f); }
    ~UnscaledFont() { font_.SetScale(scale_); }
    UnscaledFont(const UnscaledFont&) = delete;
    UnscaledFont& operator=(const UnscaledFont&) = delete;

private:
    hgeFont& font_;
    float scale_;
};

}  // namespace

bool CRichText::Load() {
    if (!CEditField::Load()) {
        return false;
    }
    if (!GetProperty("font_height").empty()) {
        font_height = GetPropertyFloat("font_height");
    }
    // The copy keeps SetText from reading out of the very string it assigns to.
    const std::wstring loaded = text;
    SetText(loaded.c_str());
    SetAnimation(0);
    return true;
}

// A word wider than the rectangle stays on the line where it stands; every line ends in a space.
void CRichText::Layout() {
    if (!layout_dirty) {
        return;
    }
    layout_lines.clear();
    hgeFont* font = GetFont();
    // layout_dirty stays set, so a later call tries again when there is a font to measure with.
    if (font == nullptr) {
        return;
    }
    const UnscaledFont unscaled(*font);
    const std::vector<std::wstring> words = SplitWords(text);
    const auto width = static_cast<float>(GetTextRect().w);
    std::wstring line;
    for (const std::wstring& word : words) {
        if (word.size() == 1 && word[0] == kBreak) {
            // A break ends the line even when it is empty: "a@@b" gives "a ", "" and "b ".
            layout_lines.push_back(line);
            line.clear();
            continue;
        }
        const float wordWidth = font->GetStringWidth(word.c_str(), true);
        // The line is measured with its trailing space. At a width of 100, a line of 80 and a word
        // of 30 make 110, so the word starts a new line; a word of 120 fails the second test and
        // is appended.
        if (font->GetStringWidth(line.c_str(), true) + wordWidth > width && wordWidth < width) {
            layout_lines.push_back(line);
            line.clear();
        }
        line += word;
        line += L' ';
    }
    // A text that ends in "@" gets an empty last line here, while an empty text gets no line at
    // all.
    if (!words.empty()) {
        layout_lines.push_back(line);
    }
    layout_dirty = false;
}

int CRichText::VisibleLines() const {
    const auto count = static_cast<int>(layout_lines.size());
    const hgeFont* font = GetFont();
    if (font == nullptr || font->GetHeight() <= 0.0f) {
        return count;
    }
    // The cast drops a line that would fit only in part: a height of 100 with a font of 30 shows
    // 3.
    const auto fit = static_cast<int>(static_cast<float>(GetTextRect().h) / font->GetHeight());
    return std::min(count, fit);
}

void CRichText::Scroll(int delta) {
    if (GetFont() == nullptr || scroll + delta < 0) {
        return;
    }
    const auto count = static_cast<int>(layout_lines.size());
    // With 10 lines and 4 visible, the test holds up to a scroll of 6. From 5, a delta of 2 is
    // dropped whole, not shortened to 1.
    if (count >= std::min(count, VisibleLines()) + scroll + delta) {
        scroll += delta;
    }
}

float CRichText::GetTextHeight() const {
    const hgeFont* font = GetFont();
    return font != nullptr ? font->GetHeight() * static_cast<float>(layout_lines.size()) : 0.0f;
}

float CRichText::GetFontHeight() const {
    hgeFont* font = GetFont();
    if (font == nullptr) {
        return 0.0f;
    }
    font->SetScale(1.0f);
    return font->GetHeight();
}

void CRichText::SetText(const std::wstring& value) {
    layout_dirty = true;
    SetText(value.c_str());
}

// A shorter text keeps the scroll position only as far as its lines reach.
void CRichText::SetText(const wchar_t* value) {
    layout_dirty = true;
    CText::SetText(value);
    Layout();
    // Has to follow Layout, as it counts the new lines. If 5 lines with 4 visible replace a longer
    // text scrolled to 6, lastStart is 1 and the scroll falls to 1.
    const int lastStart = std::max(0, static_cast<int>(layout_lines.size()) - VisibleLines());
    scroll = std::clamp(scroll, 0, lastStart);
    SetEffectLinesW(layout_lines);
}

void CRichText::SetVisible(bool v) {
    CText::SetVisible(v);
    Layout();
    // CText::SetVisible has just restarted the effect with the unwrapped text as a single line, so
    // the wrapped lines are set again.
    SetEffectLinesW(layout_lines);
}

void CRichText::Update(float dt) {
    CEditField::Update(dt);
    // A positive wheel value, a turn away from the user, becomes a negative delta and leads
    // towards the first line.
    Scroll(-g_hge->Input_GetMouseWheel());
}

void CRichText::RenderBackground() {
    CAnimObject::Render();
}

void CRichText::Render() {
    Layout();
    RenderBackground();
    if (GetFont() == nullptr) {
        return;
    }
    const auto count = static_cast<int>(layout_lines.size());
    const int last = std::min(count, scroll + VisibleLines());
    for (int i = std::max(scroll, 0); i < last; ++i) {
        // The row is counted from the scroll, so the first line in view lands at the top of the
        // rectangle.
        DrawLine(layout_lines[i].c_str(), i - scroll);
    }
}

bool CToolTipText::Load() {
    CRichText::Load();
    delta_x = GetPropertyFloat("delta_x");
    delta_y = GetPropertyFloat("delta_y");
    cut_max = GetPropertyFloat("cut_max");
    return true;
}

void CToolTipText::Update(float dt) {
    CRichText::Update(dt);
    ApproachValue(&fade_alpha, fade_target, kStripFadeSpeed);
}

hgeSprite* CToolTipText::FirstSprite(int n) {
    if (n < 0 || n >= static_cast<int>(animations.size()) || animations[n].frames.empty()) {
        return nullptr;
    }
    return animations[n].frames[0].sprite;
}

void CToolTipText::DrawSection(int n, const hgeVector& p) {
    // Moves the control itself, so the caller has to put pos back afterwards.
    SetPosV(p);
    SetAnimation(n);
    CAnimObject::Render();
}

// The left cap, the middle stretched to the text's width and the right cap after it.
void CToolTipText::RenderBackground() {
    SetAlpha(static_cast<int>(fade_alpha));
    // Keeps the stretched part from blending with neighbouring texels. The end of the method
    // switches the filter on, whatever it was before.
    g_hge->System_SetState(HGE_TEXTUREFILTER, false);
    const hgeVector home = pos;
    SetAnimation(0);
    const hgeFont* font = GetFont();
    const float textWidth = font != nullptr ? std::max(0.0f, font->GetStringWidth(text.c_str(), true) - cut_max) : 0.0f;
    const hgeSprite* left = FirstSprite(0);
    const float capWidth = left != nullptr ? left->GetWidth() : 0.0f;
    hgeVector p = pos + hgeVector(delta_x, delta_y);
    if (align == kCentre) {
        // For a text of 200 and a cap of 16 the strip starts 116 to the left, so the middle begins
        // at -100 and is centred.
        p.x -= textWidth * 0.5f + capWidth;
    }
    // The inset slides the left cap 2 units under the middle, which is drawn after it and covers
    // the joint.
    DrawSection(0, {p.x + kCapInset, p.y});
    p.x += capWidth;
    DrawSection(1, p);
    if (hgeSprite* middle = FirstSprite(1)) {
        float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
        middle->GetTextureRect(&x, &y, &w, &h);
        // The middle is already drawn, so the new width counts from its next drawing. A text of
        // 200 sets 201, while the right cap starts 199 further on, an overlap of 2.
        middle->SetTextureRect(x, y, textWidth + 1.0f, h, true);
        p.x += textWidth - 1.0f;
    }
    DrawSection(2, p);
    SetPosV(home);
    g_hge->System_SetState(HGE_TEXTUREFILTER, true);
}
