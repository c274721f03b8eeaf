// A bitmap font of glyphs cut from one texture, described by an "[HGEFONT]" file.
// Glyph codes are UTF-16 code units; wider characters have no glyph.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/engine/engine_ref.h"
#include "core/engine/sprite.h"

constexpr int HGETEXT_LEFT = 0;
constexpr int HGETEXT_RIGHT = 1;
constexpr int HGETEXT_CENTER = 2;

class hgeFont {
public:
    // A missing file leaves the font empty without a word; a malformed one logs.
    explicit hgeFont(const char* fileName, bool mipmap = false);
    ~hgeFont();
    hgeFont(const hgeFont&) = delete;
    hgeFont& operator=(const hgeFont&) = delete;

    // align: HGETEXT_LEFT, RIGHT or CENTER (low two bits). With caretIndex, the character at
    // that index is drawn white with caretAlpha and, when it has a glyph, drawing stops after
    // it and the index is returned; (outX, outY) get the pen position there. Otherwise 0.
    int Render(float x, float y, int align, const wchar_t* text, const int* caretIndex = nullptr,
               const int* caretAlpha = nullptr, float* outX = nullptr, float* outY = nullptr);
    // Without multiline only the first line counts.
    [[nodiscard]] float GetStringWidth(const wchar_t* text, bool multiline = true) const;

    void SetColor(uint32_t col);
    void SetZ(float z);
    void SetBlendMode(int blend);
    void SetScale(float scale) { scale_ = scale; }
    void SetProportion(float prop) { proportion_ = prop; }
    void SetRotation(float rot) { rotation_ = rot; }
    void SetTracking(float tracking) { tracking_ = tracking; }
    void SetSpacing(float spacing) { spacing_ = spacing; }

    [[nodiscard]] uint32_t GetColor() const { return color_; }
    [[nodiscard]] float GetZ() const { return z_; }
    [[nodiscard]] int GetBlendMode() const { return blend_; }
    [[nodiscard]] float GetScale() const { return scale_; }
    [[nodiscard]] float GetProportion() const { return proportion_; }
    [[nodiscard]] float GetRotation() const { return rotation_; }
    [[nodiscard]] float GetTracking() const { return tracking_; }
    [[nodiscard]] float GetSpacing() const { return spacing_; }
    [[nodiscard]] float GetHeight() const { return height_; }
    [[nodiscard]] hgeSprite* GetSprite(wchar_t code) const;
    [[nodiscard]] float GetPreWidth(wchar_t code) const;
    [[nodiscard]] float GetPostWidth(wchar_t code) const;

    static constexpr int kSlots = 65535;

private:
    struct Glyph {
        std::unique_ptr<hgeSprite> sprite;
        float pre = 0.0f;
        float post = 0.0f;
    };
    // The slots in pages of 256, each made when a glyph of its page is declared: a font
    // declares a script or two, and a whole table cleared a megabyte at every font's load.
    class GlyphTable {
    public:
        // Null for a code outside the slots or without a glyph.
        [[nodiscard]] const Glyph* Find(wchar_t code) const;
        [[nodiscard]] Glyph& Slot(char16_t code);
        void Clear() { pages_ = {}; }

    private:
        static constexpr int kPageSize = 256;
        using Page = std::array<Glyph, kPageSize>;
        std::array<std::unique_ptr<Page>, (kSlots + kPageSize - 1) / kPageSize> pages_;
    };
    class Reader;

    // Applies f to every glyph sprite; colours change often, so only declared slots are visited.
    template <typename F>
    void ForEachGlyph(F f) {
        for (char16_t code : declared_) {
            f(*glyphs_.Slot(code).sprite);
        }
    }
    // Up to the first line feed (and carriage return, with endAtReturn) or the end.
    [[nodiscard]] float LineWidth(const wchar_t* text, bool endAtReturn = false) const;
    [[nodiscard]] float LineStart(float x, int align, const wchar_t* line) const;

    EngineRef hge_;
    HTEXTURE texture_ = nullptr;
    // Textures of further "Bitmap" lines, kept alive for the glyphs cut from them.
    std::vector<HTEXTURE> extraTextures_;
    GlyphTable glyphs_;
    std::vector<char16_t> declared_;
    float height_ = 0.0f;
    float scale_ = 1.0f;
    float proportion_ = 1.0f;
    float rotation_ = 0.0f;
    float tracking_ = 0.0f;
    float spacing_ = 1.0f;
    uint32_t color_ = 0xFFFFFFFF;
    float z_ = 0.5f;
    int blend_ = BLEND_DEFAULT;
};
