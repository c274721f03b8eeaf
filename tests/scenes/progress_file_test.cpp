/*
 * Tests the binary file that holds a profile's progress: what a save writes, what a load merges or
 * replaces, and what becomes of a file that is cut, altered or half written. The fixture starts a
 * game and fetches the current profile; tests then set its progress, save, change the bytes or the
 * memory, and load again. A refused file ends up in the damaged copy, so tests that loop over bad
 * files remove that copy first. The write function and the free play flag are globals, put back
 * after each test.
 */
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "profile_fixture.h"
#include "progress_sample.h"
#include "scenes/globals.h"
#include "scenes/progress_hooks.h"
#include "scenes/profile_manager.h"
#include "scenes/user_file.h"

namespace fs = std::filesystem;

namespace {

// Offsets in the file of an empty progress: field 2 (a text), field 10 (the play time) and
// fields 25, 43 and 51 (list counts).
constexpr size_t kField2 = 9;
// These offsets hold only while the texts and lists ahead of them are empty: a character or list
// element written earlier pushes the later fields back.
constexpr size_t kField10 = 35;
constexpr size_t kField25 = 80;
constexpr size_t kField43 = 152;
constexpr size_t kField51 = 184;
// Field 51 comes last, so its four-byte count at 184 ends the file at 188.
constexpr size_t kEmptyFileSize = 188;

// Writes succeed for the first budget bytes, short when a call crosses it, then fail.
size_t g_writeBudget = 0;
// Stands in for ::write through g_userFileWrite, so its signature must match. With a budget of 5,
// a call for 8 bytes writes 5 and returns 5; the next call returns -1 with ENOSPC, as on a full
// disk.
ssize_t WriteWithinBudget(int fd, const void* data, size_t size) {
    if (g_writeBudget == 0) {
        errno = ENOSPC;
        return -1;
    }
    const size_t step = std::min(size, g_writeBudget);
    g_writeBudget -= step;
    return ::write(fd, data, step);
}

class ProgressFileTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        StartGame();
        profile = g_profileManager.GetCurrentProfile();
        ASSERT_NE(profile, nullptr);
    }
    // Runs even when a test stopped at a failed ASSERT, so neither free play nor the write budget
    // carries over into the next test.
    void TearDown() override {
        g_freePlay = false;
        g_userFileWrite = ::write;
        ProfileTest::TearDown();
    }

    [[nodiscard]] fs::path SaveFile() const { return Profiles() / "Player" / "Player.save"; }
    [[nodiscard]] fs::path DamagedFile() const { return Profiles() / "Player" / "Player.save.damaged"; }
    // The file read into the profile over a known record: the record is kept unless it loads.
    bool LoadOver(const std::string& bytes, const TProfileProgress& before) {
        WriteFile(SaveFile(), bytes);
        profile->progress = before;
        return profile->LoadProgress();
    }
    // The inserted and the replaced lengths may differ, which shifts the rest of the file. The
    // default of 4 covers one number or count. If offset plus replaced lies past the end of the
    // file, substr throws.
    static std::string Splice(const std::string& file, size_t offset, const std::string& bytes, size_t replaced = 4) {
        return file.substr(0, offset) + bytes + file.substr(offset + replaced);
    }
    // Leaves the profile's progress empty as a side effect. The check is an EXPECT because ASSERT
    // macros return without a value, which a function returning a string cannot do.
    std::string EmptyFile() {
        profile->progress = {};
        EXPECT_TRUE(profile->SaveProgress());
        return ReadFile(SaveFile());
    }

    CProfile* profile = nullptr;
};

TEST_F(ProgressFileTest, AFullyPopulatedProgressRoundTrips) {
    profile->progress = FullProgress();
    ASSERT_TRUE(profile->SaveProgress());
    EXPECT_EQ(profile->rankTitle, "Master") << "the title follows the written score";
    EXPECT_FALSE(fs::exists(Profiles() / "Player" / "Player.save_rev"));
    StartGame();
    CProfile* again = g_profileManager.GetCurrentProfile();
    ASSERT_TRUE(again->LoadProgress());
    EXPECT_TRUE(again->progress == FullProgress());
    EXPECT_EQ(again->totalScore, 5400);
}

