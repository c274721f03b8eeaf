/*
 * Provides the game's operating-system services on Linux. Several lookups fall back from one
 * source to the next, such as an environment variable, the account database and a fixed default,
 * instead of failing. DesktopSize and RequestFront call function pointers installed from outside,
 * held in atomics so that one thread can replace them while another reads. A Thread shares two
 * flags with its body: one asks it to stop, the other reports that it has returned.
 */
#include "os/os.h"

#include <dlfcn.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace os {

namespace {

constexpr Size kDefaultDesktop{1024, 768};

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// "WxH" with both sides positive; anything else is not a size.
bool ParseSize(const std::string& text, Size& size) {
    int width = 0;
    int height = 0;
    char rest = 0;
    // The trailing %c catches leftovers: "800x600" fills two fields and passes, "800x600px" fills
    // three and is refused.
    if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &rest) != 2 || width <= 0 || height <= 0 ||
        width > 32768 || height > 32768) {
        return false;
    }
    size = {width, height};
    return true;
}

}  // namespace

void Thread::Start(Body body) {
    // Waits for an earlier body to return but does not ask it to stop. The flags are reset only
    // afterwards, since that body was using them.
    Join();
    stopRequested_ = false;
    finished_ = false;
    thread_ = std::thread([this, body = std::move(body)] {
        body(stopRequested_);
        // Lets Running answer false before the thread has been joined.
        finished_ = true;
    });
}

void Thread::Join() {
    if (!thread_.joinable()) {
        return;
    }
    // A body that stops its own thread cannot wait for itself.
    if (thread_.get_id() == std::this_thread::get_id()) {
        thread_.detach();
    } else {
        thread_.join();
    }
}

void LowerThreadPriority(int niceSteps) {
    // On Linux, PRIO_PROCESS with a thread id changes that thread alone; from nice 0, 5 steps give
    // nice 5.
    const pid_t thread = gettid();
    setpriority(PRIO_PROCESS, thread, getpriority(PRIO_PROCESS, thread) + niceSteps);
}

ModuleHandle LoadModule(const std::string& fileName) {
    // A bare name is looked up beside the executable only, never on the library search path.
    const std::string path =
        fileName.find('/') == std::string::npos ? ExecutableFolder() + "/" + fileName : fileName;
    // A missing file just gives null; one that is there but cannot be loaded is also reported on
    // stderr.
    if (!FileExists(path)) {
        return nullptr;
    }
    // RTLD_NOW makes unresolved functions fail here rather than at their first call; RTLD_LOCAL
    // keeps the module's symbols out of the lookups of libraries loaded later.
    ModuleHandle module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "Cannot load module %s: %s\n", path.c_str(), dlerror());
    }
    return module;
}

void* FindModuleSymbol(ModuleHandle module, const char* name) {
    if (!module || !name) {
        return nullptr;
    }
    return dlsym(module, name);
}

void FreeModule(ModuleHandle module) {
    if (module) {
        dlclose(module);
    }
}

std::string ExecutableFolder() {
    std::error_code error;
    // The link names the running binary whatever the working directory is; only when it cannot be
    // read does the working directory stand in.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return ".";
    }
    return executable.parent_path().string();
}

std::string AppDataFolder() {
    const std::string dataHome = Environment("XDG_DATA_HOME");
    // A relative path is ignored, as its meaning would change with the working directory.
    if (!dataHome.empty() && dataHome.front() == '/') {
        return dataHome;
    }
    std::string home = Environment("HOME");
    if (home.empty()) {
        if (const passwd* user = getpwuid(getuid())) {
            home = user->pw_dir;
        }
    }
    return (home.empty() ? std::string(".") : home) + "/.local/share";
}

bool CreateFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // create_directories returns false for a folder that already exists, so the answer comes from
    // looking afterwards.
    return std::filesystem::is_directory(path, error);
}

bool FileExists(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link to a regular file counts; a folder does not.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string UserName() {
    // The account database goes before USER, and the fixed name below keeps the result from being
    // empty.
    if (const passwd* user = getpwuid(getuid()); user && user->pw_name && *user->pw_name) {
        return user->pw_name;
    }
    const std::string name = Environment("USER");
    return name.empty() ? "Player" : name;
}

LocalTime Now() {
    const auto now = std::chrono::system_clock::now();
    const auto sinceEpoch = now.time_since_epoch();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Taken from the same instant as the seconds, so the two agree: 12.345 s after the epoch gives
    // 345.
    const auto millisecond = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
    return {local.tm_year + 1900,
            local.tm_mon + 1,
            local.tm_mday,
            local.tm_hour,
            local.tm_min,
            local.tm_sec,
            static_cast<int>(millisecond)};
}

namespace {
std::atomic<DesktopSizeSource> desktopSizeSource{nullptr};
std::atomic<FrontRequestHandler> frontRequestHandler{nullptr};
}  // namespace

void SetFrontRequestHandler(FrontRequestHandler handler) {
    frontRequestHandler = handler;
}

void RequestFront() {
    // Read once into a local, so a handler cleared after the test is not called as null.
    if (const FrontRequestHandler handler = frontRequestHandler) {
        handler();
    }
}

void SetDesktopSizeSource(DesktopSizeSource source) {
    desktopSizeSource = source;
}

Size DesktopSize() {
    // Without a display to ask, the configured size, so start-up has a sane screen to lay out.
    Size size = kDefaultDesktop;
    // The display's answer wins over KELMORA_DESKTOP, which wins over the default.
    const DesktopSizeSource source = desktopSizeSource;
    if (source && source(&size)) {
        return size;
    }
    const std::string setting = Environment("KELMORA_DESKTOP");
    if (!setting.empty() && !ParseSize(setting, size)) {
        std::fprintf(stderr, "KELMORA_DESKTOP=%s is not WIDTHxHEIGHT; using %dx%d\n", setting.c_str(),
                     kDefaultDesktop.width, kDefaultDesktop.height);
        size = kDefaultDesktop;
    }
    return size;
}

bool Headless() {
    const std::string setting = Environment("KELMORA_HEADLESS");
    return !setting.empty() && setting != "0";
}

void ShowMessageBox(const std::string& title, const std::string& text) {
    std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
    std::fflush(stderr);
}

}  // namespace os
