/*
 * Runs PackFileSystem on temporary game folders that hold loose files, a zip at Packs/pack.dat, or
 * both. Init opens the pack, ReadFile looks there first and then on disk, and FreeFile takes the
 * buffer back. The tests cover that order, name matching, refused names, damaged packs, buffer
 * lifetime and two threads reading at once. Read wraps one full read and release, so most tests
 * also check the buffer rules.
 */
#include "vfs/pack_file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "largest_allocation.h"
#include "zip/zip_writer.h"
#include "stderr_capture.h"

namespace fs = std::filesystem;

namespace {

// A game folder of its own per test, with files on disk and optionally a pack.
class PackFileSystemTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name keep runs in parallel out of each other's folders.
        base_ = fs::temp_directory_path() / ("kelmora_vfs_" + std::to_string(getpid()) + "_" + test->name());
        fs::remove_all(base_);
        // The game folder sits one level below the base, so a test can put files outside it that
        // TearDown still removes.
        game_ = base_ / "game";
        fs::create_directories(game_);
    }
    void TearDown() override { fs::remove_all(base_); }

    static void Write(const fs::path& path, const std::string& content) {
        fs::create_directories(path.parent_path());
        // Binary mode keeps the bytes as given, with no newline translation.
        std::ofstream(path, std::ios::binary) << content;
    }
    void WriteDisk(const std::string& name, const std::string& content) const {
        Write(game_ / name, content);
    }
    // Writes the entries under exactly the names given, even ones the file system should reject,
    // and replaces an earlier pack. A failed ASSERT here ends this helper only; the calling test
    // is marked failed but goes on.
    void WritePack(const std::vector<std::pair<std::string, std::string>>& entries) const {
        ZipWriter zip;
        for (const auto& [name, content] : entries) {
            ASSERT_TRUE(zip.Add(name, content));
        }
        fs::create_directories(game_ / "Packs");
        ASSERT_TRUE(zip.WriteFile((game_ / "Packs" / "pack.dat").string()));
    }
    // Reads a file, copies it out and frees it, checking the rules on the way: a failed read sets
    // the size to 0, and a successful free sets the caller's pointer to null.
    static std::optional<std::string> Read(IVirtualFileSystem& vfs, const char* name) {
        uint32_t size = 0;
        char* buffer = vfs.ReadFile(name, &size);
        if (!buffer) {
            EXPECT_EQ(size, 0u);
            return std::nullopt;
        }
        // A null byte follows the content and is not counted in the size.
        EXPECT_EQ(buffer[size], '\0');
        std::string text(buffer, size);
        vfs.FreeFile(&buffer);
        EXPECT_EQ(buffer, nullptr);
        return text;
    }

    fs::path base_;
    fs::path game_;
};

TEST_F(PackFileSystemTest, PackComesBeforeTheDisk) {
    WriteDisk("Data/both.xml", "disk");
    WriteDisk("Data/disk_only.xml", "disk only");
    // One name is in both places, one only in the pack and one only on disk, so each answer shows
    // where it came from.
    WritePack({{"Data/both.xml", "pack"}, {"Data/pack_only.xml", "pack only"}});
    PackFileSystem vfs(game_);
    vfs.Init();
    EXPECT_TRUE(vfs.IsPackActive());
    EXPECT_EQ(Read(vfs, "Data/both.xml"), "pack");
    EXPECT_EQ(Read(vfs, "Data/pack_only.xml"), "pack only");
    EXPECT_EQ(Read(vfs, "Data/disk_only.xml"), "disk only");
    EXPECT_EQ(Read(vfs, "Data/neither.xml"), std::nullopt);
}

TEST_F(PackFileSystemTest, DisabledServesTheDiskOnly) {
    WriteDisk("Data/both.xml", "disk");
    WritePack({{"Data/both.xml", "pack"}, {"Data/pack_only.xml", "pack only"}});
    PackFileSystem vfs(game_);
    vfs.Init();
    // Takes effect after Init, without opening anything again.
    vfs.SetEnabled(false);
    EXPECT_FALSE(vfs.IsPackActive());
    EXPECT_EQ(Read(vfs, "Data/both.xml"), "disk");
    EXPECT_EQ(Read(vfs, "Data/pack_only.xml"), std::nullopt);
    // The pack is back at once, with no second Init.
    vfs.SetEnabled(true);
    EXPECT_EQ(Read(vfs, "Data/both.xml"), "pack");
}