TEST_F(ProgressFileTest, AnEmptyProgressIsAFileOfFixedSize) {
    const std::string file = EmptyFile();
    EXPECT_EQ(file.size(), kEmptyFileSize);
    // The version is itself a text: a four-byte count and 5 characters, the 9 bytes that put field
    // 2 at offset 9.
    EXPECT_EQ(file.substr(0, 9), Text("2.0.3"));
    EXPECT_TRUE(LoadOver(file, FullProgress()));
    TProfileProgress expected = FullProgress();
    // Merged members keep what they held; every other one takes the empty file's value.
    TProfileProgress merged;
    merged.mapVisitKeys = expected.mapVisitKeys;
    merged.extraKeys = expected.extraKeys;
    merged.counters = expected.counters;
    merged.purchases = expected.purchases;
    merged.dialogsShown = expected.dialogsShown;
    merged.itemStores = expected.itemStores;
    merged.foundObjectNames = expected.foundObjectNames;
    merged.objectFlags = expected.objectFlags;
    merged.achievements = expected.achievements;
    merged.promptsShown = expected.promptsShown;
    merged.globalObjectsFound = expected.globalObjectsFound;
    merged.extraKeys2 = expected.extraKeys2;
    merged.locationStates = expected.locationStates;
    EXPECT_TRUE(profile->progress == merged);
}

TEST_F(ProgressFileTest, FloatsLoseTheirFraction) {
    // The fraction is cut toward zero, so -3.5 gives -3 and not -4. 1e20 is beyond 32 bits and
    // comes back as 2147483520, the largest float below 2^31, where neighbouring floats are 128
    // apart.
    for (const auto& [stored, read] : {std::pair{12.75f, 12.0f}, {-3.5f, -3.0f}, {1e20f, 2147483520.0f}}) {
        profile->progress.playTime = stored;
        ASSERT_TRUE(profile->SaveProgress());
        profile->progress.playTime = 99.0f;
        ASSERT_TRUE(profile->LoadProgress());
        EXPECT_EQ(profile->progress.playTime, read);
    }
}

