#include "game_run.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <thread>

#include "core/png_decoder.h"
#include "test_folder.h"

namespace fs = std::filesystem;

namespace {

// KELMORA_E2E_GAME names another assembled game folder to run instead of this tree's: the
// Release game's (build/release/game), to play the window's cases without the sanitizers'
// timing.
const fs::path kGame =
    std::getenv("KELMORA_E2E_GAME") != nullptr ? std::getenv("KELMORA_E2E_GAME") : KELMORA_GAME_DIR;

std::string ReadFileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The engine opens its log on the first line, and a clean run writes none; to see where
// the log goes the run plants this one known line (an ignored snapshot request).
constexpr char kPlantedItem[] = "not-a-frame";
// Only the frames a run looks at are drawn: rasterising the others costs a quarter of a run.
constexpr char kHeadless[] = "KELMORA_HEADLESS=1 KELMORA_DESKTOP=1024x768 KELMORA_DRAW=snapshots";
constexpr char kPlantedLine[] = "KELMORA_SNAPSHOTS: \"not-a-frame\" is not frame:file; ignored";

// The engine's log has no levels: the program writes a line only to report something wrong
// ("Can't ...", "Script '...' not found.", "... has incorrect format.", "... failed",
// "...; ignored", "...; no sound will play" and the like). So every line of a clean run
// is an error or a warning, save the planted one and those that only name the renderer.
std::vector<std::string> ErrorLines(const std::string& log) {
    std::vector<std::string> errors;
    for (const std::string& line : Lines(log)) {
        if (line != kPlantedLine && line.rfind("Renderer: ", 0) != 0) {
            errors.push_back(line);
        }
    }
    return errors;
}

// A sanitizer or a crash handler reporting on the way out means the shutdown was not orderly.
bool ReportsCrash(const std::string& output) {
    for (const char* marker : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "Segmentation fault"}) {
        if (output.find(marker) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Whether a process of the group still runs; a zombie has closed its files already.
bool GroupLives(pid_t group) {
    std::error_code unreadable;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", unreadable)) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
            continue;
        }
        // After the command's name: the state, the parent and the group.
        std::istringstream fields(line.substr(line.rfind(')') + 1));
        char state = 0;
        pid_t parent = 0;
        pid_t processGroup = 0;
        if (fields >> state >> parent >> processGroup && processGroup == group && state != 'Z') {
            return true;
        }
    }
    return false;
}

}  // namespace

bool NearRgb(uint32_t a, uint32_t b) {
    for (int shift : {16, 8, 0}) {
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > 12) {
            return false;
        }
    }
    return true;
}

Snapshot::Snapshot(const fs::path& png, Expect expect) {
    const std::string bytes = ReadFileText(png);
    int colorType = 0;
    if (!bytes.empty()) {
        pixels_ = DecodePngImage(reinterpret_cast<const uint8_t*>(bytes.data()),
                                 static_cast<uint32_t>(bytes.size()), &width_, &height_, &colorType);
    }
    bytes_ = colorType == 6 ? 4 : 3;
    if (pixels_ != nullptr && expect == Expect::Drawn && Blank()) {
        refused_ = true;
        ADD_FAILURE() << png.filename().string() << " is black or blank: the game drew nothing to look at";
    }
}

// Fewer than one pixel in a hundred stands out from the first pixel's colour, or from black:
// a cursor or a speck of a fade is all there is. A drawn frame is told at once.
bool Snapshot::Blank() const {
    const uint32_t first = Rgb(0, 0);
    const int few = width_ * height_ / 100;
    int standOut = 0;
    int lit = 0;
    for (int y = 0; y < height_ && (standOut < few || lit < few); ++y) {
        for (int x = 0; x < width_; ++x) {
            const uint32_t rgb = Rgb(x, y);
            standOut += NearRgb(rgb, first) ? 0 : 1;
            lit += Red(rgb) > 0x10 || Green(rgb) > 0x10 || Blue(rgb) > 0x10 ? 1 : 0;
        }
    }
    return standOut < few || lit < few;
}

Snapshot::~Snapshot() {
    if (pixels_ != nullptr) {
        FreePngImage(pixels_);
    }
}

// Rows are B, G, R.
uint32_t Snapshot::Rgb(int x, int y) const {
    const uint8_t* pixel = pixels_ + (static_cast<size_t>(y) * width_ + x) * bytes_;
    return static_cast<uint32_t>(pixel[2]) << 16 | static_cast<uint32_t>(pixel[1]) << 8 | pixel[0];
}

bool Snapshot::Near(int x, int y, uint32_t rgb) const {
    return NearRgb(Rgb(x, y), rgb);
}

int Snapshot::LightPixels(Point at, Point size, int floor) const {
    const auto above = [floor](uint32_t rgb, int shift) {
        return static_cast<int>((rgb >> shift) & 0xFF) > floor;
    };
    return PixelsWhere(at, size, [&](uint32_t rgb) { return above(rgb, 16) && above(rgb, 8) && above(rgb, 0); });
}

