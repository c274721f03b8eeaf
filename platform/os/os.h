// Stand-ins for the few operating-system services the game uses: locks, threads,
// modules loaded at run time, folders, the user, the clock and message boxes.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace os {

// A recursive lock: the same thread may enter it again (description loading nests).
class CriticalSection {
public:
    void Enter() { mutex_.lock(); }
    void Leave() { mutex_.unlock(); }
    bool TryEnter() { return mutex_.try_lock(); }
    // BasicLockable, so std::lock_guard works.
    void lock() { Enter(); }
    void unlock() { Leave(); }

private:
    std::recursive_mutex mutex_;
};

// A worker thread that is asked to stop and then joined; threads are never killed,
// since a killed thread may hold a lock forever.
class Thread {
public:
    using Body = std::function<void(const std::atomic<bool>& stopRequested)>;
    Thread() = default;
    ~Thread() { Stop(); }
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    void Start(Body body);
    void RequestStop() { stopRequested_ = true; }
    void Join();
    void Stop() {
        RequestStop();
        Join();
    }
    [[nodiscard]] bool Running() const { return thread_.joinable() && !finished_; }

private:
    std::thread thread_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> finished_{false};
};

// Lowers the calling thread's scheduling priority by this many nice levels; failing to is
// harmless, so it is not reported.
void LowerThreadPriority(int niceSteps);

// A shared library loaded from the executable's folder by its Linux file name.
using ModuleHandle = void*;
[[nodiscard]] ModuleHandle LoadModule(const std::string& fileName);
[[nodiscard]] void* FindModuleSymbol(ModuleHandle module, const char* name);
void FreeModule(ModuleHandle module);
[[nodiscard]] std::string ExecutableFolder();

// $XDG_DATA_HOME, else ~/.local/share: the per-user application-data folder.
[[nodiscard]] std::string AppDataFolder();
// Creates a folder and its missing parents; true when it exists afterwards.
bool CreateFolder(const std::string& path);
[[nodiscard]] bool FileExists(const std::string& path);
[[nodiscard]] std::string UserName();

struct LocalTime {
    int year, month, day, hour, minute, second, millisecond;
};
[[nodiscard]] LocalTime Now();

struct Size {
    int width, height;
};
// Headless: KELMORA_DESKTOP=WxH, else 1024x768. Windowed: the display the window opens on.
[[nodiscard]] Size DesktopSize();
// The windowed engine answers DesktopSize from the display while it lives (null: none);
// a source that returns false leaves the configured size.
using DesktopSizeSource = bool (*)(Size* size);
void SetDesktopSizeSource(DesktopSizeSource source);
// KELMORA_HEADLESS set to anything but "0": the engine and the game read this one rule.
[[nodiscard]] bool Headless();

// A later copy of the game asks this one to come to the front (single_instance.h): the engine
// installs the handler that brings its window forward while it lives (null: none). The
// handler may run on any thread.
using FrontRequestHandler = void (*)();
void SetFrontRequestHandler(FrontRequestHandler handler);
void RequestFront();

// Logged to stderr; a dialog only when a window exists.
void ShowMessageBox(const std::string& title, const std::string& text);

}  // namespace os
