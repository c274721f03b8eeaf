/*
 * Points the engine's file callbacks at a map from names to bytes, so tests load scripts and
 * images without touching the disk. SetUp installs the callbacks after the base's own setup, and
 * TearDown removes them before the base's teardown. Files() and the callbacks reach the same
 * static map, which is cleared at both ends so that no test sees another's files.
 */
#include "resource_fixture.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "fontgen/png_writer.h"
#include "stderr_capture.h"

namespace {

char* ReadFromMemory(const char* fileName, uint32_t* size) {
    const auto found = ResourceTestFiles().find(fileName);
    if (found == ResourceTestFiles().end()) {
        return nullptr;
    }
    const std::string& bytes = found->second;
    // One byte more than the reported size: the closing zero lets text be read as a C string.
    // FreeMemory releases the buffer with free, so it has to come from malloc.
    char* copy = static_cast<char*>(std::malloc(bytes.size() + 1));
    std::memcpy(copy, bytes.data(), bytes.size());
    copy[bytes.size()] = '\0';
    *size = static_cast<uint32_t>(bytes.size());
    return copy;
}

int FreeMemory(char* buffer) {
    std::free(buffer);
    return 1;
}

}  // namespace

std::map<std::string, std::string>& ResourceTestFiles() {
    static std::map<std::string, std::string> files;
    return files;
}

void ResourceTest::SetUp() {
    EngineTest::SetUp();
    Files().clear();
    hge_->System_SetState(HGE_FILEREADFUNC, ReadFromMemory);
    hge_->System_SetState(HGE_FILEFREEFUNC, FreeMemory);
}

void ResourceTest::TearDown() {
    hge_->System_SetState(HGE_FILEREADFUNC, nullptr);
    hge_->System_SetState(HGE_FILEFREEFUNC, nullptr);
    Files().clear();
    EngineTest::TearDown();
}

std::map<std::string, std::string>& ResourceTest::Files() {
    return ResourceTestFiles();
}

std::string ResourceTest::Png(int w, int h, uint32_t colour) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < w * h; ++i) {
        rgba.insert(rgba.end(), {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                                 static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 24)});
    }
    std::vector<uint8_t> png;
    EXPECT_TRUE(fontgen::EncodePng(w, h, rgba, &png));
    return {png.begin(), png.end()};
}

std::vector<std::string> ResourceTest::LogOf(const std::function<void()>& run) {
    StderrCapture capture;
    run();
    std::istringstream text(capture.Take());
    std::vector<std::string> lines;
    // Nothing captured gives an empty vector, which is what tests compare with to demand silence.
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::unique_ptr<hgeResourceManager> ResourceTest::Load(const std::string& script,
                                                       std::vector<std::string>* log, bool hashNames) {
    Files()["t.res"] = script;
    std::unique_ptr<hgeResourceManager> rm;
    // Built inside the lambda so that whatever the constructor logs while parsing is captured.
    const auto lines = LogOf([&] { rm = std::make_unique<hgeResourceManager>("t.res", hashNames); });
    if (log != nullptr) {
        *log = lines;
    }
    return rm;
}
