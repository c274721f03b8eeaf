/*
 * Checks two XML text tables, the translator keyed by title and the localization table keyed by
 * token, on documents held in memory. A MemoryFileSystem makes itself the global file system, so
 * it has to exist before a load, and the path asked for must match its map key exactly. The tables
 * differ on a miss: the translator gives an empty text, the localization table gives the token
 * itself back.
 */
#include <gtest/gtest.h>

#include "core/localization_table.h"
#include "core/text.h"
#include "memory_file_system.h"
#include "services/translator.h"

namespace {

constexpr const char* kTranslations = R"(<?xml version="1.0" encoding="UTF-8"?>
<Translates>
    <Word><title>GameTitle</title><value>Kelmora</value></Word>
    <Word><title>Greeting</title><value>Hello</value></Word>
    <Word><title>Greeting</title><value>Привет</value></Word>
    <Word><title>NoValue</title></Word>
    <Word><title>EmptyValue</title><value></value></Word>
</Translates>)";

TEST(Translator, LoadsWordsAndTheLaterOfTwoTitlesWins) {
    MemoryFileSystem files;
    files.files["Data/Scripts/System/Translate.xml"] = kTranslations;
    CTranslator translator;
    ASSERT_TRUE(translator.Load("Data/Scripts/System/Translate.xml"));
    // "gametitle" expects an empty text because titles compare with case. A missing title, a title
    // without a value and one with an empty value give the same result.
    const struct {
        const char* key;
        const wchar_t* text;
    } cases[] = {{"GameTitle", L"Kelmora"}, {"Greeting", L"Привет"}, {"NoValue", L""},
                 {"EmptyValue", L""},       {"gametitle", L""},      {"Missing", L""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(translator.Translate(c.key), c.text);
    }
}

TEST(Translator, RefusesWhatItCannotRead) {
    MemoryFileSystem files;
    // The Word inside is well formed, so the refusal must come from the root, which is Words and
    // not Translates.
    files.files["other.xml"] = "<Words><Word><title>A</title><value>B</value></Word></Words>";
    CTranslator translator;
    EXPECT_FALSE(translator.Load(nullptr));
    EXPECT_FALSE(translator.Load("missing.xml"));
    EXPECT_FALSE(translator.Load("other.xml"));
    EXPECT_EQ(translator.Translate("A"), L"");
}

TEST(Translator, TheGlobalTableGivesTheWindowTitle) {
    MemoryFileSystem files;
    files.files["Data/Scripts/System/Translate.xml"] = kTranslations;
    // No path is passed, so the document has to lie under the path that this call reads by itself.
    LoadTranslations();
    EXPECT_EQ(g_translator.Translate("GameTitle"), L"Kelmora");
}

constexpr const char* kLocalisation = R"(<Localization>
    <Element><Token>hint_door</Token><Text>Открой дверь</Text></Element>
    <Element><Token>title</Token><Text>First</Text></Element>
    <Element><Token>title</Token><Text>Second</Text></Element>
    <Element><Token>blank</Token><Text/></Element>
    <Element><Token>no_text</Token></Element>
    <Element><Text>no token</Text></Element>
</Localization>)";

TEST(LocalizationTable, LooksTextsUpByTheirToken) {
    MemoryFileSystem files;
    files.files["data/Maps/Harbour/Localization.xml"] = kLocalisation;
    CLocalizationTable table;
    table.Load("data/Maps/Harbour/Localization.xml");
    // "blank" has an empty Text and gives "", while "no_text" has no Text at all and comes back as
    // its token, like an unknown one. The row "" also shows that the element without a Token is
    // not stored under an empty token, or "no token" would come back.
    const struct {
        const char* token;
        const wchar_t* text;
    } cases[] = {{"hint_door", L"Открой дверь"}, {"title", L"Second"},    {"blank", L""},
                 {"no_text", L"no_text"},        {"unknown", L"unknown"}, {"", L""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(table.Localize(c.token), c.text);
    }
    EXPECT_EQ(table.Localize(nullptr), L"");
}

TEST(LocalizationTable, EveryLoadStartsEmpty) {
    MemoryFileSystem files;
    files.files["good.xml"] = kLocalisation;
    files.files["wrong_root.xml"] =
        "<Localisation><Element><Token>title</Token><Text>X</Text></Element></Localisation>";
    const char* const emptyingPaths[] = {"wrong_root.xml", "missing.xml", nullptr};
    for (const char* path : emptyingPaths) {
        SCOPED_TRACE(path != nullptr ? path : "null");
        CLocalizationTable table;
        table.Load("good.xml");
        // Proves that the table held an entry, so getting the token back after the second load
        // means the old texts were dropped.
        ASSERT_EQ(table.Localize("title"), L"Second");
        table.Load(path);
        EXPECT_EQ(table.Localize("title"), L"title");
    }
}

TEST(LocalizationTable, StaysEmptyWithoutTheModule) {
    // The table outlives the inner scope, whose end destroys the file system and sets g_vfs to
    // null. The second load then has nothing to read from and must still clear what the first one
    // stored.
    CLocalizationTable table;
    {
        MemoryFileSystem files;
        files.files["good.xml"] = kLocalisation;
        table.Load("good.xml");
    }
    table.Load("good.xml");
    EXPECT_EQ(table.Localize("hint_door"), L"hint_door");
}

}  // namespace
