/*
 * Checks how XML documents are found, parsed, bound to a record, printed and saved. A load tries
 * the file on disk and then the module's copy, which the tests supply through an in-memory file
 * system under the same path. The numbers in the documents tell which copy was read, and an
 * untouched record shows that none was. Further tests cover the log lines, the replacement of a
 * saved file, and texts that end inside a character.
 */
#include "data/binding/document_loader.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "core/globals.h"
#include "core/memory_file_system.h"
#include "stderr_capture.h"

namespace {

struct TSample {
    // No document below holds -1, so finding it afterwards means the value was never read.
    int value = -1;
    std::string name;
};

// A document without <value> fails to bind, one without <name> does not; the logging tests depend
// on this difference.
constexpr auto XmlMembers(const TSample*) {
    return XmlMemberList{XmlRequired("value", &TSample::value), XmlOptional("name", &TSample::name)};
}

// Gives each test a folder of its own and a set of in-memory files, so one path can exist on disk,
// in the module, in both or in neither.
class DocumentLoader : public testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("kelmora_loader_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The test's name is part of the folder name, which keeps tests that run side by side from
        // sharing files.
        std::filesystem::create_directories(folder_);
        path_ = (folder_ / "sample.xml").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    // Binary mode keeps "\r\n" as written. The temporary stream closes at the end of the
    // statement, so the text is on disk before a load follows.
    void WriteDisk(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }

    MemoryFileSystem vfs_;
    std::filesystem::path folder_;
    std::string path_;
};

TEST_F(DocumentLoader, PrefersTheDiskAndFallsBackToTheModule) {
    // Where both copies exist, the disk holds 1 and the module 2. An unclosed <S> on disk sends
    // the load to the module's copy; with no such copy the load fails and the record keeps -1.
    const struct {
        const char* disk;  // null: no file on disk
        const char* pack;  // null: no copy in the module
        bool loaded;
        int value;
    } cases[] = {
        {"<S><value>1</value></S>", "<S><value>2</value></S>", true, 1},
        {nullptr, "<S><value>2</value></S>", true, 2},
        {"<S><value>1</value>", "<S><value>2</value></S>", true, 2},
        {"<S><value>1</value>", nullptr, false, -1},
        {nullptr, nullptr, false, -1},
        {"\r\n<S>\r\n<value>\r\n3\r\n</value></S>\r\n", nullptr, true, 3},
        // the module's copy is parsed as far as TinyXML got
        {nullptr, "<S><value>4</value></S><broken", true, 4},
        {nullptr, "<<<", false, -1},
        {nullptr, "", false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.disk ? c.disk : "-") + " | " + (c.pack ? c.pack : "-"));
        // The cases share one path, so what the previous one left on disk and in the module must
        // go first.
        std::filesystem::remove(path_);
        if (c.disk) {
            WriteDisk(c.disk);
        }
        vfs_.files.clear();
        if (c.pack) {
            vfs_.files[path_] = c.pack;
        }
        TSample sample;
        EXPECT_EQ(LoadXmlWithPackFallback(path_.c_str(), "S", &sample), c.loaded);
        EXPECT_EQ(sample.value, c.value);
    }
}

TEST_F(DocumentLoader, ModuleOnlyIgnoresTheDisk) {
    WriteDisk("<S><value>1</value></S>");
    vfs_.files[path_] = "<S><value>2</value></S>";
    TSample sample;
    // The disk copy is well formed and would win by default, so reading 2 proves it was not
    // consulted.
    EXPECT_TRUE(LoadXmlWithPackFallback(path_.c_str(), "S", &sample, XmlSource::kVfsOnly));
    EXPECT_EQ(sample.value, 2);
}

