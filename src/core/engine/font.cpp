/*
 * Parses a text description of glyph rectangles into sprites, then measures and draws strings with
 * them. The constructor decodes the file to UTF-32 and hands it to Reader, which goes through it
 * line by line with a Cursor: a bitmap line loads the texture that the glyph lines after it are
 * cut from. Measuring and drawing look characters up in the paged table and pass over those
 * without a sprite, and both scale the same widths, so alignment agrees with what is drawn.
 * Colour, z and blend mode are stored in the sprites and pushed to them when set.
 */
#include "core/engine/font.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "core/text.h"

namespace {

constexpr std::u32string_view kTag = U"[HGEFONT]";
// Int clamps after each digit, so its largest intermediate is 100000000 * 10 + 9, which still fits
// a 32-bit int.
constexpr int kNumberLimit = 100000000;  // keeps hostile numbers from overflowing

// Malformed sequences become U+FFFD; the text has no length limit.
std::u32string DecodeUtf8(const uint8_t* bytes, size_t size) {
    std::u32string out;
    out.reserve(size);
    size_t i = 0;
    while (i < size) {
        const uint8_t lead = bytes[i++];
        const int extra = lead < 0x80             ? 0
                          : (lead & 0xE0) == 0xC0 ? 1
                          : (lead & 0xF0) == 0xE0 ? 2
                          : (lead & 0xF8) == 0xF0 ? 3
                                                  : -1;
        // Keeps the payload bits of the lead byte; each continuation byte then adds six more. E2
        // 82 AC gives 0x2, 0x82 and finally 0x20AC, the euro sign.
        char32_t code = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
        for (int k = 0; k < extra && code != 0xFFFD; ++k) {
            // The offending byte is not consumed, so it is decoded afresh as the lead of the next
            // character.
            if (i >= size || (bytes[i] & 0xC0) != 0x80) {
                code = 0xFFFD;
                break;
            }
            code = (code << 6) | (bytes[i++] & 0x3F);
        }
        out += extra < 0 ? U'\xFFFD' : code;
    }
    return out;
}

// The UTF-16 unit of one byte of the ANSI code page; 0 when the code page lacks it.
char32_t AnsiToUnit(uint8_t byte) {
    std::string utf8;
    AnsiToUtf8(std::string(1, static_cast<char>(byte)), utf8);
    const std::u32string wide = DecodeUtf8(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size());
    // A question mark made from any other byte is taken as the conversion's substitute for a
    // character it lacks.
    if (wide.size() != 1 || (wide[0] == U'?' && byte != '?')) {
        return 0;
    }
    return wide[0];
}

bool IsBlank(char32_t c) {
    return c == U' ' || c == U'\t';
}

int HexDigit(char32_t c) {
    if (c >= U'0' && c <= U'9') {
        return static_cast<int>(c - U'0');
    }
    if (c >= U'a' && c <= U'f') {
        return static_cast<int>(c - U'a') + 10;
    }
    if (c >= U'A' && c <= U'F') {
        return static_cast<int>(c - U'A') + 10;
    }
    return -1;
}

// Reads one line the way scanf formats do: blanks before literals and numbers are skipped.
class Cursor {
public:
    explicit Cursor(std::u32string_view line) : s_(line) {}
    void SkipBlanks() {
        while (i_ < s_.size() && IsBlank(s_[i_])) {
            ++i_;
        }
    }
    // A mismatch consumes the blanks but nothing of the word.
    [[nodiscard]] bool Literal(std::u32string_view word) {
        SkipBlanks();
        if (s_.substr(i_, word.size()) != word) {
            return false;
        }
        i_ += word.size();
        return true;
    }
    // Digits are read up to the first other character, which stays unread. Without a digit the
    // result is false, though value has been set to 0 and a sign may have been consumed.
    [[nodiscard]] bool Int(int* value) {
        SkipBlanks();
        const bool negative = i_ < s_.size() && s_[i_] == U'-';
        if (i_ < s_.size() && (s_[i_] == U'-' || s_[i_] == U'+')) {
            ++i_;
        }
        const size_t start = i_;
        int v = 0;
        for (; i_ < s_.size() && s_[i_] >= U'0' && s_[i_] <= U'9'; ++i_) {
            v = std::min(v * 10 + static_cast<int>(s_[i_] - U'0'), kNumberLimit);
        }
        *value = negative ? -v : v;
        return i_ > start;
    }
    // One word of non-blank characters.
    [[nodiscard]] std::u32string_view Word() {
        SkipBlanks();
        const size_t start = i_;
        while (i_ < s_.size() && !IsBlank(s_[i_])) {
            ++i_;
        }
        return s_.substr(start, i_ - start);
    }
    [[nodiscard]] bool AtEnd() const { return i_ >= s_.size(); }
    char32_t Take() { return i_ < s_.size() ? s_[i_++] : 0; }
    [[nodiscard]] char32_t Peek() const { return i_ < s_.size() ? s_[i_] : 0; }
    void Skip(size_t n) { i_ = std::min(s_.size(), i_ + n); }
    void SeekPast(char32_t c) {
        const size_t at = s_.find(c, i_);
        i_ = at == std::u32string_view::npos ? s_.size() : at + 1;
    }

private:
    std::u32string_view s_;
    // Never exceeds the line's length, since every move is checked or clamped; substr would throw
    // on a start beyond the end.
    size_t i_ = 0;
};

// A quoted character is the code unit itself; hexadecimal digits name a byte of the ANSI
// code page. 0 when the line names no usable code.
char32_t ReadGlyphCode(Cursor& c) {
    // The quoted character is taken by position, so a comma or a quote can itself be declared: the
    // opening quote, the character and the closing quote are each one step.
    c.SkipBlanks();
    if (c.Peek() == U'"') {
        c.Skip(1);
        const char32_t code = c.Take();
        c.Skip(1);
        return code;
    }
    unsigned value = 0;
    int digits = 0;
    for (int d = HexDigit(c.Peek()); d >= 0; d = HexDigit(c.Peek())) {
        // Keeps the last two digits: 141 goes through 0x1 and 0x14 to 0x141, which is cut to 0x41.
        value = (value << 4 | static_cast<unsigned>(d)) & 0xFF;
        c.Skip(1);
        ++digits;
    }
    return digits > 0 ? AnsiToUnit(static_cast<uint8_t>(value)) : 0;
}

std::string NarrowPath(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        out += static_cast<char>(c & 0xFF);  // as the file names are plain ASCII
    }
    return out;
}

}  // namespace

