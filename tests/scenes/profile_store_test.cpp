/*
 * Drives the profile manager against real files: start-up, creating, renaming, replacing and
 * deleting players, and reading files that are damaged, cut short or planted. A test typically
 * prepares the disk, calls StartGame, which empties the store and reads the disk again, and then
 * compares the store, the files and the log with what it expects. Tests that care about the moment
 * of writing put WatchingWrite into g_userFileWrite for a while and set ::write back afterwards,
 * since that pointer is shared by the whole program.
 */
#include <unistd.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "core/globals.h"
#include "profile_fixture.h"
#include "read_only_folder.h"
#include "scenes/profile_manager.h"
#include "scenes/user_file.h"
#include "stderr_capture.h"

namespace fs = std::filesystem;

namespace {

// The manager stays the same object throughout, but StartGame clears its profiles. A profile
// pointer taken before that call must not be used after it, so the tests ask for the current
// profile anew.
CProfileManager& m = g_profileManager;

// What the disk held each time a file's bytes were written: which of the players' profiles.
std::vector<std::string> g_profilesOnDiskAtWrites;
// Must be set before WatchingWrite is installed, because the writer looks for the players' files
// below it.
fs::path g_watchedProfiles;
bool g_writesFail = false;

// Stands in for ::write. It notes the state of the disk before the bytes go out and looks for
// finished ".prf" files, not temporaries, so a player being written for the first time is not yet
// in its own entry. With g_writesFail set it reports a full disk and writes nothing.
ssize_t WatchingWrite(int fd, const void* data, size_t size) {
    std::string seen;
    for (const char* name : {"Player", "Boris", "Anna"}) {
        if (fs::exists(g_watchedProfiles / name / (std::string(name) + ".prf"))) {
            seen += seen.empty() ? name : std::string(",") + name;
        }
    }
    g_profilesOnDiskAtWrites.push_back(seen);
    if (g_writesFail) {
        errno = ENOSPC;
        return -1;
    }
    return ::write(fd, data, size);
}

TEST_F(ProfileTest, AFirstRunMakesTheDefaultPlayerAndRemembersIt) {
    StartGame();
    EXPECT_TRUE(g_firstRun);
    EXPECT_FALSE(g_profilesMissing);
    EXPECT_TRUE(g_defaultProfileCreated);
    ASSERT_NE(m.GetCurrentProfile(), nullptr);
    EXPECT_EQ(m.GetCurrentProfile()->name, L"Player");
    EXPECT_EQ(ReadFile(Profiles() / "Player" / "Player.prf"), Prf("Player"));
    // The volumes 70 and 80 are the defaults that the fixture put into g_gameParams.
    EXPECT_EQ(ReadFile(Profiles() / "options.cfg"), Text("2.0.3") + Text("Player") + U32(70) + U32(80));
    EXPECT_EQ(fs::directory_iterator(Profiles() / "Player")->path().filename(), "Player.prf") << "no temporary left";
}

// The run saves what it has read again; files that already hold those bytes are not written.
TEST_F(ProfileTest, TheNextRunFindsThePlayerAndLeavesBothFilesAsTheyWere) {
    StartGame();
    // Both values differ from the defaults, so a run that failed to read them back would be
    // noticed.
    m.GetCurrentProfile()->settings.playMode = 2;
    m.GetCurrentProfile()->settings.assistFlag3 = 0;
    m.GetCurrentProfile()->Save();
    const std::string prf = ReadFile(Profiles() / "Player" / "Player.prf");
    const std::string options = ReadFile(Profiles() / "options.cfg");
    g_watchedProfiles = Profiles();
    g_profilesOnDiskAtWrites.clear();
    // Installed only around the second start, so the saves that prepared the files are not
    // counted.
    g_userFileWrite = WatchingWrite;
    StartGame();
    g_userFileWrite = ::write;
    EXPECT_TRUE(g_profilesOnDiskAtWrites.empty()) << "written again";
    EXPECT_FALSE(g_firstRun);
    EXPECT_FALSE(g_defaultProfileCreated);
    ASSERT_NE(m.GetCurrentProfile(), nullptr);
    EXPECT_EQ(m.GetCurrentProfile()->settings.playMode, 2);
    EXPECT_EQ(ReadFile(Profiles() / "Player" / "Player.prf"), prf);
    EXPECT_EQ(ReadFile(Profiles() / "options.cfg"), options);
}

// Start-up holds the store's writes until the window mode is chosen: a first launch writes its
// new profile once, with the change made after it was created, and a failure is still told.
TEST_F(ProfileTest, HeldWritesReachTheDiskOnceWhenTheHolderEnds) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the writes fail" : "the writes succeed");
        // Each pass begins without profiles, so the second one is a first launch again.
        fs::remove_all(Profiles());
        g_profilesOnDiskAtWrites.clear();
        g_watchedProfiles = Profiles();
        g_writesFail = fails;
        g_userFileWrite = WatchingWrite;
        StderrCapture stderrCapture;
        {
            // The writes happen when this object goes out of scope, so the watching writer and the
            // capture of stderr must both last beyond the closing brace.
            const HeldUserFiles held;
            StartGame();
            m.GetCurrentProfile()->settings.fullScreen = 1;
            m.GetCurrentProfile()->Save();
            EXPECT_TRUE(g_profilesOnDiskAtWrites.empty()) << "nothing written while held";
        }
        const std::string log = stderrCapture.Take();
        g_userFileWrite = ::write;
        g_writesFail = false;
        // Start-up and the Save above both store the profile, yet it is written once. When the
        // writes fail the count is still two, so neither file is tried again.
        EXPECT_EQ(g_profilesOnDiskAtWrites.size(), 2u) << "the profile and the options, each once";
        EXPECT_EQ(fs::exists(Profiles() / "options.cfg"), !fails);
        EXPECT_EQ(log.find("Player.prf.tmp could not be written in full") != std::string::npos, fails) << log;
        // The temporary file is gone in both passes, whether it was renamed or its write failed.
        EXPECT_FALSE(fs::exists(Profiles() / "Player" / "Player.prf.tmp"));
        if (!fails) {
            StartGame();
            ASSERT_NE(m.GetCurrentProfile(), nullptr);
            EXPECT_EQ(m.GetCurrentProfile()->settings.fullScreen, 1) << "the last bytes were written";
        }
    }
}

