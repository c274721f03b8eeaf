/*
 * Checks the script parser at two levels. The lower tests drive RScriptParser directly: how text
 * is split into tokens, how lines are counted, how one token is put back and how a token converts
 * to numbers. The upper ones load whole scripts through ResourceTest and compare the complete log
 * as well as the records, because after an error the parser reports it and goes on. Conversions
 * always apply to the token read last, so each check follows a get_token call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/engine/resource_script.h"
#include "resource_fixture.h"

namespace {

struct Token {
    int code;
    std::string text;
    // Needed to compare whole token vectors in one expectation.
    bool operator==(const Token&) const = default;
};

std::vector<Token> Tokens(const char* text) {
    RScriptParser parser("t.res", text);
    std::vector<Token> tokens;
    while (parser.get_token() != kTokEnd) {
        // The text is copied into the vector because the parser's current token changes with the
        // next get_token.
        tokens.push_back({parser.tokentype, parser.tkn_string()});
    }
    return tokens;
}

// Lets a failed comparison print readable tokens. It has to sit in the same namespace as Token, or
// the test library would not find it.
std::ostream& operator<<(std::ostream& out, const Token& token) {
    return out << token.code << ":" << token.text;
}

}  // namespace

TEST(ResourceScriptTokens, AreSplitAsTheFormatSays) {
    // A keyword needs no word end after it, so sprite1 gives a keyword and a number and truex
    // gives a bool and x. Of two keywords that start alike the longer wins: ALPHABLEND is not read
    // as ALPHA. Case does not matter for keywords, but the token keeps the spelling of the script.
    // An unclosed quote ends with its line, and a zero byte ends the text.
    const struct {
        const char* text;
        std::vector<Token> tokens;
    } cases[] = {
        {"", {}},
        {"; only a comment", {}},
        {"ALPHABLEND ALPHA", {{kTokAlphaBlend, "ALPHABLEND"}, {kTokAlpha, "ALPHA"}}},
        {"sprite1", {{kTokSprite, "sprite"}, {kTokNumber, "1"}}},
        {"1.png", {{kTokNumber, "1."}, {kTokString, "png"}}},
        {"0FF -2.5", {{kTokString, "0FF"}, {kTokNumber, "-2.5"}}},
        {"80C0A0", {{kTokString, "80C"}, {kTokString, "0A"}, {kTokNumber, "0"}}},
        {"\"1 sprite.png\"x", {{kTokString, "1 sprite.png"}, {kTokString, "x"}}},
        {"\"open\nnext", {{kTokString, "open"}, {kTokString, "next"}}},
        {"a:b,c=d{e}",
         {{kTokString, "a"},
          {kTokBased, ":"},
          {kTokString, "b"},
          {kTokSeparator, ","},
          {kTokString, "c"},
          {kTokEquals, "="},
          {kTokString, "d"},
          {kTokOpenBlock, "{"},
          {kTokString, "e"},
          {kTokCloseBlock, "}"}}},
        {"truex false", {{kTokBool, "true"}, {kTokString, "x"}, {kTokBool, "false"}}},
        {"rect = 1,2 ; note\r\nmesh",
         {{kTokRect, "rect"},
          {kTokEquals, "="},
          {kTokNumber, "1"},
          {kTokSeparator, ","},
          {kTokNumber, "2"},
          {kTokMesh, "mesh"}}},
        {"Include StringTable VVLIGHT",
         {{kTokInclude, "Include"},
          {ResourceToken(kResStringTable), "StringTable"},
          {kTokVVLight, "VVLIGHT"}}},
        {"texture\0Sprite", {{kTokTexture, "texture"}}},
    };
    for (const auto& c : cases) {
        // Printed as a C string, so the case with an embedded zero shows up just as texture.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Tokens(c.text), c.tokens);
    }
}

TEST(ResourceScriptTokens, CountLinesBetweenTokensOnly) {
    RScriptParser parser("t.res", "a\n\n; c\nb \"q\nr\"");
    // The line feed that ends a quoted string is consumed with it and not counted.
    const int lines[] = {1, 4, 4, 4};
    for (int line : lines) {
        parser.get_token();
        EXPECT_EQ(parser.Line(), line) << parser.tkn_string();
    }
}

TEST(ResourceScriptTokens, PutBackReadsTheSameTokenAgain) {
    // One token of each awkward sort: a quoted one with a space, which must be read again from its
    // opening quote, a word starting with a digit, and a keyword.
    for (const char* text : {"\"quoted name\" next", "80FFFFFF next", "Sprite next"}) {
        SCOPED_TRACE(text);
        RScriptParser parser("t.res", text);
        const int code = parser.get_token();
        const std::string first = parser.tkn_string();
        parser.put_back();
        EXPECT_EQ(parser.get_token(), code);
        EXPECT_EQ(parser.tkn_string(), first);
        // Reading on must give the following token, so put_back affects a single read and does not
        // repeat.
        parser.get_token();
        EXPECT_STREQ(parser.tkn_string(), "next");
    }
}

TEST_F(ResourceTest, AnOverlongTokenIsCutAndLoggedOnce) {
    // Held in a named variable so the characters outlive the parser, which is given a bare
    // pointer.
    const std::string text = "\"" + std::string(300, 'a') + "\" next";
    RScriptParser parser("t.res", text.c_str());
    const auto log = LogOf([&] {
        parser.get_token();
        // The token is scanned twice, yet the log below may hold its complaint only once.
        parser.put_back();
        parser.get_token();
    });
    EXPECT_EQ(std::string(parser.tkn_string()), std::string(RScriptParser::kTokenLimit, 'a'));
    // The 127 here is written out and has to follow kTokenLimit if that changes.
    EXPECT_EQ(log, std::vector<std::string>{"t.res, line 1: Token '" + std::string(127, 'a') +
                                            "' is too long; cut to 127 characters."});
    // The 173 characters beyond the limit are dropped along with the closing quote and do not turn
    // up as another token.
    parser.get_token();
    EXPECT_STREQ(parser.tkn_string(), "next");
}

TEST(ResourceScriptTokens, ConvertToNumbers) {
    const struct {
        const char* text;
        // Takes four bits per character. Letters past F count as F, and signs, dots and spaces
        // count as 0, so zz is 0xFF, 12.75 is 0x12075 and true is 0xFFFE. Longer input keeps the
        // last eight digits.
        uint32_t hex;
        // Reads the leading decimal digits with one optional sign: 80ffffff gives 80, and +-3
        // gives 0. A value too large for an int gives 0, not the nearest limit.
        int integer;
        // Words such as nan, and values beyond the float range such as 1e99, give 0.
        float real;
        bool flag;
    } cases[] = {
        {"FF0000FF", 0xFF0000FF, 0, 0.0f, false},
        {"80ffffff", 0x80FFFFFF, 80, 80.0f, false},
        {"zz", 0xFF, 0, 0.0f, false},
        {"-1", 0x1, -1, -1.0f, false},
        {"12.75", 0x12075, 12, 12.75f, false},
        {"99999999999", 0x99999999, 0, 99999999999.0f, false},
        {"true", 0xFFFE, 0, 0.0f, true},
        {"True", 0xFFFE, 0, 0.0f, true},
        {"nan", 0xFAF, 0, 0.0f, false},
        {"1e99", 0x1E99, 1, 0.0f, false},
        {" 5", 0x5, 5, 5.0f, false},
        {"+2.5", 0x205, 2, 2.5f, false},
        {"+-3", 0x3, 0, 0.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The quotes keep each text one token, even with a leading space or a sign, and stop it
        // from being split.
        const std::string text = std::string(1, '"') + c.text + '"';
        RScriptParser parser("t.res", text.c_str());
        parser.get_token();
        EXPECT_EQ(parser.tkn_hex(), c.hex);
        EXPECT_EQ(parser.tkn_int(), c.integer);
        EXPECT_FLOAT_EQ(parser.tkn_float(), c.real);
        EXPECT_EQ(parser.tkn_bool(), c.flag);
    }
}

TEST_F(ResourceTest, ErrorsAreLoggedAndParsingGoesOn) {
    using Check = std::function<void(const hgeResourceManager&)>;
    const auto has = [](int kind, const char* name) -> Check {
        // Captures by value, because the returned check runs long after kind and name have gone
        // out of scope.
        return [=](const hgeResourceManager& rm) { EXPECT_NE(rm.FindRes(kind, name), nullptr) << name; };
    };
    const struct {
        const char* script;
        std::map<std::string, std::string> files;
        // The full list of expected lines in order, so an extra follow-up complaint fails a case
        // as surely as a missing one.
        std::vector<std::string> log;
        Check check;
    } cases[] = {
        {"Texture t1 { filename = a }\nTexture t1 { filename = b mipmap = true }",
         {},
         {"t.res, line 2: Resource 't1' of the same type already has been defined."},
         [](const hgeResourceManager& rm) {
             EXPECT_EQ(Record<RTexture>(rm, kResTexture, "t1")->filename, "a");
             // The refused second block is still read to its end, but its mipmap must not reach
             // the first record.
             EXPECT_FALSE(Record<RTexture>(rm, kResTexture, "t1")->mipmap);
         }},
        {"Sprite s : nobase { color = 0 }",
         {},
         {"t.res, line 1: Base resource 'nobase' is not defined."},
         [](const hgeResourceManager& rm) {
             EXPECT_EQ(Record<RSprite>(rm, kResSprite, "s")->color, 0u);
             // Without its base the sprite falls back to the defaults, here blend 2, and still
             // takes its own colour.
             EXPECT_EQ(Record<RSprite>(rm, kResSprite, "s")->blend, 2);
         }},
        {"Sprite s x { }\nTexture t { }",
         {},
         {"t.res, line 1: Illegal resource syntax, 'x' found; '{' expected."},
         [&](const hgeResourceManager& rm) {
             has(kResTexture, "t")(rm);
             // An error before the opening brace means no record at all, and parsing resumes at
             // the next resource.
             EXPECT_EQ(rm.FindRes(kResSprite, "s"), nullptr);
         }},
        {"junk = 5\nTexture t { }",
         {},
         {"t.res, line 1: Unrecognized resource specificator 'junk'."},
         has(kResTexture, "t")},
        {"Texture t { filename = a\nSprite s { texture = t }",
         {},
         {"t.res, line 2: '}' missed, 'Sprite' encountered."},
         [&](const hgeResourceManager& rm) {
             has(kResTexture, "t")(rm);
             // The word Sprite both ends the unclosed block and begins its own resource, so
             // neither record is lost.
             EXPECT_EQ(Record<RSprite>(rm, kResSprite, "s")->texname, "t");
         }},
        {"Texture t { filename = a",
         {},
         {"t.res, line 1: '}' missed, '<EOF>' encountered."},
         has(kResTexture, "t")},
        {"Sprite s { fps = 3 \"x\" 4 zorder = 0.25 }",
         {},
         {"t.res, line 1: Unsupported resource parameter 'fps'."},
         [](const hgeResourceManager& rm) { EXPECT_EQ(Record<RSprite>(rm, kResSprite, "s")->z, 0.25f); }},
        {"Sprite s { 5 rect = 0,0,1,2 }",
         {},
         {"t.res, line 1: Unsupported resource parameter '5'."},
         [](const hgeResourceManager& rm) { EXPECT_EQ(Record<RSprite>(rm, kResSprite, "s")->h, 2.0f); }},
        {"Sprite s { blendmode = ALPHA,COLORADD }",
         {},
         {"t.res, line 1: Unsupported value 'ALPHA'."},
         [](const hgeResourceManager& rm) { EXPECT_EQ(Record<RSprite>(rm, kResSprite, "s")->blend, 3); }},
        {"Include \"missing.res\"\nTexture t { }",
         {},
         {"t.res, line 1: Script 'missing.res' not found."},
         has(kResTexture, "t")},
        {"Include a.res\nInclude a.res",
         {{"a.res", "Texture ta { }"}},
         {"t.res, line 2: Script 'a.res' already has been parsed."},
         has(kResTexture, "ta")},
        {"Include a.res\nTexture t { }",
         {{"a.res", "\n\nInclude t.res Texture ta { }"}},
         {"a.res, line 3: Script 't.res' already has been parsed."},
         [&](const hgeResourceManager& rm) {
             has(kResTexture, "ta")(rm);
             // A script counts as parsed from the moment it starts, so a.res including t.res back
             // is refused instead of looping. The rest of both scripts is still read.
             has(kResTexture, "t")(rm);
         }},
        {"Sprite s1 { fps = 1 }\n\nbad Sprite s1 { }\nSprite s2 { }",
         {},
         {"t.res, line 1: Unsupported resource parameter 'fps'.",
          "t.res, line 3: Unrecognized resource specificator 'bad'.",
          "t.res, line 3: Resource 's1' of the same type already has been defined."},
         has(kResSprite, "s2")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // Assigning the whole map also removes the previous case's files; Load then adds t.res, so
        // it has to come second.
        Files() = c.files;
        std::vector<std::string> log;
        auto rm = Load(c.script, &log);
        EXPECT_EQ(log, c.log);
        c.check(*rm);
        EXPECT_EQ(rm->FindRes(kResScript, "t.res"), nullptr) << "script records live for one parse only";
    }
}

TEST_F(ResourceTest, AMissingTopLevelScriptLeavesAnEmptyManager) {
    const auto log = LogOf([] { hgeResourceManager rm("nope.res"); });
    // No script asked for this one, so the message carries no file and line in front, unlike a
    // failed Include.
    EXPECT_EQ(log, std::vector<std::string>{"Script 'nope.res' not found."});
    std::vector<std::string> quiet;
    Load("; nothing but a comment\n\n", &quiet);
    EXPECT_TRUE(quiet.empty());
    // A null name means that no script is wanted, which is not an error and logs nothing.
    EXPECT_TRUE(LogOf([] { hgeResourceManager rm(nullptr); }).empty());
}
