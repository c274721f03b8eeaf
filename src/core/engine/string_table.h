// Named texts from a "[HGESTRINGTABLE]" file: one name = "value" per entry, ";" comments.
#pragma once

#include <string>
#include <vector>

#include "core/engine/engine_ref.h"

class hgeStringTable {
public:
    // A file that cannot be loaded gives an empty table without a word; a malformed one logs
    // and keeps the entries read before the fault.
    explicit hgeStringTable(const char* fileName);

    // The value of the most recently read entry of that name; null when there is none.
    [[nodiscard]] const char* GetString(const char* name) const;

    static constexpr size_t kNameLimit = 63;
    static constexpr size_t kValueLimit = 8191;

private:
    struct NamedString {
        std::string name;
        std::string value;
    };
    class Reader;

    EngineRef hge_;
    // In file order; lookups run from the back.
    std::vector<NamedString> strings_;
};
