// A control that draws one wide text with a bitmap font inside its rectangle, aligned left,
// right or centred, with a typewriter effect that reveals it character by character behind
// a particle emitter.
#pragma once

#include <string>
#include <vector>

#include "gui/base_gui.h"

class hgeFont;

// A line of the typewriter: the characters shown so far and the fading one after them.
struct TextLine {
    bool active = false;
    int32_t count = 0;
    float fade = 0.0f;
    std::string text_a;
    std::wstring text;
};

class CText : public CBaseGui {
public:
    enum Align { kLeft = 0, kRight = 1, kCentre = 2 };

    CText() = default;
    ~CText() override;

    void Render() override;
    void Update(float dt) override;
    // False, with the keys after "font_name" unread, when the main resources lack the font.
    bool Load() override;
    // Showing or hiding restarts the typewriter from its first line.
    void SetVisible(bool v) override;

    virtual void SetText(const std::wstring& value);
    // A null text is taken as empty.
    virtual void SetText(const wchar_t* value);
    // Only the narrow copy changes, not the drawn text.
    virtual void SetTextA(const char* value);
    virtual void SetEffectLinesA(const std::vector<std::string>& effectLines);
    virtual void SetEffectLinesW(const std::vector<std::wstring>& effectLines);

    // Its alpha byte is replaced by the control's alpha at every draw.
    void SetColor(uint32_t argb) { color = argb; }
    void UsePrimaryFont(bool primary) { use_primary_font = primary; }
    // An unknown name keeps the current font.
    void SetFontByName(const char* fontName);
    [[nodiscard]] hgeFont* GetFont() const;
    // The frame's rectangle narrowed by the margins.
    [[nodiscard]] IntRect GetTextRect() const;
    // Line n of a block of lines starts n lines (and n delta_h) lower.
    void DrawLine(const wchar_t* line, int n);

    hgeFont* font_override = nullptr;
    hgeFont* font = nullptr;
    hgeFont* second_font = nullptr;
    std::string text_a;
    std::wstring text;
    int32_t align = kLeft;
    uint32_t color = 0xFFFFFFFF;
    bool use_primary_font = true;
    hgeVector text_shift;
    float text_dx = 0.0f;
    float text_dy = 0.0f;
    int32_t shift_left = 0;
    int32_t shift_top = 0;
    int32_t shift_right = 0;
    int32_t shift_bottom = 0;
    int32_t delta_h = 0;
    bool effect_on = false;
    bool typing = false;
    hgeVector fx_pos{kUnplaced, kUnplaced};
    float coeff_fx = 0.0f;
    int32_t fx_emitter = -1;
    float particle_dx = 0.0f;
    float particle_dy = 0.0f;
    bool fx_jump = true;
    float start_fx_time = 0.0f;
    float fx_delay = 0.0f;
    std::vector<TextLine> lines;

private:
    static constexpr float kUnplaced = -1000.0f;

    template <typename String>
    void RestartEffect(const std::vector<String>& effectLines);
    void TypeLine(hgeFont& drawing, const hgeVector& at, const wchar_t* line, int n);
    void MoveEmitter(const hgeVector& pen);
    void FinishLine(size_t n);
};