TEST_F(ProfileTest, ALaterRunWithoutProfilesOffersANewOne) {
    StartGame();
    // Only the player's folder goes. The options file stays on disk, and the next start does not
    // count as a first run.
    fs::remove_all(Profiles() / "Player");
    StartGame();
    EXPECT_FALSE(g_firstRun);
    EXPECT_TRUE(g_profilesMissing);
    EXPECT_TRUE(g_defaultProfileCreated);
}

// The default player's .prf cannot be read, its saved game is there: the profile made at
// start-up takes the game back, and the menu does not offer to replace it, which deleted its
// folder with the game.
TEST_F(ProfileTest, AnUnreadableDefaultPlayerKeepsItsSavedGame) {
    StartGame();
    m.GetCurrentProfile()->progress.money = 70;
    ASSERT_TRUE(m.GetCurrentProfile()->SaveProgress());
    // A version that the reader refuses makes the profile unreadable, while the saved game beside
    // it is untouched.
    WriteFile(Profiles() / "Player" / "Player.prf", Text("9.9.9"));
    StartGame();
    EXPECT_FALSE(g_profilesMissing);
    EXPECT_FALSE(g_defaultProfileCreated);
    ASSERT_TRUE(m.GetCurrentProfile()->LoadProgress());
    EXPECT_EQ(m.GetCurrentProfile()->progress.money, 70);
}

TEST_F(ProfileTest, NewProfileStartsAfreshWithoutTheStoredProgress) {
    StartGame();
    WriteFile(Profiles() / "Player" / "Player.save", "progress");
    // The switch is a global that outlives StartGame; TearDown clears it.
    g_switches.newProfile = true;
    StartGame();
    EXPECT_TRUE(g_defaultProfileCreated);
    EXPECT_FALSE(fs::exists(Profiles() / "Player" / "Player.save"));
    EXPECT_EQ(m.profiles.size(), 1u);
}