TEST_F(PackFileSystemTest, NamesMatchRegardlessOfCaseAndSeparator) {
    WriteDisk("Data/Scripts/Sounds/SettingsSounds.xml", "sounds");
    WritePack({{"Data/Scripts/Animations/Animations.xml", "animations"}});
    PackFileSystem vfs(game_);
    vfs.Init();
    // Names are tried against both the disk and the pack. The disk rows need a search that ignores
    // case, because the host's file system may be case-sensitive.
    const struct {
        const char* name;
        const char* content;
    } cases[] = {
        {"Data/Scripts/Sounds/SettingsSounds.xml", "sounds"},
        {"data/scripts/sounds/settingssounds.XML", "sounds"},
        {"DATA\\Scripts\\Sounds\\SettingsSounds.xml", "sounds"},
        {"data/Scripts/Animations/Animations.xml", "animations"},
        {"Data\\SCRIPTS\\animations\\ANIMATIONS.xml", "animations"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(vfs, c.name), c.content);
    }
}

TEST_F(PackFileSystemTest, NamesThatLeaveTheFolderAreRefused) {
    Write(base_ / "secret.txt", "secret");
    WriteDisk("Data/x.xml", "x");
    // A link inside the game folder that leads out of it: the name asked for has no dots, so
    // checking the text of the name is not enough to refuse it.
    fs::create_directory_symlink(base_, game_ / "Data" / "outside");
    const std::string absolute = (base_ / "secret.txt").string();
    PackFileSystem vfs(game_);
    vfs.Init();
    // The last three are a folder, an empty name and a null pointer; they must give no buffer
    // either.
    const char* refused[] = {"../secret.txt",
                             "Data/../../secret.txt",
                             "Data\\..\\..\\secret.txt",
                             absolute.c_str(),
                             "Data/outside/secret.txt",
                             "Data",
                             "",
                             nullptr};
    for (const char* name : refused) {
        SCOPED_TRACE(name ? name : "(null)");
        StderrCapture stderrCapture;
        EXPECT_EQ(Read(vfs, name), std::nullopt);
        // Discards what was logged; only the refusal matters here.
        stderrCapture.Take();
    }
    // Ordinary names still work after the refusals.
    EXPECT_EQ(Read(vfs, "Data/x.xml"), "x");
}

TEST_F(PackFileSystemTest, PackEntriesNamedWithDotDotAreNotServed) {
    Write(base_ / "evil.txt", "outside");
    // The second name would come to evil.txt if its dots were resolved, which is why evil.txt is
    // asked for below.
    WritePack({{"../evil.txt", "escaped"}, {"Data/../evil.txt", "escaped"}, {"Data/good.xml", "good"}});
    PackFileSystem vfs(game_);
    StderrCapture stderrCapture;
    // Entries are judged while the pack is opened, so the log line appears before any read.
    vfs.Init();
    const std::string log = stderrCapture.Take();
    EXPECT_NE(log.find("ignored the pack entry"), std::string::npos) << log;
    EXPECT_TRUE(vfs.IsPackActive());
    EXPECT_EQ(Read(vfs, "evil.txt"), std::nullopt);
    EXPECT_EQ(Read(vfs, "Data/evil.txt"), std::nullopt);
    EXPECT_EQ(Read(vfs, "Data/good.xml"), "good");
}

// One hostile entry must not cost the pack its honest ones.
TEST_F(PackFileSystemTest, HostileEntriesAreSkippedAndTheRestServed) {
    // The doubled slash is accepted in a requested name, where it is merged, but not in a pack
    // entry.
    const char* hostile[] = {"/etc/evil.txt", "C:/evil.txt", "Data\\..\\evil.txt", "Data//evil.txt"};
    for (const char* name : hostile) {
        SCOPED_TRACE(name);
        WritePack({{"Data/good.xml", "good"}, {"Data/Sub/deep.xml", "deep"}, {name, "evil"}});
        PackFileSystem vfs(game_);
        StderrCapture stderrCapture;
        vfs.Init();
        const std::string log = stderrCapture.Take();
        EXPECT_NE(log.find("ignored the pack entry"), std::string::npos) << log;
        EXPECT_TRUE(vfs.IsPackActive());
        EXPECT_EQ(Read(vfs, "Data/good.xml"), "good");
        EXPECT_EQ(Read(vfs, "data/sub/DEEP.xml"), "deep");
        // No such files exist on disk, so a hit could only have come from the rejected entry.
        EXPECT_EQ(Read(vfs, "etc/evil.txt"), std::nullopt);
        EXPECT_EQ(Read(vfs, "Data/evil.txt"), std::nullopt);
    }
}