class hgeFont::Reader {
public:
    Reader(hgeFont& font, const char* fileName, bool mipmap)
        : font_(font), fileName_(fileName), mipmap_(mipmap) {}

    void Read(std::u32string_view text) {
        bool first = true;
        int lineNumber = 0;
        while (!text.empty()) {
            // Either character ends a line, so a CRLF pair leaves an empty piece that is skipped
            // below.
            const size_t end = text.find_first_of(U"\r\n");
            const std::u32string_view line = text.substr(0, end);
            text = end == std::u32string_view::npos ? std::u32string_view() : text.substr(end + 1);
            ++lineNumber;
            if (line.empty()) {
                continue;
            }
            if (first) {
                first = false;
                // The tag may stand anywhere in the first non-empty line, so a byte order mark
                // before it does no harm.
                if (line.find(kTag) == std::u32string_view::npos) {
                    font_.hge_->System_Log("Font %s has incorrect format.", fileName_);
                    return;
                }
            } else if (!ReadLine(line, lineNumber)) {
                return;
            }
        }
    }

private:
    // False when reading must stop.
    bool ReadLine(std::u32string_view line, int lineNumber) {
        // A texture that fails to load ends the reading, since the glyphs after it would have
        // nothing to be cut from; a bad glyph line is logged and passed over. Lines with other
        // beginnings are ignored.
        if (line.starts_with(U"Bitma")) {
            return ReadBitmap(line);
        }
        if (line.starts_with(U"Cha") && !ReadGlyph(line)) {
            font_.hge_->System_Log("Font %s: line %d declares no glyph.", fileName_, lineNumber);
        }
        return true;
    }

    bool ReadBitmap(std::u32string_view line) {
        Cursor c(line);
        if (!c.Literal(U"Bitmap") || !c.Literal(U"=")) {
            return true;
        }
        const std::u32string_view word = c.Word();
        if (word.empty()) {
            return true;
        }
        const std::string name(fileName_);
        // The texture is looked for beside the font file: "fonts/a.fnt" naming "a.png" gives
        // "fonts/a.png". A name ends at its first blank.
        const size_t slash = name.find_last_of("\\/");
        const std::string path =
            (slash == std::string::npos ? "" : name.substr(0, slash + 1)) + NarrowPath(word);
        HTEXTURE tex = font_.hge_->Texture_Load(path.c_str(), 0, mipmap_);
        if (tex == nullptr) {
            font_.hge_->System_Log("Font %s: cannot load its texture %s.", fileName_, path.c_str());
            return false;
        }
        (font_.texture_ == nullptr ? font_.texture_ : font_.extraTextures_.emplace_back()) = tex;
        // Glyph lines from here on are cut from this texture, until another bitmap line replaces
        // it.
        current_ = tex;
        return true;
    }