TEST_F(ProfileTest, TheSmallestNameIsCurrentWhenNoneIsRemembered) {
    StartGame();
    m.DeleteProfile(L"Player");
    m.CreateProfile(L"anna", "");
    m.CreateProfile(L"Bob", "");
    // Forgets the current player in memory only, which leaves GetCurrentProfile to choose one by
    // itself.
    m.currentName.clear();
    EXPECT_EQ(m.GetCurrentProfile()->name, L"Bob") << "capital B sorts before small a";
    m.SelectProfile(L"anna");
    EXPECT_EQ(m.GetCurrentProfile()->name, L"anna");
    // Taken while "anna" is the remembered player. The file still has to hold these bytes after
    // Bob has taken her place in memory.
    const std::string options = ReadFile(Profiles() / "options.cfg");
    m.DeleteProfile(L"anna");
    EXPECT_EQ(m.GetCurrentProfile()->name, L"Bob");
    EXPECT_EQ(m.currentName, L"Bob");
    EXPECT_EQ(ReadFile(Profiles() / "options.cfg"), options) << "the adoption writes nothing";
    // Selecting a name that has no profile clears the current name instead of keeping the old one,
    // and again the options are not written.
    m.SelectProfile(L"nobody");
    EXPECT_TRUE(m.currentName.empty());
    EXPECT_EQ(ReadFile(Profiles() / "options.cfg"), options);
}

// Characters above U+FFFF are two UTF-16 units from U+D800 on: below U+FF01.
TEST_F(ProfileTest, NamesAreOrderedByTheirUtf16Units) {
    StartGame();
    m.DeleteProfile(L"Player");
    m.CreateProfile(L"\xFF01", "");
    // U+1F600 becomes the units D83D and DE00, and D83D is below FF01. Compared by whole
    // characters, the order would be the reverse.
    m.CreateProfile(L"\x1F600", "");
    EXPECT_EQ(m.profiles.begin()->first, L"\x1F600");
}

