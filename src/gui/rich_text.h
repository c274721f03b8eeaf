// Texts broken into lines: the rich text wraps its words inside its rectangle ("@" forces a
// break) and scrolls with the mouse wheel; the tool-tip text draws a rich text on a strip of
// a left cap, a stretched middle and a right cap as wide as the text, and fades in and out.
#pragma once

#include <string>
#include <vector>

#include "gui/edit_field.h"

class CRichText : public CEditField {
public:
    CRichText() = default;
    ~CRichText() override = default;

    void Render() override;
    void Update(float dt) override;
    bool Load() override;
    void SetVisible(bool v) override;
    // A rich text never takes the mouse.
    [[nodiscard]] bool HitTest(const hgeVector&) override { return false; }
    void SetText(const std::wstring& value) override;
    void SetText(const wchar_t* value) override;

    // Drawn before the lines: the current frame.
    virtual void RenderBackground();

    // Breaks the text into lines when it has changed; waits for a font.
    void Layout();
    // A step that would scroll before the first line or past the last full page is refused.
    void Scroll(int delta);
    [[nodiscard]] float GetTextHeight() const;
    // Also sets the font's scale to 1.
    [[nodiscard]] float GetFontHeight() const;

    float font_height = 10.0f;
    std::vector<std::wstring> layout_lines;
    int32_t scroll = 0;
    bool layout_dirty = true;

private:
    // The lines that fit the text rectangle, at most all of them.
    [[nodiscard]] int VisibleLines() const;
};

class CToolTipText : public CRichText {
public:
    CToolTipText() = default;
    ~CToolTipText() override = default;

    void Update(float dt) override;
    // The strip sets its own texture rectangles; they stay in force.
    void SetSpriteRect(hgeSprite*, float, float, float, float) override {}
    bool Load() override;
    void RenderBackground() override;

    void FadeIn() { fade_target = 255.0f; }
    void FadeOut() { fade_target = 0.0f; }

    float delta_x = 0.0f;
    float delta_y = 0.0f;
    float cut_max = 0.0f;
    float fade_alpha = 0.0f;
    float fade_target = 255.0f;

private:
    [[nodiscard]] hgeSprite* FirstSprite(int n);
    void DrawSection(int n, const hgeVector& p);
};
