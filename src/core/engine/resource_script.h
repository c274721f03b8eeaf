// The ".res" resource script: its tokens, the parser that reads them, and the script record
// that parses one file into a resource manager. See docs/resource-scripts.md.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/engine/engine_ref.h"
#include "core/engine/resource_records.h"

class hgeResourceManager;

// Token codes. The gaps (10, 24, 25, 51, 52) are never produced; the parser tests ranges.
enum ScriptToken : int {
    kTokNone = 0,
    kTokEnd = 1,
    kTokNumber = 2,
    kTokString = 3,
    kTokBool = 4,
    kTokEquals = 5,
    kTokBased = 6,
    kTokSeparator = 7,
    kTokOpenBlock = 8,
    kTokCloseBlock = 9,
    // "Include", then one per resource kind 1 to 12: the kind is the code minus kTokInclude.
    kTokInclude = 11,
    kTokResourceLast = 23,
    kTokFileName = 26,
    kTokResGroup = 27,
    kTokMipmap = 28,
    kTokAmplify = 29,
    kTokSize = 30,
    kTokZBuffer = 31,
    kTokTexture = 32,
    kTokRect = 33,
    kTokHotSpot = 34,
    kTokBlendMode = 35,
    kTokColor = 36,
    kTokZOrder = 37,
    kTokFlip = 38,
    kTokScale = 39,
    kTokProportion = 40,
    kTokRotation = 41,
    kTokFrames = 42,
    kTokFps = 43,
    kTokMode = 44,
    kTokTracking = 45,
    kTokSpacing = 46,
    kTokSprite = 47,
    kTokMesh = 48,
    kTokMinLimit = 49,
    kTokMaxLimit = 50,
    kTokColorMul = 53,
    kTokColorAdd = 54,
    kTokAlphaBlend = 55,
    kTokAlphaAdd = 56,
    kTokZWrite = 57,
    kTokNoZWrite = 58,
    kTokForward = 59,
    kTokReverse = 60,
    kTokPingPong = 61,
    kTokNoPingPong = 62,
    kTokLoop = 63,
    kTokNoLoop = 64,
    kTokCircle = 65,
    kTokRectConst = 66,
    kTokAlpha = 67,
    kTokVVLight = 68,
};

constexpr int ResourceToken(ResourceKind kind) {
    return kTokInclude + static_cast<int>(kind);
}

// A constant that sets or clears bits of a blend or animation mode.
struct ModeConstant {
    int code;
    int bit;
    bool set;
};

// Reads one script's tokens. The text must stay alive and end with a terminator.
class RScriptParser {
public:
    static constexpr size_t kTokenLimit = 127;

    RScriptParser(std::string scriptName, const char* text) : name_(std::move(scriptName)), text_(text) {}

    int get_token();
    // The next get_token reads the current token again, exactly as it was read.
    void put_back() { pos_ = tokenStart_; }
    [[nodiscard]] const char* tkn_string() const { return token_.c_str(); }
    [[nodiscard]] int tkn_int() const;
    [[nodiscard]] float tkn_float() const;
    [[nodiscard]] bool tkn_bool() const { return token_[0] == 't' || token_[0] == 'T'; }
    [[nodiscard]] uint32_t tkn_hex() const;

    // Logs "script, line n: first'token'second".
    void ScriptPostError(const char* first, const char* second);
    // Moves to the next parameter of a block; false when the block is over (see the docs).
    bool ScriptSkipToNextParameter(bool ignore);
    // Skips to the next resource keyword or the end, leaving it to be read again.
    void SkipToNextResource();

    // A value after its separator token ("=" or ","), which is not examined.
    std::string ReadName();
    int ReadInt();
    float ReadFloat();
    bool ReadBool();
    uint32_t ReadHex();
    // Applies the constants after "=" or "," to value until another token comes.
    int ReadModeBits(int value, const ModeConstant* constants, size_t count);

    [[nodiscard]] bool IsResourceKeyword() const {
        return tokentype >= kTokInclude && tokentype <= kTokResourceLast;
    }
    [[nodiscard]] bool IsParameterKeyword() const {
        return tokentype >= kTokFileName && tokentype <= kTokMaxLimit;
    }
    [[nodiscard]] int Line() const { return line_; }
    // How many complaints ScriptPostError has logged, an included script's parser's too.
    [[nodiscard]] int Complaints() const { return complaints_; }
    void TakeComplaintsOf(const RScriptParser& included) { complaints_ += included.complaints_; }

    int tokentype = kTokNone;

private:
    [[nodiscard]] char At(size_t offset = 0) const { return text_[pos_ + offset]; }
    void SkipBlanksAndComments();
    void ReadNumber();
    void ReadQuoted();
    [[nodiscard]] bool ReadKeyword();
    void ReadUnquoted();
    // Appends to the token, cutting it at kTokenLimit characters.
    void Append(char c);

    EngineRef hge_;
    std::string name_;
    const char* text_;
    size_t pos_ = 0;
    size_t tokenStart_ = 0;
    // A token cut at the limit is logged once, even when it is put back and read again.
    size_t cutLoggedAt_ = SIZE_MAX;
    bool cut_ = false;
    int line_ = 1;
    int complaints_ = 0;
    std::string token_;
};

// Kind 0: one parsed script, kept while its top-level parse runs so that a script is
// included at most once.
class RScript : public ResDesc {
public:
    // Parses the script into rm; parent is the including script's parser, null at the top.
    static void Parse(hgeResourceManager* rm, RScriptParser* parent, const char* scriptName);
    // The script's text; null when the file cannot be read.
    [[nodiscard]] static std::optional<std::string> Read(const char* scriptName);
    // Read, with a complaint when the file cannot be read: the parent's, else a log line.
    [[nodiscard]] static std::optional<std::string> Load(const char* scriptName, RScriptParser* parent);
    // Declares the script in rm and parses its text into it, the scripts it includes too;
    // whether no complaint was made, theirs included (they count for the parent too).
    static bool ParseText(hgeResourceManager* rm, RScriptParser* parent, const char* scriptName,
                          const std::string& text);

    [[nodiscard]] std::unique_ptr<ResDesc> Clone() const override { return std::make_unique<RScript>(*this); }

protected:
    void* Make(hgeResourceManager&) override { return nullptr; }
    void Destroy() override {}
};