TEST_F(ProfileTest, RankTitlesFollowTheScore) {
    StartGame();
    ASSERT_EQ(m.ranks.size(), 4u) << "the rank without MinScores is skipped";
    CProfile& p = *m.GetCurrentProfile();
    // The highest minimum that the score reaches decides. At 100 Scout and Ranger tie and the
    // later entry, Ranger, wins; 499 still falls short of Master. A score below every minimum,
    // such as -5, gets the lowest rank.
    const struct {
        int score;
        const char* title;
    } cases[] = {{100, "Ranger"}, {499, "Ranger"}, {500, "Master"}, {0, "Novice"}, {-5, "Novice"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        p.totalScore = c.score;
        p.UpdateRankTitle();
        EXPECT_EQ(p.rankTitle, c.title);
    }
}

TEST_F(ProfileTest, RenamingMovesTheProfileWithItsProgress) {
    StartGame();
    // Ann exists so that a rename to a name already taken can be tried below.
    m.CreateProfile(L"Ann", "");
    WriteFile(Profiles() / "Player" / "Player.save", "progress");
    WriteFile(Profiles() / "Player" / "Player.save.damaged", "damaged progress");
    // Set in memory and not saved, so the rename has to carry over the live settings and not just
    // the old file.
    m.GetCurrentProfile()->settings.relaxMode = 1;
    ASSERT_TRUE(m.RenameProfile(L"Player", L"Zoë"));
    EXPECT_EQ(m.FindProfile(L"Player"), nullptr);
    ASSERT_NE(m.FindProfile(L"Zoë"), nullptr);
    EXPECT_EQ(m.FindProfile(L"Zoë")->settings.relaxMode, 1);
    EXPECT_EQ(m.GetCurrentProfile(), m.FindProfile(L"Zoë")) << "the current player stays current";
    EXPECT_FALSE(fs::exists(Profiles() / "Player"));
    EXPECT_EQ(ReadFile(Profiles() / "Zoë" / "Zoë.save"), "progress");
    EXPECT_EQ(ReadFile(Profiles() / "Zoë" / "Zoë.save.damaged"), "damaged progress") << "the kept copy goes along";
    // The version text takes 4 bytes of count and 5 of characters, so the name starts at byte 9.
    // "Zoë" is 4 bytes in UTF-8, which makes 8 with its count.
    EXPECT_EQ(ReadFile(Profiles() / "Zoë" / "Zoë.prf").substr(9, 8), Text("Zoë"));
    EXPECT_FALSE(m.RenameProfile(L"Zoë", L"Ann")) << "the name is taken";
    EXPECT_FALSE(m.RenameProfile(L"Nobody", L"Else"));
    EXPECT_FALSE(m.RenameProfile(L"Zoë", L".."));
    // The limit for a new name lies between these two lines: 65 characters are refused and 64
    // accepted.
    EXPECT_FALSE(m.RenameProfile(L"Zoë", std::wstring(65, L'x')));
    EXPECT_TRUE(m.RenameProfile(L"Zoë", std::wstring(64, L'x')));
    // Ann and the renamed player remain; the refused renames added and removed nobody.
    EXPECT_EQ(m.profiles.size(), 2u);
}

TEST_F(ProfileTest, DeletingRemovesOnlyThePlayersFolder) {
    StartGame();
    m.CreateProfile(L"Ann", "");
    m.DeleteProfile(L"Ann");
    EXPECT_FALSE(fs::exists(Profiles() / "Ann"));
    EXPECT_EQ(m.FindProfile(L"Ann"), nullptr);
    // The current player and the options must outlast the deletion of someone else.
    EXPECT_TRUE(fs::exists(Profiles() / "Player" / "Player.prf"));
    EXPECT_TRUE(fs::exists(Profiles() / "options.cfg"));
}

TEST_F(ProfileTest, BadNamesMakeNoProfile) {
    StartGame();
    // The name with a zero inside needs its length of 3, or it would end after "a". The last name
    // has 33 characters but 66 UTF-16 units, which is over the limit of 64.
    for (const std::wstring& name : {std::wstring(), std::wstring(L"."), std::wstring(L".."), std::wstring(L"a/b"),
                                     std::wstring(L"a\\b"), std::wstring(L"c:"), std::wstring(L"a\tb"),
                                     std::wstring(L"a\0b", 3), std::wstring(65, L'n'),
                                     std::wstring(33, L'\x1F600')}) {
        // Shows the length, as several of these names hold characters that do not print.
        SCOPED_TRACE(testing::Message() << name.size());
        EXPECT_EQ(m.CreateProfile(name, ""), nullptr);
    }
    EXPECT_EQ(m.profiles.size(), 1u);
    EXPECT_NE(m.CreateProfile(std::wstring(32, L'\x1F600'), ""), nullptr) << "64 UTF-16 units";
}

TEST_F(ProfileTest, LongNamesComeOutWholeAcrossTextChunks) {
    // "é" is two bytes; the name's 4096-byte chunk boundary falls inside one of them.
    const std::string name = std::string(4095, 'a') + "é" + "b";
    WriteFile(Profiles() / "Long" / "Long.prf", Prf(name));
    // The folder is called "Long" but the profile is found under the name inside the file. The
    // 64-unit limit for new names does not apply to names that are read.
    StartGame();
    std::wstring wide(4095, L'a');
    wide += L"éb";
    EXPECT_NE(m.FindProfile(wide), nullptr) << "a longer name already stored still loads";
}

// Another user may have left or planted files in the profile folder: none of them loads
// anything harmful, and deleting a profile removes nothing outside "Profiles".
TEST_F(ProfileTest, HostileProfileFilesLoadNothingHarmful) {
    const std::string good = Prf("Eve");
    const std::string settingsTail = good.substr(good.size() - 22);
    // Some counts promise more bytes than follow, such as 4 before the three letters of "Eve".
    // Others are large enough to turn negative or wrap around if they were handled as signed or
    // added to an offset.
    const struct {
        const char* what;
        std::string bytes;
        const wchar_t* loadsAs;  // null: not loaded
    } cases[] = {
        {"other version", Text("2.0.2") + Text("Eve"), nullptr},
        {"empty", "", nullptr},
        {"count of 2^31", Text("2.0.3") + U32(0x80000000u) + "Eve", nullptr},
        {"count of 2^32-1", Text("2.0.3") + U32(0xFFFFFFFFu), nullptr},
        {"count beyond the end", Text("2.0.3") + U32(4) + "Eve", nullptr},
        {"dot dot", Prf(".."), nullptr},
        {"a path", Prf("../../evil"), nullptr},
        {"a separator", Prf("a/b"), nullptr},
        {"a control character", Prf("a\nb"), nullptr},
        {"a zero byte cuts the text", Text("2.0.3") + Text(std::string("Eve\0/../x", 10)) + Text("t"), L"Eve"},
        {"huge modes", Text("2.0.3") + Text("Eve") + Text("") + U32(77) + std::string(11, '\1') + U32(0x80000000u),
         L"Eve"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the whole user-data folder, so a profile made in an earlier case cannot be found
        // in this one.
        fs::remove_all(root_ / "data");
        WriteFile(Profiles() / "Eve" / "Eve.prf", c.bytes);
        StartGame();
        if (c.loadsAs == nullptr) {
            // With the planted file refused there is no player left, so start-up makes the default
            // one and it is alone in the store.
            EXPECT_TRUE(g_defaultProfileCreated);
            EXPECT_EQ(m.profiles.size(), 1u);
        } else {
            ASSERT_NE(m.FindProfile(c.loadsAs), nullptr);
            const TProfileSettings& s = m.FindProfile(c.loadsAs)->settings;
            // The modes 77 and 2^31 both come back as 0 instead of being kept as read.
            EXPECT_EQ(s.puzzleSetting, 0);
            EXPECT_EQ(s.playMode, 0);
        }
        // Joined to the "Profiles" folder, "../../evil" would climb two levels and end at this
        // path.
        EXPECT_FALSE(fs::exists(root_ / "data" / "Quorvane Games" / "evil"));
    }
}

// A player whose profile cannot be read is not dropped from Players without a word: the log
// names the file and the reason.
TEST_F(ProfileTest, AProfileLeftOutIsNamedInTheLogWithTheReason) {
    // Cutting the version text to 6 bytes keeps its count and two of its five characters, so the
    // count asks for more than the file holds.
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "the file is empty"},
        {"cut inside its version", Text("2.0.3").substr(0, 6), "a text runs past the end of the file"},
        {"other version", Text("2.0.2") + Text("Eve"), "it is of another version"},
        {"a name beyond the end", Text("2.0.3") + U32(4) + "Eve", "a text runs past the end of the file"},
        {"a path for a name", Prf("../evil"), "it names no valid player"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root_ / "data");
        WriteFile(Profiles() / "Eve" / "Eve.prf", c.bytes);
        // Begins just before the start and is taken right after it, so the log holds the messages
        // of this case alone.
        StderrCapture stderrCapture;
        StartGame();
        const std::string log = stderrCapture.Take();
        EXPECT_EQ(m.FindProfile(L"Eve"), nullptr);
        const std::string line = "the profile " + (Profiles() / "Eve" / "Eve.prf").string() + " cannot be read (" +
                                 c.reason + "); the player is left out of Players";
        EXPECT_NE(log.find(line), std::string::npos) << log;
    }
}

