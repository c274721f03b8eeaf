/*
 * Feeds small texts to hgeStringTable and checks both the values found and the messages logged. A
 * text is stored under s.txt before the table is built, because the constructor does the reading.
 * Construction happens inside LogOf, which returns the messages to compare, and GetString is asked
 * afterwards.
 */
#include <gtest/gtest.h>

#include "core/engine/string_table.h"
#include "resource_fixture.h"

// A format error ends the reading but keeps the entries before it, so "ok" is found and "later" is
// not. The header must match in case, a repeated name takes the last value, and line breaks with
// the blanks around them fold into one space. The end of the text closes an open value.
TEST_F(ResourceTest, StringTablesReadTheirEntries) {
    using Entries = std::vector<std::pair<const char*, const char*>>;
    // Names are cut to 63 characters without a message. Both strings are declared before the table
    // of cases because it keeps the pointer from keptName.c_str().
    const std::string longName(70, 'n');
    const std::string keptName(63, 'n');
    const struct {
        std::string file;
        Entries entries;
        std::vector<std::string> log;
    } cases[] = {
        {"[HGESTRINGTABLE]\nhello = \"world\"\n; a comment\nbye=\"see you\"",
         {{"hello", "world"}, {"bye", "see you"}},
         {}},
        {"[HGESTRINGTABLE]\nlines = \"first   \n     second\r\n\tthird\"",
         {{"lines", "first second third"}},
         {}},
        {"[HGESTRINGTABLE]\nesc = \"a\\nb \\\"q\\\" \\\\\"", {{"esc", "a\nb \"q\" \\"}}, {}},
        {"[HGESTRINGTABLE]\nend = \"open\\", {{"end", "open"}}, {}},
        {"[HGESTRINGTABLE]\nx = \"1\"\nx = \"2\"", {{"x", "2"}}, {}},
        {"[HGESTRINGTABLE]\n" + longName + " = \"v\"", {{keptName.c_str(), "v"}}, {}},
        {"[HGESTRINGTABLE]\nok = \"kept\"\nbroken \"no equals\"\nlater = \"lost\"",
         {{"ok", "kept"}, {"later", nullptr}},
         {"String table s.txt has incorrect format."}},
        {"[HGESTRINGTABLE]\nnoquote = value",
         {{"noquote", nullptr}},
         {"String table s.txt has incorrect format."}},
        {"[HGESTRINGTABLE]\nname", {{"name", nullptr}}, {}},
        {"[HGESTRINGTABLE]\n; only a comment", {}, {}},
        {"[HGESTRINGTABLE]", {}, {}},
        {"[HGESTRING", {}, {"String table s.txt has incorrect format."}},
        {"[hgestringtable]\na = \"b\"", {{"a", nullptr}}, {"String table s.txt has incorrect format."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Files()["s.txt"] = c.file;
        // Declared outside the lambda so that the table outlives LogOf and can be queried below.
        std::unique_ptr<hgeStringTable> table;
        EXPECT_EQ(LogOf([&] { table = std::make_unique<hgeStringTable>("s.txt"); }), c.log);
        for (const auto& [name, value] : c.entries) {
            // A null value in a row means that the name must not be found.
            if (value == nullptr) {
                EXPECT_EQ(table->GetString(name), nullptr) << name;
            } else {
                EXPECT_STREQ(table->GetString(name), value) << name;
            }
        }
    }
}

// The rest of an overlong value is skipped up to its closing quote, so "next" is still read. The
// message spells out 8191 while the value check uses kValueLimit, so a change of the limit has to
// be made in the message too.
TEST_F(ResourceTest, StringTablesCutOverlongValuesAndIgnoreMissingFiles) {
    Files()["s.txt"] = "[HGESTRINGTABLE]\nbig = \"" + std::string(9000, 'v') + "\"\nnext = \"ok\"";
    std::unique_ptr<hgeStringTable> table;
    const auto log = LogOf([&] { table = std::make_unique<hgeStringTable>("s.txt"); });
    EXPECT_EQ(log,
              std::vector<std::string>{"String table s.txt: the value of big is cut to 8191 characters."});
    EXPECT_EQ(std::string(table->GetString("big")), std::string(hgeStringTable::kValueLimit, 'v'));
    EXPECT_STREQ(table->GetString("next"), "ok");
    EXPECT_TRUE(LogOf([] { hgeStringTable missing("none.txt"); }).empty());
    EXPECT_EQ(table->GetString(nullptr), nullptr);
}