int Snapshot::SparklePixels(Point at, int reach) const {
    return PixelsWhere({at.x - reach, at.y - reach}, {2 * reach + 1, 2 * reach + 1}, [](uint32_t rgb) {
        return std::min({Red(rgb), Green(rgb), Blue(rgb)}) >= 0xE8;
    });
}

int Snapshot::PixelsWhere(Point at, Point size, const std::function<bool(uint32_t)>& wanted) const {
    int count = 0;
    for (int y = at.y; y < at.y + size.y; ++y) {
        for (int x = at.x; x < at.x + size.x; ++x) {
            count += wanted(Rgb(x, y)) ? 1 : 0;
        }
    }
    return count;
}

void GameRunTest::SetUp() {
    root_ = FreshTestFolder("kelmora_e2e_");
    fs::create_directories(root_ / "game");
    fs::create_directories(root_ / "userdata");
    // The sanitized program is hundreds of megabytes: linked where the folders share a disk.
    // A hard link, not a symbolic one, so that the program finds its data beside the link.
    for (const char* file : {"kelmora", "VFS.so", "theora.so", "window.so"}) {
        std::error_code linked;
        fs::create_hard_link(kGame / file, root_ / "game" / file, linked);
        if (linked) {
            fs::copy_file(kGame / file, root_ / "game" / file);
        }
    }
    fs::copy(kGame / "branding", root_ / "game" / "branding", fs::copy_options::recursive);
}

void GameRunTest::TearDown() {
    // KELMORA_E2E_KEEP keeps the run's folder (its snapshots and log) for a look at them.
    if (std::getenv("KELMORA_E2E_KEEP") == nullptr) {
        fs::remove_all(root_);
    }
}

void GameRunTest::AddLooseFiles() {
    fs::copy(kGame / "Data", root_ / "game" / "Data", fs::copy_options::recursive);
}

void GameRunTest::AddPack() {
    fs::create_directories(root_ / "game" / "Packs");
    fs::copy_file(kGame / "Packs" / "pack.dat", root_ / "game" / "Packs" / "pack.dat");
}

fs::path GameRunTest::SnapshotPath(int frame) const {
    return root_ / ("frame" + std::to_string(frame) + ".png");
}

fs::path GameRunTest::Profiles() const {
    return root_ / "userdata" / "Quorvane Games" / "Kelmora" / "Profiles";
}

void GameRunTest::ForgetUserData() const {
    fs::remove_all(root_ / "userdata");
    fs::create_directories(root_ / "userdata");
}

std::string GameRunTest::ReadText(const fs::path& path) {
    return ReadFileText(path);
}

int GameRunTest::LastFrame(const std::string& script) {
    int frame = 0;
    for (size_t at = 0; at < script.size();) {
        // Comment lines and empty lines are skipped, as the engine skips them.
        if (script[at] != '#' && script[at] != '\n') {
            const int number = std::stoi(script.substr(at + (script[at] == '+' ? 1 : 0)));
            frame = script[at] == '+' ? frame + number : number;
        }
        const size_t end = script.find('\n', at);
        at = end == std::string::npos ? script.size() : end + 1;
    }
    return frame;
}

std::set<std::string> GameRunTest::HeardAt(int frame) const {
    std::set<std::string> heard;
    for (const std::string& line : Lines(ReadFileText(root_ / "audio.txt"))) {
        const size_t blank = line.find(' ');
        if (blank == std::string::npos || blank + 2 > line.size() || std::stoi(line) > frame) {
            continue;
        }
        const std::string name = line.substr(blank + 2);
        if (line[blank + 1] == '+') {
            heard.insert(name);
        } else {
            heard.erase(name);
        }
    }
    return heard;
}

std::set<std::string> GameRunTest::HeardFrom(int frame) const {
    std::set<std::string> heard;
    for (const std::string& line : Lines(ReadFileText(root_ / "audio.txt"))) {
        const size_t blank = line.find(' ');
        if (blank != std::string::npos && blank + 2 <= line.size() && line[blank + 1] == '+' &&
            std::stoi(line) >= frame) {
            heard.insert(line.substr(blank + 2));
        }
    }
    return heard;
}

std::string GameRunTest::Command(const std::string& settings, int frames, const std::vector<int>& snapshots,
                                 const std::string& inputScript) const {
    std::string list = kPlantedItem;
    for (const int frame : snapshots) {
        list += "," + std::to_string(frame) + ":" + SnapshotPath(frame).string();
    }
    std::string input;
    if (!inputScript.empty()) {
        std::ofstream(root_ / "input.txt") << inputScript;
        input = " KELMORA_INPUT='" + (root_ / "input.txt").string() + "'";
    }
    // The limit only catches a hung run: a loaded two-core machine runs the longest plays
    // (the lens games draw the scene twice a frame) for well over two minutes. In the
    // foreground, timeout keeps the game in the run's process group, where Kill reaches it.
    const fs::path start = startFolder_.empty() ? root_ / "game" : startFolder_;
    return "cd '" + start.string() + "' && XDG_DATA_HOME='" + (root_ / "userdata").string() + "' " +
           settings + " " + environment_ + " KELMORA_FRAMES=" + std::to_string(frames) + input + " KELMORA_SNAPSHOTS='" + list +
           "' KELMORA_AUDIO_RECORD='" + (root_ / "audio.txt").string() + "' timeout --foreground 400 '" +
           (root_ / "game" / "kelmora").string() + "' " + switches_ + " > '" +
           (root_ / "output.txt").string() + "' 2>&1";
}