// Every prefix of a good file: the version and name make a profile, the fields after the
// end keep their defaults; a text whose count is there but not its bytes is a failed read.
TEST_F(ProfileTest, AProfileCutShortAtAnyFieldKeepsTheRestAtTheirDefaults) {
    std::string good = Prf("Eve", "Boss");
    // The loop never reaches the full length, so this 0 is never read and the default of 1 has to
    // show in each profile that loads.
    good[good.size() - 1] = 0;  // assistFlag5
    // The version takes 9 bytes and "Eve" 4 + 3, so the name ends at 16. The title's count ends at
    // 20 and its 4 letters at 24.
    const size_t nameEnd = 9 + 7;
    const size_t titleCountEnd = nameEnd + 4;
    const size_t titleEnd = titleCountEnd + 4;
    for (size_t length = 0; length < good.size(); ++length) {
        SCOPED_TRACE(length);
        fs::remove_all(root_ / "data");
        WriteFile(Profiles() / "Eve" / "Eve.prf", good.substr(0, length));
        StartGame();
        const CProfile* eve = m.FindProfile(L"Eve");
        // From 16 to 19 bytes the title's count is incomplete and the title is treated as absent.
        // From 20 to 23 the count promises letters that are cut off, so the profile is refused.
        // From 24 on it loads.
        EXPECT_EQ(eve != nullptr, length >= nameEnd && (length < titleCountEnd || length >= titleEnd));
        if (eve != nullptr) {
            EXPECT_EQ(eve->settings.assistFlag5, 1);
        }
    }
}

