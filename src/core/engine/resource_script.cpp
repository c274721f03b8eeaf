/*
 * Reads resource scripts and fills the manager with the records they describe. RScript::Parse
 * refuses a script that is already registered, loads its text and gives it a parser of its own; an
 * Include statement comes back into Parse with the current parser as parent. The parser holds one
 * current token, shared by the statement functions and the records' ReadParameter, and put_back
 * returns a token that belongs to the next step. Errors are logged and counted, and parsing
 * resumes at the next parameter or resource, so one bad entry does not stop the script.
 */
#include "core/engine/resource_script.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include "core/engine/resource_manager.h"

namespace {

// Matching is case-sensitive, which is what keeps the kind "Texture" apart from the parameter
// "texture", and "RECT" apart from "rect".
struct Keyword {
    std::string_view word;  // of a literal, so followed by its terminating zero
    int code;
};

// Searched in this order and matched as a prefix, so a longer word must come before any
// word it begins with ("ALPHABLEND" before "ALPHA").
constexpr Keyword keytable[] = {
    {"=", kTokEquals},
    {":", kTokBased},
    {",", kTokSeparator},
    {"{", kTokOpenBlock},
    {"}", kTokCloseBlock},
    {"true", kTokBool},
    {"false", kTokBool},
    {"Include", kTokInclude},
    {"Resource", ResourceToken(kResResource)},
    {"Texture", ResourceToken(kResTexture)},
    {"Sound", ResourceToken(kResEffect)},
    {"Music", ResourceToken(kResMusic)},
    {"Stream", ResourceToken(kResStream)},
    {"Target", ResourceToken(kResTarget)},
    {"Sprite", ResourceToken(kResSprite)},
    {"Animation", ResourceToken(kResAnimation)},
    {"Font", ResourceToken(kResFont)},
    {"Particle", ResourceToken(kResParticle)},
    {"Distortion", ResourceToken(kResDistortion)},
    {"StringTable", ResourceToken(kResStringTable)},
    {"filename", kTokFileName},
    {"resgroup", kTokResGroup},
    {"mipmap", kTokMipmap},
    {"amplify", kTokAmplify},
    {"size", kTokSize},
    {"zbuffer", kTokZBuffer},
    {"texture", kTokTexture},
    {"rect", kTokRect},
    {"hotspot", kTokHotSpot},
    {"blendmode", kTokBlendMode},
    {"color", kTokColor},
    {"zorder", kTokZOrder},
    {"flip", kTokFlip},
    {"scale", kTokScale},
    {"proportion", kTokProportion},
    {"rotation", kTokRotation},
    {"frames", kTokFrames},
    {"fps", kTokFps},
    {"mode", kTokMode},
    {"tracking", kTokTracking},
    {"spacing", kTokSpacing},
    {"sprite", kTokSprite},
    {"mesh", kTokMesh},
    {"min_limit", kTokMinLimit},
    {"max_limit", kTokMaxLimit},
    {"COLORMUL", kTokColorMul},
    {"COLORADD", kTokColorAdd},
    {"ALPHABLEND", kTokAlphaBlend},
    {"ALPHAADD", kTokAlphaAdd},
    {"VVLIGHT", kTokVVLight},
    {"ZWRITE", kTokZWrite},
    {"NOZWRITE", kTokNoZWrite},
    {"FORWARD", kTokForward},
    {"REVERSE", kTokReverse},
    {"PINGPONG", kTokPingPong},
    {"NOPINGPONG", kTokNoPingPong},
    {"LOOP", kTokLoop},
    {"NOLOOP", kTokNoLoop},
    {"CIRCLE", kTokCircle},
    {"RECT", kTokRectConst},
    {"ALPHA", kTokAlpha},
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// There is no "+" here, so an unquoted "+5" becomes a string token; NumberText still lets it be
// read as 5.
bool IsNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '-';
}

bool IsHexLetter(char c) {
    return (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Apart from blanks and the terminator, the characters listed here are keywords too. That is why
// ReadUnquoted, tried last, finds at least one character to take; a character added here but not
// to keytable would give empty tokens that never advance. A path such as "sounds/hit.wav" stays
// whole, as "/" and "." do not end it.
bool EndsUnquoted(char c) {
    return c == '\0' || IsBlank(c) || std::strchr(",={}:", c) != nullptr;
}

// The number in a token as the C library reads it: leading white space and one "+" are
// allowed (a quoted " 5" or "+5" is 5, not 0).
std::string_view NumberText(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r'))) {
        text.remove_prefix(1);
    }
    // std::from_chars accepts no leading "+", so it is dropped here. "+-5" keeps its plus and so
    // reads as 0, where dropping it would give -5. The size test protects the look at text[1].
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

}  // namespace

int RScriptParser::get_token() {
    SkipBlanksAndComments();
    // Taken after the blanks, so reading the token again from here does not count their line
    // breaks twice.
    tokenStart_ = pos_;
    token_.clear();
    cut_ = false;
    const char c = At();
    // The position stays on the terminator, so further calls keep returning kTokEnd.
    if (c == '\0') {
        tokentype = kTokEnd;
    } else if (IsNumberChar(c)) {
        ReadNumber();
    } else if (c == '"') {
        ReadQuoted();
    } else if (!ReadKeyword()) {
        ReadUnquoted();
    }
    // A token that was put back is scanned again; remembering where the last cut was logged keeps
    // it from being reported and counted twice.
    if (cut_ && cutLoggedAt_ != tokenStart_) {
        cutLoggedAt_ = tokenStart_;
        ScriptPostError("Token ", " is too long; cut to 127 characters.");
    }
    return tokentype;
}

void RScriptParser::SkipBlanksAndComments() {
    for (;;) {
        while (IsBlank(At())) {
            line_ += At() == '\n' ? 1 : 0;
            ++pos_;
        }
        if (At() != ';') {
            return;
        }
        // The comment stops in front of the line break, leaving it to the blank loop, which does
        // the line counting. Only "\n" counts, so "\r\n" is one line.
        while (At() != '\0' && At() != '\n' && At() != '\r') {
            ++pos_;
        }
    }
}

void RScriptParser::ReadNumber() {
    tokentype = kTokNumber;
    while (IsNumberChar(At())) {
        Append(text_[pos_++]);
    }
    // Digits that run into hex letters make the token a string: "00FF" is one token, while "12px"
    // gives the number 12 and leaves "px" for the next call.
    if (IsHexLetter(At())) {
        tokentype = kTokString;
        while (IsHexLetter(At())) {
            Append(text_[pos_++]);
        }
    }
}

void RScriptParser::ReadQuoted() {
    tokentype = kTokString;
    ++pos_;
    // A missing closing quote ends the string at the end of its line, so it cannot swallow the
    // rest of the script.
    while (At() != '\0' && At() != '"' && At() != '\n' && At() != '\r') {
        Append(text_[pos_++]);
    }
    // The terminator is never stepped over, since At would then look past the end of the text.
    if (At() != '\0') {
        ++pos_;
    }
}

bool RScriptParser::ReadKeyword() {
    // Every token of every script starts here: the first letter rules out most words before
    // any comparison is called.
    const char* at = text_ + pos_;
    for (const Keyword& keyword : keytable) {
        // For a one-character word such as "=" the count is 0 and strncmp reports a match, so the
        // first character alone decides. No check is made of what follows the word: an unquoted
        // "scale2" gives the keyword "scale" and then the number 2, so names that begin with a
        // keyword need quotes.
        if (*at == keyword.word[0] && std::strncmp(at + 1, keyword.word.data() + 1, keyword.word.size() - 1) == 0) {
            tokentype = keyword.code;
            token_ = keyword.word;
            pos_ += keyword.word.size();
            return true;
        }
    }
    return false;
}

void RScriptParser::ReadUnquoted() {
    tokentype = kTokString;
    while (!EndsUnquoted(At())) {
        Append(text_[pos_++]);
    }
}

void RScriptParser::Append(char c) {
    if (token_.size() < kTokenLimit) {
        token_ += c;
    } else {
        // Characters past the limit are dropped but still consumed by the caller, so the next
        // token starts after the whole long one.
        cut_ = true;
    }
}

// Parsing stops at the first character that does not fit, so "12.7" gives 12 and a word gives 0.
// The wider type lets a value such as 3000000000 be recognised as out of range; it becomes 0
// rather than wrapping.
int RScriptParser::tkn_int() const {
    long long value = 0;
    const std::string_view text = NumberText(token_);
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value < INT32_MIN || value > INT32_MAX) {
        return 0;
    }
    return static_cast<int>(value);
}

float RScriptParser::tkn_float() const {
    float value = 0.0f;
    const std::string_view text = NumberText(token_);
    std::from_chars(text.data(), text.data() + text.size(), value);
    // "nan" and "inf" are names, never meant as sizes or positions.
    return std::isfinite(value) ? value : 0.0f;
}

// Letters are shifted down to follow the digits: "a" is 97, less 39 is 58, less 48 is 10, and "A"
// is 65, less 7 is also 58. "FF8" builds up as 15, 255, 4088. With more than eight digits the
// unsigned value wraps and the last eight remain.
uint32_t RScriptParser::tkn_hex() const {
    uint32_t value = 0;
    for (const char ch : token_) {
        int digit = static_cast<unsigned char>(ch);
        if (digit >= 'a') {
            digit -= 39;
        }
        if (digit >= 'A') {
            digit -= 7;
        }
        digit -= '0';
        // Characters below "0" count as 0, those past "f" as 15.
        digit = digit < 0 ? 0 : digit > 15 ? 15 : digit;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return value;
}

// Quotes the current token between the two texts, so callers have to report before they read on.
// The count decides ParseText's result.
void RScriptParser::ScriptPostError(const char* first, const char* second) {
    ++complaints_;
    hge_->System_Log("%s, line %d: %s'%s'%s", name_.c_str(), line_, first,
                     token_.empty() ? "<EOF>" : token_.c_str(), second);
}

// With ignore false, moves to the next parameter and leaves it current, or returns false at the
// block's end. With ignore true, first steps over a parameter the record refused, then leaves the
// following token unread for the next call. In a Sprite block "fps=12 zorder=0.5", fps is logged,
// "=" and 12 are skipped, and zorder is put back.
bool RScriptParser::ScriptSkipToNextParameter(bool ignore) {
    if (ignore) {
        put_back();
    }
    bool skipOnce = ignore;
    for (;;) {
        get_token();
        if (tokentype == kTokCloseBlock) {
            if (ignore) {
                put_back();
            }
            return ignore;
        }
        if (IsResourceKeyword() || tokentype == kTokEnd) {
            // A new resource or the end of the text closes the block as well; the token is put
            // back so that ParseStatements still sees it.
            put_back();
            if (!ignore) {
                ScriptPostError("'}' missed, ", " encountered.");
            }
            return ignore;
        }
        if (!skipOnce) {
            if (ignore) {
                put_back();
            }
            return true;
        }
        skipOnce = false;
        ScriptPostError("Unsupported resource parameter ", ".");
        do {
            get_token();
        } while (!IsParameterKeyword() && !IsResourceKeyword() && tokentype != kTokCloseBlock &&
                 tokentype != kTokEnd);
        put_back();
    }
}

void RScriptParser::SkipToNextResource() {
    do {
        get_token();
    } while (!IsResourceKeyword() && tokentype != kTokEnd);
    put_back();
}

// The first get_token takes the "=" or "," and the second the value, as in the other readers
// below. The separator is not checked.
std::string RScriptParser::ReadName() {
    get_token();
    get_token();
    return token_;
}

int RScriptParser::ReadInt() {
    get_token();
    get_token();
    return tkn_int();
}

float RScriptParser::ReadFloat() {
    get_token();
    get_token();
    return tkn_float();
}

bool RScriptParser::ReadBool() {
    get_token();
    get_token();
    return tkn_bool();
}

uint32_t RScriptParser::ReadHex() {
    get_token();
    get_token();
    return tkn_hex();
}

// Words apply from left to right, so the last one wins: "LOOP,NOLOOP" ends with the loop bit
// clear. An unknown word is logged and changes nothing. The first token that is neither "=" nor
// "," is put back, as it belongs to the parameter loop.
int RScriptParser::ReadModeBits(int value, const ModeConstant* constants, size_t count) {
    for (;;) {
        get_token();
        if (tokentype != kTokEquals && tokentype != kTokSeparator) {
            put_back();
            return value;
        }
        get_token();
        const ModeConstant* end = constants + count;
        const ModeConstant* found = constants;
        while (found != end && found->code != tokentype) {
            ++found;
        }
        if (found == end) {
            ScriptPostError("Unsupported value ", ".");
        } else if (found->set) {
            value |= found->bit;
        } else {
            value &= ~found->bit;
        }
    }
}

namespace {

// One resource block, after its "{": the record starts as a copy of the base or with its
// kind's defaults, takes the parameters it knows and is declared at the closing brace.
void ParseBlock(hgeResourceManager& rm, RScriptParser& parser, int kind, const std::string& name,
                const ResDesc* base) {
    std::unique_ptr<ResDesc> record = base != nullptr ? base->Clone() : MakeResourceRecord(kind);
    record->name = name;
    // Clone copies the handle too. Left in place, two records would own one object and both would
    // free it. The name hash is cleared because it belongs to the base's name.
    record->handle = nullptr;
    record->nameHash = 0;
    while (parser.ScriptSkipToNextParameter(false)) {
        if (!record->ReadParameter(parser, rm)) {
            parser.ScriptSkipToNextParameter(true);
        }
    }
    rm.AddRes(kind, std::move(record));
}

// After a resource keyword: the name, an optional base after ":", then the block.
void ParseResource(hgeResourceManager& rm, RScriptParser& parser, int kind) {
    parser.get_token();
    // Names are unique per kind, so a Sprite and a Texture may share one.
    if (rm.FindRes(kind, parser.tkn_string()) != nullptr) {
        parser.ScriptPostError("Resource ", " of the same type already has been defined.");
        parser.SkipToNextResource();
        return;
    }
    // Copied now, because the next get_token overwrites the token text.
    const std::string name = parser.tkn_string();
    const ResDesc* base = nullptr;
    if (parser.get_token() == kTokBased) {
        parser.get_token();
        base = rm.FindRes(kind, parser.tkn_string());
        // An unknown base is only logged; the block is still read and starts from the kind's
        // defaults.
        if (base == nullptr) {
            parser.ScriptPostError("Base resource ", " is not defined.");
        }
        parser.get_token();
    }
    if (parser.tokentype != kTokOpenBlock) {
        parser.ScriptPostError("Illegal resource syntax, ", " found; '{' expected.");
        parser.SkipToNextResource();
        return;
    }
    ParseBlock(rm, parser, kind, name, base);
}

void ParseStatements(hgeResourceManager& rm, RScriptParser& parser) {
    while (parser.get_token() != kTokEnd) {
        if (parser.tokentype == kTokInclude) {
            parser.get_token();
            RScript::Parse(&rm, &parser, parser.tkn_string());
        } else if (parser.IsResourceKeyword()) {
            // The resource tokens lie after kTokInclude in kind order, so the difference is the
            // kind: "Sprite" gives 7, kResSprite.
            ParseResource(rm, parser, parser.tokentype - kTokInclude);
        } else {
            parser.ScriptPostError("Unrecognized resource specificator ", ".");
            parser.SkipToNextResource();
        }
    }
}

}  // namespace

void RScript::Parse(hgeResourceManager* rm, RScriptParser* parent, const char* scriptName) {
    if (rm->FindRes(kResScript, scriptName) != nullptr) {
        if (parent != nullptr) {
            parent->ScriptPostError("Script ", " already has been parsed.");
        }
        return;
    }
    if (const std::optional<std::string> text = Load(scriptName, parent)) {
        ParseText(rm, parent, scriptName, *text);
    }
}

std::optional<std::string> RScript::Read(const char* scriptName) {
    const EngineRef hge;
    uint32_t size = 0;
    void* data = hge->Resource_Load(scriptName, &size);
    if (data == nullptr) {
        return std::nullopt;
    }
    // The copy uses the reported size and adds the terminator that the parser relies on, after
    // which the engine's buffer can be released.
    std::string text(static_cast<const char*>(data), size);
    hge->Resource_Free(data);
    return text;
}

std::optional<std::string> RScript::Load(const char* scriptName, RScriptParser* parent) {
    std::optional<std::string> text = Read(scriptName);
    if (!text && parent != nullptr) {
        // The parent's current token is still the name after Include, so the message quotes the
        // missing script.
        parent->ScriptPostError("Script ", " not found.");
    } else if (!text) {
        const EngineRef hge;
        hge->System_Log("Script '%s' not found.", scriptName != nullptr ? scriptName : "");
    }
    return text;
}

bool RScript::ParseText(hgeResourceManager* rm, RScriptParser* parent, const char* scriptName,
                        const std::string& text) {
    auto record = std::make_unique<RScript>();
    record->name = scriptName;
    RScript* script = record.get();
    // Registered before its statements are parsed, so a script that includes itself, directly or
    // through another, is found by Parse and not entered again. The raw pointer is taken earlier
    // because the move empties the record variable.
    rm->AddRes(kResScript, std::move(record));
    // The parser reads up to the string's terminator: a zero byte inside ends the script early.
    RScriptParser parser(script->name, text.c_str());
    ParseStatements(*rm, parser);
    if (parent != nullptr) {
        parent->TakeComplaintsOf(parser);
    }
    return parser.Complaints() == 0;
}