TEST_F(ProgressFileTest, ReadingMergesSomeMembersAndReplacesOthers) {
    profile->progress.achievements = {"in_file"};
    profile->progress.paletteItems = {1, 2};
    profile->progress.objectFlags = {{"a", 1}, {"b", 1}};
    profile->progress.counters = {{"bells", 3}};
    ASSERT_TRUE(profile->SaveProgress());
    profile->progress.achievements = {"held"};
    profile->progress.paletteItems = {9};
    profile->progress.objectFlags = {{"a", 0}};
    profile->progress.counters = {{"bells", 8}, {"keys", 1}};
    ASSERT_TRUE(profile->LoadProgress());
    // Four rules show here. achievements becomes the union of both sets. paletteItems loses the
    // held 9. For a flag already held the held value wins, so a stays 0 while b is added. For a
    // counter the file wins, so bells goes from 8 to 3, while keys, absent from the file, stays.
    EXPECT_EQ(profile->progress.achievements, (StringSet{"held", "in_file"}));
    EXPECT_EQ(profile->progress.paletteItems, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(profile->progress.objectFlags, (std::map<std::string, uint8_t>{{"a", 0}, {"b", 1}}));
    EXPECT_EQ(profile->progress.counters, (std::map<std::string, int32_t>{{"bells", 3}, {"keys", 1}}));
}

// A file of this version that ends on the border between two of its fields was cut there, the
// version alone (9 bytes) too: it is kept as the damaged copy and the player told, and the
// fields read before the cut stay read. Read as ending early it came back as a new game, or
// as no room at all, that the first save wrote over.
TEST_F(ProgressFileTest, AFileCutBetweenTwoFieldsIsKeptAsDamaged) {
    // Every number set and every text and list empty: the fields lie where an empty file has them.
    TProfileProgress numbers;
    numbers.money = 250;
    numbers.currentLocation = 2;
    numbers.gameFinished = 1;
    numbers.progressFlagB = 1;
    numbers.notePadCurrentPage = 3;
    numbers.score = 530;
    profile->progress = numbers;
    ASSERT_TRUE(profile->SaveProgress());
    const std::string file = ReadFile(SaveFile());
    ASSERT_EQ(file.size(), kEmptyFileSize);
    // Fields 25 to 27 take four bytes each here, so the cut after field 27 falls at 80 + 12 = 92;
    // likewise the one after field 46 falls at 152 + 16 = 168.
    const struct {
        int after;  // the last whole field
        size_t size;
    } cuts[] = {{1, kField2},   {2, kField2 + 4}, {6, 23},        {9, kField10}, {16, 57},      {20, 70},
                {24, kField25}, {27, 92},         {42, kField43}, {46, 168},     {50, kField51}};
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.after);
        fs::remove(DamagedFile());
        const std::string bytes = file.substr(0, cut.size);
        EXPECT_FALSE(LoadOver(bytes, {}));
        EXPECT_EQ(ReadFile(DamagedFile()), bytes);
        EXPECT_FALSE(fs::exists(SaveFile()));
        const TProfileProgress& p = profile->progress;
        // A member is expected once the cut lies past its field. The limits need only fall between
        // the right two cuts: money is absent after field 2 and present after field 6.
        EXPECT_EQ(p.money, cut.after >= 6 ? 250 : 0);
        EXPECT_EQ(p.currentLocation, cut.after >= 11 ? 2 : 0);
        EXPECT_EQ(p.gameFinished, cut.after >= 16 ? 1 : 0);
        EXPECT_EQ(p.notePadCurrentPage, cut.after >= 27 ? 3 : 0);
        EXPECT_EQ(p.score, cut.after >= 46 ? 530 : 0);
    }
    EXPECT_TRUE(LoadOver(file, {}));
    EXPECT_TRUE(profile->progress == numbers);
}

// A file cut anywhere (inside its version, a number or a text, before the elements a count
// announced, or between two fields) is kept as the damaged copy, and the fields read before
// the cut stay read.
TEST_F(ProgressFileTest, OnlyTheWholeFileLoads) {
    const TProfileProgress full = FullProgress(1, 16);
    profile->progress = full;
    ASSERT_TRUE(profile->SaveProgress());
    const std::string file = ReadFile(SaveFile());
    const size_t nameEnd = 9 + 4 + full.currentLevelName.size();
    for (size_t n = 0; n < file.size(); ++n) {
        SCOPED_TRACE(n);
        // Only the existence of the copy is checked below, so one left from the previous length
        // would hide a load that kept none.
        fs::remove(DamagedFile());
        EXPECT_FALSE(LoadOver(file.substr(0, n), {}));
        EXPECT_TRUE(fs::exists(DamagedFile()));
        if (n >= nameEnd) {
            EXPECT_EQ(profile->progress.currentLevelName, full.currentLevelName);
        }
    }
    EXPECT_TRUE(LoadOver(file, {}));
}

// A bad count late in the file leaves what was read before it: a finished game still offers
// free play. The fields after it are not touched.
TEST_F(ProgressFileTest, AFailedReadKeepsTheFieldsReadBeforeIt) {
    TProfileProgress finished;
    finished.currentLevelName = "Harbour";
    finished.gameFinished = 1;
    finished.freePlayUnlocked = 1;
    finished.score = 530;
    profile->progress = finished;
    ASSERT_TRUE(profile->SaveProgress());
    // Field 26 follows field 25's four-byte count, and the level name ahead of both shifts it: 80
    // + 7 + 4 = 91 for Harbour.
    const size_t paletteItems2 = kField25 + finished.currentLevelName.size() + 4;
    TProfileProgress before;
    before.paletteItems2 = {7};
    before.achievements = {"before"};
    // Thirty int32_t elements need 120 bytes, but the 195-byte file has only 100 after this count,
    // so the read fails in this list. The list has been emptied by then, which is why the held 7
    // is gone.
    EXPECT_FALSE(LoadOver(Splice(ReadFile(SaveFile()), paletteItems2, U32(30)), before));
    const TProfileProgress& p = profile->progress;
    EXPECT_EQ(p.currentLevelName, "Harbour");
    EXPECT_EQ(p.gameFinished, 1);
    EXPECT_EQ(p.freePlayUnlocked, 1);
    EXPECT_EQ(p.paletteItems2, std::vector<int32_t>{}) << "the list being read";
    EXPECT_EQ(p.achievements, StringSet{"before"});
    EXPECT_EQ(p.score, 0);
    EXPECT_EQ(profile->totalScore, 0);
    EXPECT_TRUE(fs::exists(DamagedFile()));
}