    bool ReadGlyph(std::u32string_view line) {
        Cursor c(line);
        c.SeekPast(U'=');
        const char32_t code = ReadGlyphCode(c);
        // In order: x, y, width and height in the texture, then the space before and after the
        // glyph. A line ending in "A",10,20,8,16,1,2 cuts an 8 by 16 cell at (10, 20) with 1
        // before and 2 after.
        int v[6];
        for (int& n : v) {
            if (!c.Literal(U",") || !c.Int(&n)) {
                return false;
            }
        }
        // Checked before Slot is called, because Slot indexes its pages without a check and the
        // code is narrowed to 16 bits.
        if (code == 0 || code >= static_cast<char32_t>(kSlots)) {
            return false;
        }
        Glyph& glyph = font_.glyphs_.Slot(static_cast<char16_t>(code));
        // A code declared again replaces its sprite but enters declared_ once. ForEachGlyph relies
        // on each listed code having a sprite.
        if (glyph.sprite == nullptr) {
            font_.declared_.push_back(static_cast<char16_t>(code));
        }
        glyph.sprite =
            std::make_unique<hgeSprite>(current_, static_cast<float>(v[0]), static_cast<float>(v[1]),
                                        static_cast<float>(v[2]), static_cast<float>(v[3]));
        glyph.pre = static_cast<float>(v[4]);
        glyph.post = static_cast<float>(v[5]);
        // The tallest cell sets the line height that Render steps by at a line feed.
        font_.height_ = std::max(font_.height_, static_cast<float>(v[3]));
        return true;
    }

    hgeFont& font_;
    const char* fileName_;
    bool mipmap_;
    HTEXTURE current_ = nullptr;
};

hgeFont::hgeFont(const char* fileName, bool mipmap) {
    uint32_t size = 0;
    void* data = hge_->Resource_Load(fileName, &size);
    if (data == nullptr) {
        return;
    }
    const std::u32string text = DecodeUtf8(static_cast<const uint8_t*>(data), size);
    // The decoded text is a copy, so the resource can be released before parsing.
    hge_->Resource_Free(data);
    Reader(*this, fileName, mipmap).Read(text);
}

hgeFont::~hgeFont() {
    // The sprites go first, so none is left holding a freed texture.
    glyphs_.Clear();
    if (texture_ != nullptr) {
        hge_->Texture_Free(texture_, 0);
    }
    for (HTEXTURE tex : extraTextures_) {
        hge_->Texture_Free(tex, 0);
    }
}

const hgeFont::Glyph* hgeFont::GlyphTable::Find(wchar_t code) const {
    // wchar_t is signed on some platforms, hence the test for negative codes.
    if (code < 0 || code >= kSlots) {
        return nullptr;
    }
    // Code 1046 is slot 22 of page 4. An undeclared code in an existing page yields an entry with
    // a null sprite and zero widths, so callers still have to test the sprite.
    const Page* page = pages_[code / kPageSize].get();
    return page != nullptr ? &(*page)[code % kPageSize] : nullptr;
}

hgeFont::Glyph& hgeFont::GlyphTable::Slot(char16_t code) {
    std::unique_ptr<Page>& page = pages_[code / kPageSize];
    if (page == nullptr) {
        page = std::make_unique<Page>();
    }
    return (*page)[code % kPageSize];
}

hgeSprite* hgeFont::GetSprite(wchar_t code) const {
    const Glyph* glyph = glyphs_.Find(code);
    return glyph != nullptr ? glyph->sprite.get() : nullptr;
}

float hgeFont::GetPreWidth(wchar_t code) const {
    const Glyph* glyph = glyphs_.Find(code);
    return glyph != nullptr ? glyph->pre : 0.0f;
}

float hgeFont::GetPostWidth(wchar_t code) const {
    const Glyph* glyph = glyphs_.Find(code);
    return glyph != nullptr ? glyph->post : 0.0f;
}