// Options that cannot be read are named in the log with the reason and kept beside as
// "options.cfg.damaged"; the first player is then current.
TEST_F(ProfileTest, DamagedOptionsKeepSafeVolumes) {
    // Eve is first by name, so Zed can be current only if the options were read. Volumes that are
    // missing keep the defaults 70 and 80, and those out of range are brought to the ends:
    // 0xFFFFFFFF becomes 0 and 1000 becomes 100.
    const struct {
        const char* what;
        std::string bytes;
        int music, sound;
        const wchar_t* current;
        const char* reason;  // null: read without a word
    } cases[] = {
        {"empty", "", 70, 80, L"Eve", "the file is empty"},
        {"other version", Text("1.0.0") + Text("Zed") + U32(5) + U32(6), 70, 80, L"Eve", "it is of another version"},
        {"cut inside its version", Text("2.0.3").substr(0, 6), 70, 80, L"Eve", "a text runs past the end of the file"},
        {"huge volumes", Text("2.0.3") + Text("Zed") + U32(0xFFFFFFFFu) + U32(1000), 0, 100, L"Zed", nullptr},
        {"cut after the music", Text("2.0.3") + Text("Zed") + U32(40), 40, 80, L"Zed", nullptr},
        {"huge name count", Text("2.0.3") + U32(0x7FFFFFFFu) + "Zed", 70, 80, L"Eve",
         "a text runs past the end of the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Also removes the damaged copy left by the case before, which would otherwise upset the
        // check for its absence.
        fs::remove_all(root_ / "data");
        WriteFile(Profiles() / "Eve" / "Eve.prf", Prf("Eve"));
        WriteFile(Profiles() / "Zed" / "Zed.prf", Prf("Zed"));
        WriteFile(Profiles() / "options.cfg", c.bytes);
        StderrCapture stderrCapture;
        StartGame();
        const std::string log = stderrCapture.Take();
        EXPECT_EQ(m.musicVolume, c.music);
        EXPECT_EQ(m.soundVolume, c.sound);
        EXPECT_EQ(m.GetCurrentProfile()->name, c.current);
        const std::string line = "the options " + (Profiles() / "options.cfg").string() + " cannot be read (";
        EXPECT_EQ(log.find(line) != std::string::npos, c.reason != nullptr) << log;
        const fs::path kept = Profiles() / "options.cfg.damaged";
        EXPECT_EQ(fs::exists(kept), c.reason != nullptr);
        if (c.reason != nullptr) {
            // The reason comes straight after the path and the name of the copy after that, so one
            // message tells what failed and where the old bytes are.
            EXPECT_NE(log.find(line + c.reason + "); they are kept as " + kept.string()), std::string::npos)
                << log;
            EXPECT_EQ(ReadFile(kept), c.bytes);
        }
    }
}

TEST_F(ProfileTest, OnlyExactProfileFilesOneLevelDownAreFound) {
    // Alice is the one valid player. The files below fail by their ending, by lying a level too
    // deep, or by lying in a folder that does not bear their name.
    WriteFile(Profiles() / "Alice" / "Alice.prf", Prf("Alice"));
    WriteFile(Profiles() / "Bob" / "Bob.prf.tmp", Prf("Bob"));
    WriteFile(Profiles() / "Cid" / "deep" / "Cid.prf", Prf("Cid"));
    WriteFile(Profiles() / ".svn" / "Dan.prf", Prf("Dan"));
    WriteFile(Profiles() / "Thumbs.db", "x");
    fs::create_directories(root_ / "elsewhere");
    WriteFile(root_ / "elsewhere" / "Fay.prf", Prf("Fay"));
    // The link is named Fay and leads to a Fay.prf, so by its names it would pass. It is left out
    // because it is a link.
    fs::create_directory_symlink(root_ / "elsewhere", Profiles() / "Fay");
    StartGame();
    ASSERT_EQ(m.profileFiles.size(), 1u);
    EXPECT_EQ(m.profileFiles.begin()->first, L"Alice");
    EXPECT_EQ(m.profiles.size(), 1u);
}

// A game killed between a temporary write and its rename, or between making a new player's
// folder and writing its .prf: the next start clears what the game itself wrote so, and
// nothing else.
TEST_F(ProfileTest, StartUpRemovesTheTemporaryFilesOfKilledWrites) {
    WriteFile(Profiles() / "options.cfg.tmp", "x");
    WriteFile(Profiles() / "Player" / "Player.prf.tmp", Prf("Player"));
    // Kim's folder is empty and Lea's holds just a temporary file. Neither has a profile, so both
    // folders go as a whole.
    fs::create_directories(Profiles() / "Kim");
    WriteFile(Profiles() / "Lea" / "Lea.prf.tmp", Prf("Lea"));
    WriteFile(Profiles() / "Anna" / "Anna.prf", Prf("Anna"));
    // Anna has a proper profile, so her folder stays and only the leftovers bearing her own name
    // are removed from it.
    WriteFile(Profiles() / "Anna" / "Anna.level.tmp", U32(5));
    WriteFile(Profiles() / "Anna" / "Anna.save_rev", U32(5));
    // These look much like leftovers but do not fit: an unknown file, another player's name in
    // Anna's folder, a temporary outside a player's folder, and one that is reached only through a
    // link.
    const fs::path kept[] = {Profiles() / "Anna" / "notes.tmp", Profiles() / "Anna" / "Bob.prf.tmp",
                             Profiles() / "Anna.prf.tmp", root_ / "elsewhere" / "Fay.prf.tmp"};
    for (const fs::path& path : kept) {
        WriteFile(path, "x");
    }
    // Through this link, Fay.prf.tmp would look like a leftover in Fay's own folder, so following
    // it would delete a file outside "Profiles".
    fs::create_directory_symlink(root_ / "elsewhere", Profiles() / "Fay");
    StartGame();
    for (const char* gone : {"options.cfg.tmp", "Player/Player.prf.tmp", "Anna/Anna.level.tmp", "Anna/Anna.save_rev", "Kim",
                            "Lea"}) {
        EXPECT_FALSE(fs::exists(Profiles() / gone)) << gone;
    }
    for (const fs::path& path : kept) {
        EXPECT_TRUE(fs::exists(path)) << path;
    }
    EXPECT_TRUE(fs::exists(Profiles() / "Anna" / "Anna.prf"));
    EXPECT_TRUE(fs::is_symlink(Profiles() / "Fay"));
}

TEST_F(ProfileTest, DeletingNeverFollowsSymbolicLinks) {
    StartGame();
    const fs::path outside = root_ / "outside";
    WriteFile(outside / "keep.txt", "keep");
    // Two kinds of link inside a player's folder are tried, to a folder and to a file. Eve's case
    // below is a third, where the player's folder is itself a link.
    fs::create_directory_symlink(outside, Profiles() / "Player" / "link");
    fs::create_symlink(outside / "keep.txt", Profiles() / "Player" / "file_link");
    m.CreateProfile(L"Eve", "");
    // Eve is still known to the store while her folder on disk is exchanged for a link, so
    // DeleteProfile meets the link under a valid name.
    fs::remove_all(Profiles() / "Eve");
    fs::create_directory_symlink(outside, Profiles() / "Eve");
    m.DeleteProfile(L"Player");
    m.DeleteProfile(L"Eve");
    EXPECT_FALSE(fs::exists(Profiles() / "Player"));
    EXPECT_FALSE(fs::is_symlink(Profiles() / "Eve"));
    EXPECT_EQ(ReadFile(outside / "keep.txt"), "keep");
}

// The typed player replaces the others only once its file is written: a kill at any moment
// leaves a profile on disk, and a write that fails between the two steps loses none.
TEST_F(ProfileTest, ReplacingWritesTheNewProfileBeforeTheOldOnesGo) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the write fails" : "the write succeeds");
        fs::remove_all(Profiles());
        StartGame();
        m.CreateProfile(L"Boris", "Novice");
        // Forgets the writes that made Player and Boris, so the first entry belongs to the
        // replacement.
        g_profilesOnDiskAtWrites.clear();
        g_watchedProfiles = Profiles();
        g_writesFail = fails;
        g_userFileWrite = WatchingWrite;
        StderrCapture stderrCapture;
        const bool replaced = m.ReplaceProfiles(L"Anna", "Novice", {L"Player", L"Boris"});
        const std::string log = stderrCapture.Take();
        // Put back before the next start, which must be able to write even in the pass where the
        // replacement failed.
        g_userFileWrite = ::write;
        EXPECT_EQ(replaced, !fails);
        ASSERT_FALSE(g_profilesOnDiskAtWrites.empty());
        // Both old players were still on disk at the first write. Had they been deleted first, the
        // entry would lack them.
        EXPECT_EQ(g_profilesOnDiskAtWrites.front(), "Player,Boris") << "Anna's file is written first";
        EXPECT_EQ(m.GetCurrentProfile()->name, L"Anna") << "the typed player plays this run either way";
        EXPECT_EQ(fs::exists(Profiles() / "Anna" / "Anna.prf"), !fails);
        EXPECT_EQ(fs::exists(Profiles() / "Player" / "Player.prf"), fails);
        EXPECT_EQ(fs::exists(Profiles() / "Boris" / "Boris.prf"), fails);
        // After a failure memory holds the two old players and Anna. The next start finds two,
        // because her file never reached the disk.
        EXPECT_EQ(m.profiles.size(), fails ? 3u : 1u);
        EXPECT_EQ(log.find("Anna.prf.tmp could not be written in full") != std::string::npos, fails) << log;
        StartGame();
        EXPECT_EQ(m.profiles.size(), fails ? 2u : 1u) << "the next run finds what the disk kept";
    }
    g_writesFail = false;
}

