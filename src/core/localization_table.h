// The texts of the current location, keyed by the CRC-32 of their token.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class CLocalizationTable {
public:
    // Empties the table, then fills it from the file's "Element" entries (a later token
    // replaces an earlier one). Stays empty for a null path, without the file-system
    // module, for an unreadable file or a root other than "Localization".
    void Load(const char* path);
    // The token's text; the token itself when the table lacks it; empty for null.
    [[nodiscard]] std::wstring Localize(const char* token) const;

private:
    std::map<uint32_t, std::wstring> texts_;
};

// Built before start-up; refilled by the location data loader for every location.
extern CLocalizationTable g_localizationTable;