TEST_F(DocumentLoader, ComparesTheRootNameExactly) {
    // Case and length of the root name count; attributes, a declaration and comments before the
    // root do not. A null name accepts any root, but there must be one.
    const struct {
        const char* root;
        const char* xml;
        bool loaded;
    } cases[] = {
        {"Scene", "<Scene version='2'><value>1</value></Scene>", true},
        {"Scene", "<scene><value>1</value></scene>", false},
        {"Scene", "<Scenes><value>1</value></Scenes>", false},
        {"Scene", "<?xml version='1.0'?><!-- c --><Scene><value>1</value></Scene>", true},
        {nullptr, "<anything><value>1</value></anything>", true},
        {nullptr, "<?xml version='1.0'?><!-- only a comment -->", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        vfs_.files[path_] = c.xml;
        TSample sample;
        EXPECT_EQ(LoadXmlWithPackFallback(path_.c_str(), c.root, &sample, XmlSource::kVfsOnly), c.loaded);
        EXPECT_EQ(sample.value, c.loaded ? 1 : -1);
    }
}

TEST_F(DocumentLoader, BindingFailureStillLoadsAndIsLogged) {
    // <name> stands where the required "value" belongs, so binding stops at once. The load still
    // returns true, because the document parsed and its root matched: the return value does not
    // promise a filled record.
    WriteDisk("<S>\n<name>x</name>\n</S>");
    TSample sample;
    sample.name = "kept";
    StderrCapture stderrCapture;
    EXPECT_TRUE(LoadXmlWithPackFallback(path_.c_str(), "S", &sample));
    const std::string log = stderrCapture.Take();
    EXPECT_EQ(sample.name, "kept");
    // The log must give the path, the element met, the member wanted and the line.
    EXPECT_NE(log.find(path_), std::string::npos) << log;
    EXPECT_NE(log.find("<name>"), std::string::npos) << log;
    EXPECT_NE(log.find("\"value\""), std::string::npos) << log;
    EXPECT_NE(log.find("line 2"), std::string::npos) << log;
}

TEST_F(DocumentLoader, AnElementOutOfOrderIsLoggedWithItsPlace) {
    // After <value> the optional "name" is offered <size>, does not match and is skipped. With no
    // required member left the read succeeds, although <name> never reached the record.
    WriteDisk("<S>\n<value>1</value>\n<size>2</size>\n<name>x</name>\n</S>");
    TSample sample;
    StderrCapture stderrCapture;
    EXPECT_TRUE(LoadXmlWithPackFallback(path_.c_str(), "S", &sample));
    const std::string log = stderrCapture.Take();
    EXPECT_EQ(sample.value, 1);
    EXPECT_EQ(sample.name, "") << "name was met after an element of no member";
    EXPECT_NE(log.find(path_ + ", line 3: <size> in <S> is not read"), std::string::npos) << log;
}

TEST_F(DocumentLoader, RefusesHostileNesting) {
    // TinyXML descends by recursion, so 200000 open tags would cost as many nested calls; both
    // ways of loading must give up with false instead of exhausting the stack.
    std::string deep;
    for (int i = 0; i < 200000; ++i) {
        deep += "<a>";
    }
    vfs_.files[path_] = deep;
    TSample sample;
    EXPECT_FALSE(LoadXmlWithPackFallback(path_.c_str(), "a", &sample, XmlSource::kVfsOnly));
    EXPECT_FALSE(LoadXmlText(deep.c_str(), "a", &sample));
}

TEST_F(DocumentLoader, SavingReplacesTheFileWholeOrNotAtAll) {
    // Saving writes the new text under this name first and then puts it in the file's place.
    const std::string temporary = path_ + ".tmp";
    TSample sample;
    sample.value = 7;
    ASSERT_TRUE(SaveXmlFile(path_.c_str(), "S", sample));
    EXPECT_FALSE(std::filesystem::exists(temporary));
    TSample read;
    ASSERT_TRUE(LoadXmlWithPackFallback(path_.c_str(), "S", &read));
    EXPECT_EQ(read.value, 7);

    // The new text cannot be written beside the file: the saved one stays as it was.
    std::filesystem::create_directory(temporary);
    // The value changes to 8 so that reading 7 below proves the old file survived.
    sample.value = 8;
    StderrCapture unwritten;
    EXPECT_FALSE(SaveXmlFile(path_.c_str(), "S", sample));
    EXPECT_NE(unwritten.Take().find(temporary), std::string::npos);
    ASSERT_TRUE(LoadXmlWithPackFallback(path_.c_str(), "S", &read));
    EXPECT_EQ(read.value, 7);

    // A folder in the file's place cannot be replaced; nothing is left beside it.
    std::filesystem::remove(temporary);
    // Here the temporary file can be written but cannot take the place of a folder, so the failure
    // comes one step later, with another message and a file to clean up.
    const std::string folder = (folder_ / "folder").string();
    std::filesystem::create_directory(folder);
    StderrCapture unreplaced;
    EXPECT_FALSE(SaveXmlFile(folder.c_str(), "S", sample));
    EXPECT_NE(unreplaced.Take().find("cannot be replaced"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder + ".tmp"));
}

TEST_F(DocumentLoader, NullArgumentsDoNothing) {
    TSample sample;
    EXPECT_FALSE(LoadXmlWithPackFallback<TSample>(nullptr, "S", &sample));
    // The type is spelled out because a null target gives the compiler nothing to deduce it from.
    EXPECT_FALSE(LoadXmlWithPackFallback<TSample>(path_.c_str(), "S", nullptr));
    EXPECT_FALSE(LoadXmlText<TSample>(nullptr, "S", &sample));
    EXPECT_FALSE(WriteXmlText("S", sample, nullptr));
    EXPECT_FALSE(DocumentToString(TiXmlDocument(), nullptr));
    for (const XmlSource source : {XmlSource::kDiskFirst, XmlSource::kVfsOnly}) {
        TiXmlDocument document;
        EXPECT_FALSE(LoadXmlDocument(&document, nullptr, source));
    }
}

TEST(DocumentText, PrintsWithDeclarationAndFourBlankIndent) {
    TSample sample;
    sample.value = 5;
    sample.name = "a b";
    // The text is borrowed from the printer: the caller does not free it, and the next print
    // replaces it.
    const char* text = nullptr;
    ASSERT_TRUE(WriteXmlText("Serialize", sample, &text));
    EXPECT_STREQ(
        text,
        "<?xml version=\"1.0\" ?>\n<Serialize>\n    <value>5</value>\n    <name>a b</name>\n</Serialize>\n");
    TSample back;
    EXPECT_TRUE(LoadXmlText(std::string(text).c_str(), "Serialize", &back));
    EXPECT_EQ(back.value, 5);
    EXPECT_EQ(back.name, "a b");
}

TEST(DocumentText, EachPrintReplacesThePreviousText) {
    const char* first = nullptr;
    const char* second = nullptr;
    ASSERT_TRUE(WriteXmlText("A", TSample{}, &first));
    // Copied before the second print, after which the first pointer must no longer be read.
    const std::string copy = first;
    ASSERT_TRUE(WriteXmlText("B", TSample{}, &second));
    EXPECT_NE(copy.find("<A>"), std::string::npos);
    EXPECT_NE(std::string(second).find("<B>"), std::string::npos);
    // The second text must not contain the first, which it would if prints were appended to one
    // another.
    EXPECT_EQ(std::string(second).find("<A>"), std::string::npos);
}

// A text whose terminator is the last byte before a page that cannot be read: a parser that
// reads past the terminator stops the test program.
class TextBeforeGuardPage {
public:
    explicit TextBeforeGuardPage(const std::string& text) {
        // Maps two pages and makes the second unreadable. The text with its terminator must fit
        // into one page, as nothing checks its length.
        const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
        size_ = 2 * page;
        base_ = static_cast<char*>(::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        ::mprotect(base_ + page, page, PROT_NONE);
        // With pages of 4096 bytes, a text of 10 starts at offset 4085 and its terminator is at
        // 4095, the last readable byte.
        text_ = base_ + page - text.size() - 1;
        std::memcpy(text_, text.c_str(), text.size() + 1);
    }
    ~TextBeforeGuardPage() { ::munmap(base_, size_); }
    // A copy would unmap the same pages a second time.
    TextBeforeGuardPage(const TextBeforeGuardPage&) = delete;
    TextBeforeGuardPage& operator=(const TextBeforeGuardPage&) = delete;

    [[nodiscard]] const char* Text() const { return text_; }

private:
    char* base_ = nullptr;
    char* text_ = nullptr;
    size_t size_ = 0;
};

// A file that cannot be opened gives an empty string; the size check in the test below turns that
// into a clear failure.
std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

TEST(DocumentText, TextEndingInsideACharacterIsNotReadPastItsEnd) {
    const std::string found = FileBytes(KELMORA_FUZZ_FINDS "/xml-overread-game-params.bin");
    ASSERT_EQ(found.size(), 145u);
    // The last byte announces a longer character than the text holds: C3 begins two bytes, E5
    // three and F0 four. The cut falls in element text, in an attribute value and directly under
    // the root, and a parser trusting the announced length would step over the terminator.
    const std::string cases[] = {
        found,
        "<?xml version=\"1.0\"?><S><value>1\xC3",
        "<?xml version=\"1.0\"?><S><value>1\xE5",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><S><value>1\xF0\x9F",
        "<?xml version=\"1.0\"?><S name=\"\xE5",
        "<?xml version=\"1.0\"?><S>\xE5",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        const TextBeforeGuardPage guarded(text);
        TSample sample;
        EXPECT_FALSE(LoadXmlText(guarded.Text(), "S", &sample));
        EXPECT_EQ(sample.value, -1);
    }
}

TEST(DocumentText, MultiByteTextStillReadsWhole) {
    // The counterpart to the cut texts: complete characters of two, three and four bytes must not
    // be shortened by the end check.
    const TextBeforeGuardPage guarded(
        "<?xml version=\"1.0\"?><S><value>3</value><name>Sch\xC3\xB6n \xE5\xA4\xA7 \xF0\x9F\x8E\xB2</name></S>");
    TSample sample;
    ASSERT_TRUE(LoadXmlText(guarded.Text(), "S", &sample));
    EXPECT_EQ(sample.value, 3);
    EXPECT_EQ(sample.name, "Sch\xC3\xB6n \xE5\xA4\xA7 \xF0\x9F\x8E\xB2");
}

TEST(DocumentText, BrokenTextDoesNotLoad) {
    TSample sample;
    // Text in memory has no second copy to fall back on, so an unclosed root is a failure and the
    // record stays untouched.
    EXPECT_FALSE(LoadXmlText("<S><value>1</value>", "S", &sample));
    EXPECT_EQ(sample.value, -1);
}

}  // namespace
