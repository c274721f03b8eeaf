/*
 * Checks by table how requested file names are brought to one form or refused, and how case is
 * folded for comparison. NormaliseFileName gives an optional, empty for a refused name.
 */
#include "vfs/file_name.h"

#include <gtest/gtest.h>

namespace {

TEST(FileName, NormalisesSeparatorsAndDots) {
    // Only a part that is exactly one dot is dropped; dots inside a name, or three dots, are
    // ordinary characters.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Data/main.res", "Data/main.res"},
        {"Data\\Scripts\\System\\Translate.xml", "Data/Scripts/System/Translate.xml"},
        {"Packs\\pack.dat", "Packs/pack.dat"},
        {"./Data//x.xml", "Data/x.xml"},
        {"Data/./a\\.\\b.png", "Data/a/b.png"},
        {"Data/name..with..dots.xml", "Data/name..with..dots.xml"},
        {"...", "..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(NormaliseFileName(c.in), std::optional<std::string>(c.out));
    }
}

TEST(FileName, RefusesNamesThatCouldLeaveTheFolder) {
    // Besides climbing and absolute names this covers drive letters, even behind a leading "./",
    // names that end without a file, and control characters.
    const char* refused[] = {
        "",
        "/etc/passwd",
        "\\etc\\passwd",
        "C:/Windows/win.ini",
        "c:x.txt",
        "./D:x",
        "../secret.txt",
        "Data/../../secret.txt",
        "Data\\..\\x",
        "..",
        ".",
        "./",
        "Data/",
        "Data\\",
        "Data/x\n.xml",
        "Data/\x01.xml",
    };
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        EXPECT_EQ(NormaliseFileName(name), std::nullopt);
    }
}

TEST(FileName, FoldsOnlyAsciiLetters) {
    EXPECT_EQ(FoldCase("DATA/Main.RES"), "data/main.res");
    // Bytes outside ASCII pass through unchanged, so UTF-8 sequences stay intact.
    EXPECT_EQ(FoldCase("\xD0\x9F\xD1\x80"), "\xD0\x9F\xD1\x80");
}

}  // namespace
