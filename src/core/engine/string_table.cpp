#include "core/engine/string_table.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kStringTableTag[] = "[HGESTRINGTABLE]";
constexpr size_t kStringTableTagLength = sizeof(kStringTableTag) - 1;

// As the C library's isspace in the "C" locale, whatever locale the program runs in.
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

// Reads entries from a terminated text into the table until the end or a format fault.
class hgeStringTable::Reader {
public:
    Reader(hgeStringTable& table, const char* fileName, const char* text)
        : table_(table), fileName_(fileName), p_(text) {}

    void ReadAll() {
        for (;;) {
            SkipSpaces();
            if (*p_ == '\0') {
                return;
            }
            if (*p_ == ';') {
                SkipComment();
                continue;
            }
            NamedString entry;
            entry.name = ReadName();
            if (*p_ == '\0' || !Expect('=') || !Expect('"')) {
                return;
            }
            entry.value = ReadValue(entry.name);
            table_.strings_.push_back(std::move(entry));
            if (*p_ == '"') {
                ++p_;
            }
        }
    }

private:
    void SkipSpaces() {
        while (IsSpace(*p_)) {
            ++p_;
        }
    }

    void SkipComment() {
        while (*p_ != '\0' && *p_ != '\n') {
            ++p_;
        }
        if (*p_ == '\n') {
            ++p_;
        }
    }

    std::string ReadName() {
        std::string name;
        for (; *p_ != '\0' && *p_ != '=' && !IsSpace(*p_); ++p_) {
            if (name.size() < kNameLimit) {
                name += *p_;
            }
        }
        return name;
    }

    // Skips white space and the expected character; logs the format fault when it is absent.
    bool Expect(char c) {
        SkipSpaces();
        if (*p_ != c) {
            table_.hge_->System_Log("String table %s has incorrect format.", fileName_);
            return false;
        }
        ++p_;
        return true;
    }

    // Up to the closing quote. A line break with the white space around it becomes one blank;
    // a backslash takes the next character as it is, "\n" giving a line feed.
    std::string ReadValue(const std::string& name) {
        std::string value;
        bool cut = false;
        const auto put = [&](char c) {
            if (value.size() < kValueLimit) {
                value += c;
            } else {
                cut = true;
            }
        };
        while (*p_ != '\0' && *p_ != '"') {
            if (*p_ == '\n' || *p_ == '\r') {
                while (!value.empty() && IsSpace(value.back())) {
                    value.pop_back();
                }
                SkipSpaces();
                put(' ');
            } else if (*p_ == '\\') {
                if (*++p_ == '\0') {
                    break;
                }
                put(*p_ == 'n' ? '\n' : *p_);
                ++p_;
            } else {
                put(*p_++);
            }
        }
        if (cut) {
            table_.hge_->System_Log("String table %s: the value of %s is cut to %zu characters.", fileName_,
                                    name.c_str(), kValueLimit);
        }
        return value;
    }

    hgeStringTable& table_;
    const char* fileName_;
    const char* p_;
};

hgeStringTable::hgeStringTable(const char* fileName) {
    uint32_t size = 0;
    void* data = hge_->Resource_Load(fileName, &size);
    if (data == nullptr) {
        return;
    }
    const std::string text(static_cast<const char*>(data), size);
    hge_->Resource_Free(data);
    if (text.size() < kStringTableTagLength || text.compare(0, kStringTableTagLength, kStringTableTag) != 0) {
        hge_->System_Log("String table %s has incorrect format.", fileName);
        return;
    }
    // The character after the tag (its line break) is skipped unread.
    Reader(*this, fileName, text.c_str() + std::min(text.size(), kStringTableTagLength + 1)).ReadAll();
}

const char* hgeStringTable::GetString(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    const auto found = std::find_if(strings_.rbegin(), strings_.rend(),
                                    [name](const NamedString& entry) { return entry.name == name; });
    return found != strings_.rend() ? found->value.c_str() : nullptr;
}