// The start-up player retyped under its own name is written over, and its progress goes.
TEST_F(ProfileTest, ReplacingAPlayerByItsOwnNameStartsItAfresh) {
    StartGame();
    WriteFile(Profiles() / "Player" / "Player.save", "progress");
    // The same name is both the new player and the one to remove, so removing the old ones must
    // spare the profile just written.
    EXPECT_TRUE(m.ReplaceProfiles(L"Player", "Novice", {L"Player"}));
    EXPECT_TRUE(fs::exists(Profiles() / "Player" / "Player.prf"));
    EXPECT_FALSE(fs::exists(Profiles() / "Player" / "Player.save"));
    EXPECT_EQ(m.profiles.size(), 1u);
}

// Nothing can be written into the game's user-data folder: every failed write names its file
// in the log, the players on disk stay as they were, and the run goes on with them in memory.
TEST_F(ProfileTest, AReadOnlyUserDataFolderLosesNothingSilently) {
    StartGame();
    // The bytes from before the failed save, for comparison once the folder can be written again.
    const std::string prf = ReadFile(Profiles() / "Player" / "Player.prf");
    {
        // Both guards end with this block, before the folder is removed and made anew further
        // down.
        const ReadOnlyFolder readOnly(Profiles() / "Player");
        const ReadOnlyFolder readOnlyProfiles(Profiles());
        StderrCapture stderrCapture;
        m.GetCurrentProfile()->settings.playMode = 2;
        EXPECT_FALSE(m.GetCurrentProfile()->Save());
        // A profile comes back although its folder could not be made, so the player can go on in
        // memory.
        EXPECT_EQ(m.CreateProfile(L"Anna", "Novice")->name, L"Anna");
        const std::string log = stderrCapture.Take();
        EXPECT_NE(log.find("Player.prf.tmp cannot be written (Permission denied)"), std::string::npos) << log;
        EXPECT_NE(log.find("Profiles/Anna cannot be made (Permission denied); the profile is not saved"),
                  std::string::npos)
            << log;
    }
    // The failed save stopped at the temporary file, so the profile on disk still has its old
    // bytes.
    EXPECT_EQ(ReadFile(Profiles() / "Player" / "Player.prf"), prf);
    EXPECT_FALSE(fs::exists(Profiles() / "Anna"));

    // An empty game folder makes the next start a first run, this time with nowhere to put the
    // default player.
    fs::remove_all(game_);
    fs::create_directories(game_);
    const ReadOnlyFolder readOnly(game_);
    StderrCapture stderrCapture;
    StartGame();
    const std::string log = stderrCapture.Take();
    ASSERT_NE(m.GetCurrentProfile(), nullptr) << "a first run in a read-only folder still plays";
    EXPECT_EQ(m.GetCurrentProfile()->name, L"Player");
    EXPECT_NE(log.find("Profiles/Player cannot be made (Permission denied)"), std::string::npos) << log;
}

}  // namespace
