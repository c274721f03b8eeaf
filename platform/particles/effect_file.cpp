/*
 * Turns the text of an effect file into a flat list of emitter descriptions. The constructor of
 * Parser cuts the whole text into tokens, each with its line; Parse then walks them with one
 * cursor, pos_, going down from Block to Emitter to Setting to the readers of single values. A
 * reader that fails goes through Fail, which records a message in error and returns false, and
 * that false travels up and ends the parse. ParseEffectFile wraps this for callers and empties the
 * list again on failure.
 */
#include "particles/effect_file.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

namespace {

// Block calls itself once per nested folder, so this also bounds the recursion: 16 folders may be
// open at once and a 17th fails.
constexpr int kMaxDepth = 16;
constexpr size_t kMaxEmitters = 256;

// Quotes are already stripped from text, so a quoted word and the same word without quotes look
// alike to the parser.
struct Token {
    std::string text;
    int line = 0;
};

class Parser {
public:
    Parser(const char* data, size_t size) { Tokenize(std::string(data, size)); }

    bool Parse(std::vector<EmitterDesc>* out) {
        if (!Expect("magic_particles") || !Expect("1")) {
            return false;
        }
        std::vector<std::string> folders;
        while (pos_ < tokens_.size()) {
            if (!Block(&folders, out)) {
                return false;
            }
        }
        if (out->empty()) {
            return Fail("no emitter");
        }
        return true;
    }

    std::string error;

private:
    // A # starts a comment even straight after a word: rate 20#fast gives the tokens rate and 20.
    // Inside quotes it is plain text, as are spaces and braces.
    void Tokenize(const std::string& text) {
        int line = 1;
        for (size_t i = 0; i < text.size();) {
            const char c = text[i];
            if (c == '\n') {
                ++line;
                ++i;
            } else if (c == '#') {
                while (i < text.size() && text[i] != '\n') {
                    ++i;
                }
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
            } else if (c == '{' || c == '}') {
                tokens_.push_back({std::string(1, c), line});
                ++i;
            } else if (c == '"') {
                const size_t end = text.find_first_of("\"\n", i + 1);
                if (end == std::string::npos || text[end] != '"') {
                    tokens_.push_back({"\"", line});  // an unclosed quote fails where it is used
                    return;
                }
                tokens_.push_back({text.substr(i + 1, end - i - 1), line});
                i = end + 1;
            } else {
                // The first character is none of these, since the branches above took them, so at
                // least one character is consumed and the loop moves on.
                const size_t end = text.find_first_of(" \t\r\n{}#\"", i);
                const size_t stop = end == std::string::npos ? text.size() : end;
                tokens_.push_back({text.substr(i, stop - i), line});
                i = stop;
            }
        }
    }

    // Reports the line of the token at the cursor, so a caller that has already taken the bad word
    // steps pos_ back first. Past the end it reports the last token's line, or 1 when there are no
    // tokens.
    bool Fail(const std::string& message) {
        const int line =
            pos_ < tokens_.size() ? tokens_[pos_].line : (tokens_.empty() ? 1 : tokens_.back().line);
        error = "line " + std::to_string(line) + ": " + message;
        return false;
    }

    bool Next(std::string* word) {
        if (pos_ >= tokens_.size()) {
            return Fail("unexpected end of file");
        }
        *word = tokens_[pos_++].text;
        return true;
    }

    bool Expect(const std::string& word) {
        std::string got;
        if (!Next(&got)) {
            return false;
        }
        if (got != word) {
            --pos_;
            return Fail("expected " + word);
        }
        return true;
    }

    // Keywords pass as names; an empty quoted word, a brace and the mark left by an unclosed quote
    // do not.
    bool Name(std::string* name) {
        if (!Next(name)) {
            return false;
        }
        if (name->empty() || *name == "{" || *name == "}" || *name == "\"") {
            --pos_;
            return Fail("expected a name");
        }
        return true;
    }

    bool Number(float* value, float min, float max) {
        std::string word;
        if (!Next(&word)) {
            return false;
        }
        char* end = nullptr;
        const float v = std::strtof(word.c_str(), &end);
        // The whole word must be used up, so 12px fails. An empty word leaves end at its
        // terminator and needs its own test, and NaN would slip through both range comparisons
        // without isfinite.
        if (word.empty() || *end != '\0' || !std::isfinite(v) || v < min || v > max) {
            --pos_;
            return Fail("expected a number from " + std::to_string(min) + " to " + std::to_string(max));
        }
        *value = v;
        return true;
    }

    bool Flag(bool* value) {
        float v = 0.0f;
        if (!Number(&v, 0.0f, 1.0f)) {
            return false;
        }
        *value = v != 0.0f;
        return true;
    }

    bool Mode(int* value) {
        bool on = false;
        if (!Flag(&on)) {
            return false;
        }
        *value = on ? 1 : 0;
        return true;
    }

    bool Colour(uint32_t* value) {
        std::string word;
        if (!Next(&word)) {
            return false;
        }
        char* end = nullptr;
        const unsigned long v = std::strtoul(word.c_str(), &end, 16);
        if (word.size() != 6 || *end != '\0') {
            --pos_;
            return Fail("expected a colour RRGGBB");
        }
        *value = static_cast<uint32_t>(v);
        return true;
    }

    bool Pair(float* a, float* b, float min, float max) { return Number(a, min, max) && Number(b, min, max); }