RunResult GameRunTest::Run(int frames, const std::vector<int>& snapshots,
                           const std::string& inputScript) const {
    return Collect(std::system(Command(kHeadless, frames, snapshots, inputScript).c_str()));
}

RunResult GameRunTest::RunWith(const std::string& settings, int frames, const std::string& inputScript) const {
    return Collect(std::system(Command(std::string(kHeadless) + " " + settings, frames, {}, inputScript).c_str()));
}

pid_t GameRunTest::StartWindowed(const std::string& renderer, int frames,
                                 const std::string& inputScript) const {
    // D-Bus, opened underneath by the display libraries, keeps a buffer for the life of the
    // process, and the GL driver unloaded at exit leaves blocks whose frames then resolve to
    // no module or to the sanitizer's own: no leaks of the game's.
    const fs::path suppressions = root_ / "lsan_suppressions.txt";
    std::ofstream(suppressions) << "leak:libdbus-1.so\nleak:<unknown module>\nleak:libasan.so\n";
    // No sound server in a test: SDL's dummy audio device takes the mixer's output.
    const std::string command =
        Command("KELMORA_HEADLESS=0 KELMORA_RENDERER=" + renderer +
                    " SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions='" + suppressions.string() + "'",
                frames, {}, inputScript);
    return Spawn(command);
}

pid_t GameRunTest::StartHeadless(int frames, const std::string& inputScript) const {
    return Spawn(Command(kHeadless, frames, {}, inputScript));
}

pid_t GameRunTest::Spawn(const std::string& command) {
    const char* arguments[] = {"sh", "-c", command.c_str(), nullptr};
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t child = -1;
    const int failed =
        posix_spawn(&child, "/bin/sh", nullptr, &attributes, const_cast<char* const*>(arguments), environ);
    posix_spawnattr_destroy(&attributes);
    return failed != 0 ? -1 : child;
}

RunResult GameRunTest::Kill(pid_t run) const {
    if (run > 0) {
        ::kill(-run, SIGKILL);
    }
    RunResult result = Finish(run);
    // The game under the shell may outlive it for a moment, holding its single-instance lock
    // until its files close: the next run waits until the group is gone.
    for (int wait = 0; run > 0 && wait < 1000 && GroupLives(run); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return result;
}

bool GameRunTest::Running(pid_t run) {
    siginfo_t info{};
    return run > 0 && waitid(P_PID, static_cast<id_t>(run), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

RunResult GameRunTest::Finish(pid_t run) const {
    int status = 0;
    return Collect(run > 0 && waitpid(run, &status, 0) == run ? status : -1);
}

RunResult GameRunTest::Collect(int status) const {
    RunResult result;
    if (status != -1 && WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    result.output = ReadText(root_ / "output.txt");
    const fs::path log = root_ / "userdata" / "Quorvane Games" / "Kelmora" / "kelmora.log";
    result.logFound = fs::is_regular_file(log);
    result.log = ReadText(log);
    return result;
}

void GameRunTest::ExpectExit(const RunResult& run, const std::vector<std::string>& expectedLines) const {
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(ReportsCrash(run.output)) << run.output;
    EXPECT_TRUE(run.logFound) << "no kelmora.log in the user-data folder";
    EXPECT_NE(run.log.find(kPlantedLine), std::string::npos) << run.log;
    EXPECT_FALSE(fs::exists(root_ / "game" / "kelmora.log"));
    EXPECT_EQ(ErrorLines(run.log), expectedLines);
}

std::string At(Point p) {
    return std::to_string(p.x) + " " + std::to_string(p.y);
}

std::string Between(const std::string& text, const std::string& open, const std::string& close, size_t from) {
    const size_t begin = text.find(open, from);
    const size_t end = begin == std::string::npos ? begin : text.find(close, begin + open.size());
    return end == std::string::npos ? std::string()
                                    : text.substr(begin + open.size(), end - begin - open.size());
}

Point ReadPoint(const std::string& position) {
    return {std::stoi(Between(position, "<x>", "</x>")), std::stoi(Between(position, "<y>", "</y>"))};
}

std::vector<int> Numbers(const std::string& text) {
    std::vector<int> numbers;
    for (size_t at = 0; at < text.size();) {
        const size_t comma = std::min(text.find(',', at), text.size());
        numbers.push_back(std::stoi(text.substr(at, comma - at)));
        at = comma + 1;
    }
    return numbers;
}
