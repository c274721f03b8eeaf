// The program-wide texts by key (the window title among them), loaded once at start-up.
#pragma once

#include <map>
#include <string>

class CTranslator {
public:
    // Adds every "Word" of the file that has both a "title" and a "value"; a later word
    // replaces an earlier one of the same title. Nothing is cleared first. False for a
    // null path, an unreadable file or a root other than "Translates".
    bool Load(const char* path);
    // The value as wide text; empty for an unknown key.
    [[nodiscard]] std::wstring Translate(const char* key) const;

private:
    std::map<std::string, std::string> words_;  // UTF-8 values
};

// Built before start-up; filled once by LoadTranslations.
extern CTranslator g_translator;

// Loads "Data/Scripts/System/Translate.xml" into g_translator.
void LoadTranslations();
