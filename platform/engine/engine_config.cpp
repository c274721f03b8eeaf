/*
 * Turns environment variables into an EngineConfig. Each setting starts from its default in the
 * header, and the numbers and frame:file items are checked before they replace it. Complaints are
 * gathered in the caller's list instead of being logged here, and a bad value never stops the rest
 * from being read.
 */
#include "engine/engine_config.h"

#include <cstdlib>
#include <sstream>

#include "os/os.h"

namespace {

// A variable set to nothing counts as unset, so it raises no warning. The text belongs to the
// environment; callers copy or parse it at once.
const char* Env(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

bool ParseInt(const std::string& text, int* out) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // An empty text needs its own test, because strtol would stop at its end and give 0. "12x"
    // fails as parsing stops at the x. A number too large for long comes back as the largest long,
    // which the upper bound refuses. On failure *out stays untouched, so KELMORA_FRAMES keeps its
    // default.
    if (text.empty() || *end != '\0' || value < 0 || value > 1000000000L) {
        return false;
    }
    *out = static_cast<int>(value);
    return true;
}

// A "frame:file" item with a frame from 1.
bool ParseFrameAndFile(const std::string& item, std::pair<int, std::string>* out) {
    size_t colon = item.find(':');
    int frame = 0;
    // Only the first colon splits, so "120:a:b.png" gives frame 120 and file "a:b.png". "0:a.png",
    // ":a.png" and "120:" are all refused.
    if (colon == std::string::npos || colon + 1 == item.size() || !ParseInt(item.substr(0, colon), &frame) ||
        frame == 0) {
        return false;
    }
    *out = {frame, item.substr(colon + 1)};
    return true;
}

void ParseSnapshots(const std::string& text, EngineConfig* config, std::vector<std::string>* warnings) {
    std::stringstream list(text);
    std::string item;
    // A comma always ends an item, so a file name can't contain one. "10:a.png,x,20:b.png" keeps
    // frames 10 and 20 and warns about "x".
    while (std::getline(list, item, ',')) {
        std::pair<int, std::string> snapshot;
        if (!ParseFrameAndFile(item, &snapshot)) {
            warnings->push_back("KELMORA_SNAPSHOTS: \"" + item + "\" is not frame:file; ignored");
            continue;
        }
        config->snapshots.push_back(std::move(snapshot));
    }
}

// The whole text is one item here, so commas stay in the file name. Both fields are set together
// or not at all.
void ParseFrameTimes(const std::string& text, EngineConfig* config, std::vector<std::string>* warnings) {
    std::pair<int, std::string> request;
    if (!ParseFrameAndFile(text, &request)) {
        warnings->push_back("KELMORA_FRAME_TIMES: \"" + text + "\" is not frame:file; ignored");
        return;
    }
    config->frameTimesFrom = request.first;
    config->frameTimesFile = request.second;
}

}  // namespace

EngineConfig EngineConfig::FromEnvironment(std::vector<std::string>* warnings) {
    EngineConfig config;
    config.headless = os::Headless();
    if (const char* dt = Env("KELMORA_FRAME_DT")) {
        char* end = nullptr;
        float value = std::strtof(dt, &end);
        // Text without a number parses as 0 and fails the test for more than zero; "nan" fails
        // every comparison. "0.02s" is refused for what follows the number.
        if (*end == '\0' && value > 0 && value <= 10) {
            config.frameDelta = value;
        } else {
            warnings->push_back(std::string("KELMORA_FRAME_DT: \"") + dt +
                                "\" is not a time in seconds; 1/60 kept");
        }
    }
    if (const char* frames = Env("KELMORA_FRAMES")) {
        if (!ParseInt(frames, &config.maxFrames)) {
            warnings->push_back(std::string("KELMORA_FRAMES: \"") + frames +
                                "\" is not a frame count; no limit");
        }
    }
    if (const char* input = Env("KELMORA_INPUT")) {
        config.inputScript = input;
    }
    if (const char* renderer = Env("KELMORA_RENDERER")) {
        // Only this exact word picks the software window.
        config.softwareWindow = std::string(renderer) == "software";
    }
    if (const char* snapshots = Env("KELMORA_SNAPSHOTS")) {
        ParseSnapshots(snapshots, &config, warnings);
    }
    if (const char* frameTimes = Env("KELMORA_FRAME_TIMES")) {
        ParseFrameTimes(frameTimes, &config, warnings);
    }
    if (const char* audioRecord = Env("KELMORA_AUDIO_RECORD")) {
        config.audioRecordFile = audioRecord;
    }
    if (const char* draw = Env("KELMORA_DRAW")) {
        // Relies on config.headless, set at the top. In a windowed run even the right word is
        // turned down with a warning, and every frame is drawn.
        config.drawOnlySnapshots = std::string(draw) == "snapshots" && config.headless;
        if (!config.drawOnlySnapshots) {
            warnings->push_back(std::string("KELMORA_DRAW: \"") + draw +
                                "\" is not \"snapshots\" in a headless run; every frame is drawn");
        }
    }
    return config;
}