TEST_F(ProgressFileTest, FreePlayStopsEveryWrite) {
    const std::string prf = ReadFile(Profiles() / "Player" / "Player.prf");
    g_freePlay = true;
    profile->progress.score = 600;
    EXPECT_FALSE(profile->SaveProgress());
    EXPECT_FALSE(profile->SerializeProgress(true));
    EXPECT_FALSE(fs::exists(SaveFile()));
    EXPECT_EQ(profile->rankTitle, "Novice");
    EXPECT_EQ(ReadFile(Profiles() / "Player" / "Player.prf"), prf);
}

TEST_F(ProgressFileTest, AWriteFailingAfterAnyByteLeavesTheOldOrTheNewProgress) {
    const TProfileProgress older = FullProgress(1, 16);
    profile->progress = older;
    ASSERT_TRUE(profile->SaveProgress());
    const TProfileProgress newer = FullProgress(2, 16);
    const std::string olderFile = ReadFile(SaveFile());
    profile->progress = newer;
    ASSERT_TRUE(profile->SaveProgress());
    const size_t size = ReadFile(SaveFile()).size();
    // The save above served to learn the new file's size, so the older file goes back. A failed
    // save leaves it in place, giving the next budget the same start; only the last one, with n
    // equal to size, replaces it.
    WriteFile(SaveFile(), olderFile);
    g_userFileWrite = WriteWithinBudget;
    for (size_t n = 0; n <= size; ++n) {
        SCOPED_TRACE(n);
        g_writeBudget = n;
        profile->progress = newer;
        const bool written = profile->SaveProgress();
        EXPECT_EQ(written, n == size);
        EXPECT_FALSE(fs::exists(Profiles() / "Player" / "Player.save_rev"));
        // Cleared first because a load merges into some members, and leftovers of newer would
        // spoil the comparison with older.
        profile->progress = {};
        ASSERT_TRUE(profile->LoadProgress());
        EXPECT_TRUE(profile->progress == (written ? newer : older));
    }
}

TEST_F(ProgressFileTest, HostileFilesLoadNothingHarmful) {
    const std::string empty = EmptyFile();
    // Announces one store and fills its start with zeros, so that the oversized count a case
    // appends is met inside the store and not at the list's own count.
    const std::string stores = U32(1) + U32(0) + U32(0) + U32(0) + U32(0) + U32(0) + U32(0);
    // Each case alters one place in an empty file. The version swap replaces 9 bytes with 9, so
    // the rest stays put. Thirty elements of four bytes or more cannot fit in the 104 bytes after
    // field 25's count (188 - 84). As a float, 0x7FFFFFFF rounds up to 2147483648, which a save
    // would write as 2147483520.
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"another version", Splice(empty, 0, Text("2.0.4"), 9)},
        {"a huge list count", Splice(empty, kField25, U32(0xFFFFFFFF))},
        {"a negative list count", Splice(empty, kField25, U32(0x80000000))},
        {"more elements than bytes left", Splice(empty, kField25, U32(30))},
        {"a text longer than the file", Splice(empty, kField2, U32(0x7FFFFFF0))},
        {"a negative text count", Splice(empty, kField2, U32(0x80000000))},
        {"groups beyond the file inside a store", Splice(empty, kField43, stores + U32(0) + U32(0x01000000))},
        {"items beyond the file inside a group",
         Splice(empty, kField43, stores + U32(0) + U32(1) + U32(4) + U32(0x01000000))},
        {"location states beyond the file", Splice(empty, kField51, U32(0x00FFFFFF))},
        // Each would come back from the next save as another number.
        {"a play time below any save's", Splice(empty, kField10, U32(0x80000000))},
        {"a play time above any save's", Splice(empty, kField10, U32(0x7FFFFFFF))},
    };
    // What each reads before its fault is what before already holds.
    TProfileProgress before;
    before.achievements = {"before"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(DamagedFile());
        EXPECT_FALSE(LoadOver(c.file, before));
        EXPECT_TRUE(profile->progress == before);
        EXPECT_EQ(ReadFile(DamagedFile()), c.file);
    }
}