TEST_F(PackFileSystemTest, DamagedPackFailsClearlyAndTheDiskIsUsed) {
    ZipWriter zip;
    zip.Add("Data/a.xml", std::string(300, 'p'));
    const std::string archive = zip.Finish();
    std::string flipped = archive;
    // The end record is 22 bytes without a comment, so 10 from the end is its offset 12, the first
    // byte of the directory size. The XOR with a non-zero value is sure to change it.
    flipped[flipped.size() - 10] ^= 0x5A;  // the directory size in the end record
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not a zip", "this is no archive at all"},
        {"cut in half", archive.substr(0, archive.size() / 2)},
        {"end record cut", archive.substr(0, archive.size() - 4)},
        {"directory size damaged", flipped},
    };
    WriteDisk("Data/a.xml", "disk");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(game_ / "Packs" / "pack.dat", c.bytes);
        // A new instance for each case, so nothing carries over from the previous pack.
        PackFileSystem vfs(game_);
        StderrCapture stderrCapture;
        vfs.Init();
        const std::string log = stderrCapture.Take();
        EXPECT_FALSE(vfs.IsPackActive());
        EXPECT_NE(log.find("pack"), std::string::npos) << log;
        EXPECT_EQ(Read(vfs, "Data/a.xml"), "disk");
    }
}

// A pack whose directory claims more than the file holds (here a stored link of 4 GB) loses
// that entry with a log line, and nothing is allocated for what it claims; the pack stays open.
TEST_F(PackFileSystemTest, AnEntryClaimingMoreThanThePackHoldsIsIgnoredUnallocated) {
    fs::create_directories(game_ / "Packs");
    fs::copy_file(KELMORA_FUZZ_FINDS "/pack-reader-oom.bin", game_ / "Packs" / "pack.dat");
    PackFileSystem vfs(game_);
    // Created before Init, so that opening the pack is measured as well as the read.
    const LargestAllocation largest;
    testing::internal::CaptureStderr();
    vfs.Init();
    EXPECT_EQ(Read(vfs, "Data/empty.txt"), std::nullopt);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("ignored the damaged pack entry Data/empty.txt"), std::string::npos) << log;
    EXPECT_TRUE(vfs.IsPackActive());
    // The limit is tested only where the measurement is available. It is 64 MiB, far below the 4
    // GB the entry claims.
    if (largest.Known()) {
        EXPECT_LT(largest.Bytes(), size_t{64} << 20);
    }
}

TEST_F(PackFileSystemTest, DamagedEntryIsLoggedAndNeverServedFromThePack) {
    // Damages the first entry, then the second, leaving the other one whole.
    for (const size_t damaged : {0, 1}) {
        SCOPED_TRACE(damaged);
        ZipWriter zip;
        zip.Add("Data/a.xml", "pack");
        zip.Add("Data/b.xml", "pack");
        // Each local header is 30 bytes, then the 10-byte name and the 4 data bytes.
        const size_t headers[] = {0, 30 + 10 + 4};
        std::string archive = zip.Finish();
        // Overwrites the first byte of the local header's signature. The central directory still
        // lists the entry as before, so the damage shows only at the header itself.
        archive[headers[damaged]] = 'X';
        Write(game_ / "Packs" / "pack.dat", archive);
        // The disk copies differ from the pack's, so reading "disk" proves that the damaged entry
        // was passed over.
        WriteDisk("Data/a.xml", "disk");
        WriteDisk("Data/b.xml", "disk");
        PackFileSystem vfs(game_);
        StderrCapture stderrCapture;
        vfs.Init();
        const std::string damagedName = damaged ? "Data/b.xml" : "Data/a.xml";
        EXPECT_EQ(Read(vfs, damagedName.c_str()), "disk");
        // The capture spans Init and the read, so the line may come from either.
        EXPECT_NE(stderrCapture.Take().find("pack"), std::string::npos);
    }
}