// Gives the unscaled width. Tracking is added after each glyph, the last included, just as Render
// advances the pen.
float hgeFont::LineWidth(const wchar_t* text, bool endAtReturn) const {
    float width = 0.0f;
    for (; *text != L'\0' && *text != L'\n' && !(endAtReturn && *text == L'\r'); ++text) {
        if (const hgeSprite* glyph = GetSprite(*text)) {
            width += GetPreWidth(*text) + glyph->GetWidth() + GetPostWidth(*text) + tracking_;
        }
    }
    return width;
}

float hgeFont::GetStringWidth(const wchar_t* text, bool multiline) const {
    if (text == nullptr) {
        return 0.0f;
    }
    // Many lines are separated by line feeds and carriage returns alike.
    float widest = LineWidth(text, multiline);
    if (multiline) {
        // Measures again after each break; the empty line inside a CRLF pair has width 0 and
        // cannot change the maximum.
        for (const wchar_t* p = text; *p != L'\0'; ++p) {
            if (*p == L'\n' || *p == L'\r') {
                widest = std::max(widest, LineWidth(p + 1, true));
            }
        }
    }
    return widest * scale_ * proportion_;
}

float hgeFont::LineStart(float x, int align, const wchar_t* line) const {
    // Measures up to the next line feed, so Render calls this anew for each line. Centring rounds
    // the half width: 37 gives 19, and x = 100 starts at 81. The remaining value, 3, aligns left.
    switch (align & 3) {
        case HGETEXT_RIGHT:
            return x - GetStringWidth(line, false);
        case HGETEXT_CENTER:
            return x - std::round(GetStringWidth(line, false) / 2.0f);
        default:
            return x;
    }
}

int hgeFont::Render(float x, float y, int align, const wchar_t* text, const int* caretIndex,
                    const int* caretAlpha, float* outX, float* outY) {
    if (text == nullptr) {
        return 0;
    }
    float cx = LineStart(x, align, text);
    const float factor = scale_ * proportion_;
    for (int i = 0; text[i] != L'\0'; ++i) {
        const bool atCaret = caretIndex != nullptr && i == *caretIndex;
        hgeSprite* glyph = text[i] == L'\n' ? nullptr : GetSprite(text[i]);
        if (glyph == nullptr) {
            // The caret at a line feed or an unknown character stays where the pen is.
            if (atCaret && outX != nullptr && outY != nullptr) {
                *outX = cx;
                *outY = y;
            }
            if (text[i] == L'\n') {
                // Proportion stretches glyphs sideways, so it has no part in the line step.
                y += std::round(height_ * scale_ * spacing_);
                cx = LineStart(x, align, text + i + 1);
            }
            continue;
        }
        // A caret alpha of 128 gives 0x80FFFFFF.
        glyph->SetColor(atCaret && caretAlpha != nullptr ? static_cast<uint32_t>(*caretAlpha) << 24 | 0xFFFFFF
                                                         : color_);
        // The space before a glyph moves the pen ahead of drawing, the rest after it: with 1
        // before, width 8, 2 after, no tracking and a factor of 2, the glyph is drawn at cx + 2
        // and the pen ends at cx + 22.
        cx += GetPreWidth(text[i]) * factor;
        glyph->RenderEx(cx, y, rotation_, factor, scale_);
        // One sprite serves each occurrence of a character, so the caret colour must not stay on
        // it.
        glyph->SetColor(color_);
        cx += (GetPostWidth(text[i]) + glyph->GetWidth() + tracking_) * factor;
        if (atCaret) {
            if (outX != nullptr && outY != nullptr) {
                *outX = cx;
                *outY = y;
            }
            return i;
        }
    }
    return 0;
}

void hgeFont::SetColor(uint32_t col) {
    // Setting the same colour again skips the walk over the glyphs.
    if (col == color_) {
        return;
    }
    color_ = col;
    ForEachGlyph([col](hgeSprite& glyph) { glyph.SetColor(col); });
}

// Render passes no z or blend mode, so both have to be stored in the sprites beforehand.
void hgeFont::SetZ(float z) {
    z_ = z;
    ForEachGlyph([z](hgeSprite& glyph) { glyph.SetZ(z); });
}

void hgeFont::SetBlendMode(int blend) {
    blend_ = blend;
    ForEachGlyph([blend](hgeSprite& glyph) { glyph.SetBlendMode(blend); });
}