TEST_F(ProgressFileTest, OversizedOrDeeplyNestedStateTextsAreDropped) {
    std::string deep;
    for (int i = 0; i < 300; ++i) {
        deep += "<a>";
    }
    TLocationState state = FullLocationState(4);
    state.stateText1 = std::string(kMaxStateTextSize + 1, 'x');
    state.stateText2 = deep;
    state.gameStateTexts[20] = deep;
    profile->progress.locationStates[4] = state;
    // Neither fault fails the save or the load. Texts are dropped one by one, so stateText3 and
    // entry 21 survive beside the emptied ones.
    ASSERT_TRUE(profile->SaveProgress());
    profile->progress = {};
    ASSERT_TRUE(profile->LoadProgress());
    const TLocationState& read = profile->progress.locationStates.at(4);
    EXPECT_TRUE(read.stateText1.empty());
    EXPECT_TRUE(read.stateText2.empty());
    EXPECT_TRUE(read.gameStateTexts.at(20).empty());
    EXPECT_EQ(read.stateText3, state.stateText3);
    EXPECT_EQ(read.gameStateTexts.at(21), state.gameStateTexts.at(21));
}

TEST_F(ProgressFileTest, ThePhysicsLevelStateHasAFileOfItsOwn) {
    profile->progress = FullProgress(1);
    ASSERT_TRUE(profile->SaveProgress());
    const std::string progressFile = ReadFile(SaveFile());
    profile->totalScore = 321;
    // The level state is refused with the group at 2 and written with it at -1; the refusal
    // creates no file.
    g_physicsGroup = 2;
    EXPECT_FALSE(profile->SaveLevelState(nullptr));
    EXPECT_FALSE(fs::exists(Profiles() / "Player" / "Player.level"));
    g_physicsGroup = -1;
    ASSERT_TRUE(profile->SaveLevelState(nullptr));
    EXPECT_EQ(ReadFile(Profiles() / "Player" / "Player.level"), U32(321));
    const std::string level = "ramps";
    EXPECT_FALSE(profile->SaveLevelState(&level)) << "no world printed";
    g_progressHooks.physicsSceneText = [] { return std::optional<std::string>("<Scene/>"); };
    ASSERT_TRUE(profile->SaveLevelState(&level));
    const std::string file = ReadFile(Profiles() / "Player" / "Player.level");
    // The score takes 4 bytes, the text ramps 9 (4 + 5), then come 4 more and the 8 characters of
    // the scene text: 25.
    ASSERT_EQ(file.size(), 25u);
    EXPECT_EQ(file.substr(0, 13), U32(321) + Text(level));
    // The scene text starts at 17, each byte XORed with 0xA5. The same XOR undoes it: 0x99 in the
    // file turns back into 0x3C, the opening angle bracket.
    std::string dump = file.substr(17);
    for (char& byte : dump) {
        byte = static_cast<char>(byte ^ 0xA5);
    }
    EXPECT_EQ(dump, "<Scene/>");
    g_progressHooks = {};
    EXPECT_EQ(ReadFile(SaveFile()), progressFile);
    EXPECT_EQ(profile->GetSavedPhysicsLevel(), nullptr);
}

}  // namespace