TEST_F(PackFileSystemTest, BuffersLiveUntilFreed) {
    WriteDisk("Data/a.xml", "first");
    // The length is given because the text has a null inside: 4 + 1 + 4 = 9 bytes. Without it the
    // string would end after "with".
    WritePack({{"Data/b.xml", std::string("with\0zero", 9)}});
    PackFileSystem vfs(game_);
    vfs.Init();
    uint32_t sizeA = 0;
    uint32_t sizeB = 0;
    char* a = vfs.ReadFile("Data/a.xml", &sizeA);
    // The size pointer may be null, and a second read of the same file gives a buffer of its own.
    char* again = vfs.ReadFile("data/A.xml", nullptr);
    char* b = vfs.ReadFile("Data/b.xml", &sizeB);
    ASSERT_TRUE(a && again && b);
    EXPECT_NE(a, again);
    // Changing the file, turning the pack off and running Init again must all leave buffers
    // already handed out untouched.
    WriteDisk("Data/a.xml", "changed on disk");
    vfs.SetEnabled(false);
    vfs.Init();
    EXPECT_EQ(std::string(a, sizeA), "first");
    EXPECT_EQ(std::string(b, sizeB), std::string("with\0zero", 9));
    EXPECT_EQ(b[sizeB], '\0');

    // Keeps the old address, since FreeFile sets the variable itself to null.
    char* stale = a;
    vfs.FreeFile(&a);
    EXPECT_EQ(a, nullptr);
    char stranger[] = "not from the module";
    // An address already freed and one that never came from ReadFile are both refused with a log
    // line. The caller's pointer then stays as it was, unlike after a successful free.
    for (char* pointer : {stale, static_cast<char*>(stranger)}) {
        char* kept = pointer;
        StderrCapture stderrCapture;
        vfs.FreeFile(&pointer);
        EXPECT_NE(stderrCapture.Take().find("did not hand out"), std::string::npos);
        EXPECT_EQ(pointer, kept);
    }
    // A null argument is accepted and does nothing that the test could notice.
    vfs.FreeFile(nullptr);
    vfs.FreeFile(&again);
    vfs.FreeFile(&b);
    // A new read shows the changed file, so earlier content is not served again.
    EXPECT_STREQ(Read(vfs, "Data/a.xml")->c_str(), "changed on disk");
}

// The pack is read a block at a time: entries that cross blocks, and many small ones
// between them, come back whole, in any order.
TEST_F(PackFileSystemTest, EntriesAcrossTheReadBlocksComeBackWhole) {
    std::vector<std::pair<std::string, std::string>> entries;
    uint32_t seed = 12345;
    for (int i = 0; i < 40; ++i) {
        // Entries 0, 10, 20 and 30 have 150000 to 150030 bytes; the others have 101 to 139, so
        // small ones lie between the large.
        std::string content(i % 10 == 0 ? 150000 + i : 100 + i, '\0');
        for (char& c : content) {
            // A simple generator that wraps at 32 bits: the bytes vary but are the same on each
            // run, and the top 8 bits are used.
            seed = seed * 1664525u + 1013904223u;
            c = static_cast<char>(seed >> 24);
        }
        entries.emplace_back("Data/entry" + std::to_string(i) + ".bin", content);
    }
    WritePack(entries);
    PackFileSystem vfs(game_);
    vfs.Init();
    ASSERT_TRUE(vfs.IsPackActive());
    // Read from last to first, so the reader has to go backwards through the pack.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        EXPECT_EQ(Read(vfs, entry->first.c_str()), entry->second) << entry->first;
    }
}

TEST_F(PackFileSystemTest, UnserialisedReadersFromTwoThreadsAreSafe) {
    WriteDisk("Data/disk.xml", std::string(4096, 'd'));
    WritePack({{"Data/pack.xml", std::string(4096, 'p')}});
    PackFileSystem vfs(game_);
    vfs.Init();
    // Both threads share one instance with no lock on this side. A failed ASSERT ends only that
    // thread's loop.
    auto reader = [&vfs](const char* name, char expected) {
        for (int i = 0; i < 200; ++i) {
            uint32_t size = 0;
            char* buffer = vfs.ReadFile(name, &size);
            ASSERT_NE(buffer, nullptr);
            EXPECT_EQ(std::string(buffer, size), std::string(4096, expected));
            vfs.FreeFile(&buffer);
        }
    };
    std::thread first(reader, "Data/disk.xml", 'd');
    std::thread second(reader, "data/PACK.xml", 'p');
    // Both must finish before the file system they hold by reference goes out of scope.
    first.join();
    second.join();
}

}  // namespace
