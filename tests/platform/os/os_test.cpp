/*
 * Checks the os layer through its public calls alone: threads, loadable modules, folders, desktop
 * settings, the clock, the user name and message boxes. The tests that depend on the environment
 * walk a table of settings, put each one in place with a ScopedEnv for one pass of the loop, and
 * compare the answer with the row's expectation. Text sent to standard error is taken through
 * StderrCapture, either to be checked or just to be dropped.
 */
#include "os/os.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "scoped_env.h"
#include "stderr_capture.h"

namespace {

// The process id in the path keeps test programs running at the same time apart. Leftovers under
// that name are removed, but the folder itself is not created: the caller gets a path where
// nothing exists yet.
std::filesystem::path TempFolder(const char* name) {
    auto path = std::filesystem::temp_directory_path() / ("kelmora_os_" + std::to_string(getpid())) / name;
    std::filesystem::remove_all(path);
    return path;
}

TEST(Thread, StopRequestReachesTheBodyAndJoins) {
    os::Thread thread;
    std::atomic<bool> started{false};
    std::atomic<bool> sawStop{false};
    thread.Start([&](const std::atomic<bool>& stop) {
        started = true;
        while (!stop) {
            std::this_thread::yield();
        }
        sawStop = true;
    });
    // Without this wait Running() could be asked before the body had run at all. sawStop is set
    // after the body's loop, so finding it true right after Stop() shows that Stop() waited for
    // the body.
    while (!started) {
        std::this_thread::yield();
    }
    EXPECT_TRUE(thread.Running());
    thread.Stop();
    EXPECT_TRUE(sawStop);
    EXPECT_FALSE(thread.Running());
}

TEST(Thread, CanBeStartedAgainAfterItEnded) {
    os::Thread thread;
    // A plain int is enough because Join() comes before the next Start() and before the final
    // read, so no two threads touch it at once.
    int runs = 0;
    for (int i = 0; i < 2; ++i) {
        thread.Start([&](const std::atomic<bool>&) { ++runs; });
        thread.Join();
    }
    EXPECT_EQ(runs, 2);
}

TEST(Modules, AreFoundBesideTheExecutableOnly) {
    os::ModuleHandle module = os::LoadModule("test_module.so");
    ASSERT_NE(module, nullptr);
    // The cast must match the export's real signature, and the pointer may be called only while
    // the module is loaded, hence FreeModule comes last.
    auto answer = reinterpret_cast<int (*)()>(os::FindModuleSymbol(module, "KelmoraTestAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(os::FindModuleSymbol(module, "NoSuchExport"), nullptr);
    os::FreeModule(module);

    // The C library is on the search path but not beside us: not found.
    for (const char* name : {"missing_module.so", "libc.so.6", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(os::LoadModule(name), nullptr);
    }
    EXPECT_EQ(os::FindModuleSymbol(nullptr, "KelmoraTestAnswer"), nullptr);
    os::FreeModule(nullptr);
}

TEST(Folders, AppDataFollowsXdgThenHome) {
    // An empty or relative XDG_DATA_HOME counts as unset: "relative/path" with HOME "/home/a"
    // gives "/home/a/.local/share".
    const struct {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/data/home", "/home/a", "/data/home"},
        {nullptr, "/home/a", "/home/a/.local/share"},
        {"", "/home/a", "/home/a/.local/share"},
        {"relative/path", "/home/a", "/home/a/.local/share"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(os::AppDataFolder(), c.expected);
    }
}

TEST(Folders, CreateMakesParentsAndFileExistsMeansRegularFile) {
    const auto root = TempFolder("create");
    const auto nested = root / "a" / "b" / "c";
    EXPECT_TRUE(os::CreateFolder(nested.string()));
    // The second call finds the whole path in place and must still report success.
    EXPECT_TRUE(os::CreateFolder(nested.string()));
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_FALSE(os::FileExists(nested.string()));
    const auto file = nested / "file.txt";
    std::FILE* out = std::fopen(file.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fclose(out);
    EXPECT_TRUE(os::FileExists(file.string()));
    // A folder cannot be made where a file stands.
    EXPECT_FALSE(os::CreateFolder((file / "sub").string()));
    // The parent is the folder named after the process id, so nothing of this run stays behind.
    std::filesystem::remove_all(root.parent_path());
}

TEST(Desktop, HeadlessSizeComesFromTheSetting) {
    // A setting is taken whole or not at all: "0x600" gives 1024x768, not 1024x600, and the
    // trailing x spoils "800x600x".
    const struct {
        const char* setting;
        int width, height;
    } cases[] = {
        {nullptr, 1024, 768},  {"1280x800", 1280, 800}, {"800x600x", 1024, 768}, {"0x600", 1024, 768},
        {"-5x600", 1024, 768}, {"wide", 1024, 768},     {"", 1024, 768},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "(unset)");
        ScopedEnv desktop("KELMORA_DESKTOP", c.setting);
        StderrCapture stderrCapture;
        const os::Size size = os::DesktopSize();
        stderrCapture.Take();
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

// The engine and the game's pacing read one rule, so "yes" is headless for both.
TEST(Desktop, HeadlessIsAnySettingButZero) {
    const struct {
        const char* setting;
        bool headless;
    } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"1", true}, {"yes", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "(unset)");
        ScopedEnv headless("KELMORA_HEADLESS", c.setting);
        EXPECT_EQ(os::Headless(), c.headless);
    }
}

TEST(Clock, LocalTimeFieldsAreInRange) {
    const os::LocalTime now = os::Now();
    // The ranges also catch raw C tm fields, where the year counts from 1900 and January is month
    // 0. Second 60 is allowed for a leap second.
    EXPECT_GE(now.year, 2020);
    EXPECT_TRUE(now.month >= 1 && now.month <= 12);
    EXPECT_TRUE(now.day >= 1 && now.day <= 31);
    EXPECT_TRUE(now.hour >= 0 && now.hour <= 23);
    EXPECT_TRUE(now.minute >= 0 && now.minute <= 59);
    EXPECT_TRUE(now.second >= 0 && now.second <= 60);
    EXPECT_TRUE(now.millisecond >= 0 && now.millisecond <= 999);
}

TEST(User, NameIsNeverEmpty) {
    EXPECT_FALSE(os::UserName().empty());
}

TEST(MessageBox, GoesToStandardError) {
    StderrCapture stderrCapture;
    os::ShowMessageBox("Kelmora", "Cannot find Data/main.res");
    const std::string printed = stderrCapture.Take();
    // Title and text are searched for separately, so the layout between them is free to change.
    EXPECT_NE(printed.find("Kelmora"), std::string::npos);
    EXPECT_NE(printed.find("Cannot find Data/main.res"), std::string::npos);
}

}  // namespace