    bool Image(EffectImage* image) {
        std::string kind;
        if (!Next(&kind)) {
            return false;
        }
        // Both are cleared because shape defaults to disc; after success exactly one of them is
        // set, which is how Magic_LoadEmitter tells the two kinds apart.
        image->file.clear();
        image->shape.clear();
        if (kind == "file") {
            if (!Name(&image->file)) {
                return false;
            }
            // front needs a non-empty string, which Name guarantees. Two dots are refused
            // anywhere, so a..b.png fails too.
            if (image->file.find("..") != std::string::npos || image->file.front() == '/') {
                --pos_;
                return Fail("image file outside the textures folder");
            }
        } else if (kind == "disc" || kind == "ring" || kind == "spark" || kind == "square") {
            image->shape = kind;
        } else {
            --pos_;
            return Fail("expected file, disc, ring, spark or square");
        }
        float size = 0.0f;
        if (!Number(&size, 1.0f, 256.0f)) {
            return false;
        }
        // The fraction is cut off: 16.9 becomes 16.
        image->size = static_cast<int>(size);
        return true;
    }

    bool Setting(const std::string& key, EmitterDesc* e) {
        using Reader = std::function<bool()>;
        // Each reader writes straight into e, so a repeated setting keeps its last value and a
        // missing one its default. The lower bound of 0.001 on duration and life keeps later
        // divisions by them away from zero.
        const std::map<std::string, Reader> readers = {
            {"image", [&] { return Image(&e->image); }},
            {"loop", [&] { return Flag(&e->loop); }},
            {"duration", [&] { return Number(&e->duration, 0.001f, 3600.0f); }},
            {"rate", [&] { return Number(&e->rate, 0.0f, 100000.0f); }},
            {"life", [&] { return Pair(&e->lifeMin, &e->lifeMax, 0.001f, 60.0f); }},
            {"speed", [&] { return Pair(&e->speedMin, &e->speedMax, -10000.0f, 10000.0f); }},
            {"direction", [&] { return Number(&e->direction, -360.0f, 360.0f); }},
            {"spread", [&] { return Number(&e->spread, 0.0f, 360.0f); }},
            {"size", [&] { return Pair(&e->sizeStart, &e->sizeEnd, 0.0f, 1024.0f); }},
            {"spin", [&] { return Pair(&e->spinMin, &e->spinMax, -3600.0f, 3600.0f); }},
            {"color", [&] { return Colour(&e->colorStart) && Colour(&e->colorEnd); }},
            {"alpha", [&] { return Pair(&e->alphaStart, &e->alphaEnd, 0.0f, 255.0f); }},
            {"additive", [&] { return Flag(&e->additive); }},
            {"position_mode", [&] { return Mode(&e->positionMode); }},
            {"direction_mode", [&] { return Mode(&e->directionMode); }},
            {"tail", [&] { return Flag(&e->tail); }},
        };
        const auto found = readers.find(key);
        if (found == readers.end()) {
            --pos_;
            return Fail("unknown setting " + key);
        }
        return found->second();
    }

    bool Emitter(const std::vector<std::string>& folders, std::vector<EmitterDesc>* out) {
        EmitterDesc e;
        for (const std::string& f : folders) {
            e.folder += (e.folder.empty() ? "" : "/") + f;
        }
        if (!Name(&e.name) || !Expect("{")) {
            return false;
        }
        // Next also ends this loop when the tokens run out; the test of error below tells that
        // from a closing brace, as error stays empty until the first failure.
        for (std::string key; Next(&key) && key != "}";) {
            if (!Setting(key, &e)) {
                return false;
            }
        }
        if (!error.empty()) {
            return false;
        }
        if (e.lifeMin > e.lifeMax) {
            return Fail("life minimum above its maximum in " + e.name);
        }
        if (out->size() >= kMaxEmitters) {
            return Fail("too many emitters");
        }
        out->push_back(e);
        return true;
    }

    // folders is one shared stack: a name is pushed before the contents are read and popped after,
    // so Emitter sees the path to itself, such as fire and smoke joined to fire/smoke.
    bool Block(std::vector<std::string>* folders, std::vector<EmitterDesc>* out) {
        std::string word;
        if (!Next(&word)) {
            return false;
        }
        if (word == "emitter") {
            return Emitter(*folders, out);
        }
        if (word != "folder") {
            --pos_;
            return Fail("expected folder or emitter");
        }
        std::string name;
        if (!Name(&name) || !Expect("{")) {
            return false;
        }
        if (folders->size() >= kMaxDepth) {
            return Fail("folders nested too deep");
        }
        folders->push_back(name);
        while (true) {
            // With no tokens left this test fails and Block is called, whose Next then reports the
            // unexpected end.
            if (pos_ < tokens_.size() && tokens_[pos_].text == "}") {
                ++pos_;
                break;
            }
            if (!Block(folders, out)) {
                return false;
            }
        }
        folders->pop_back();
        return true;
    }

    std::vector<Token> tokens_;
    size_t pos_ = 0;
};

}  // namespace

bool ParseEffectFile(const char* data, size_t size, std::vector<EmitterDesc>* out, std::string* error) {
    out->clear();
    if (data == nullptr) {
        *error = "no data";
        return false;
    }
    Parser parser(data, size);
    if (!parser.Parse(out)) {
        // Emitters read before the failure are already in the list.
        out->clear();
        *error = parser.error;
        return false;
    }
    return true;
}
