#include "video/video_clip.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <chrono>
#include <fstream>
#include <thread>

#include "os/os.h"
#include "video/format_path.h"
#include "video/video_log.h"

namespace {

constexpr int kTextureAttempts = 20;
constexpr size_t kSideFileLimit = 256;  // a side file holds one number

// The number a side file starts with; nullopt when the file is missing or holds none.
template <typename T>
std::optional<T> ReadSideNumber(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    char text[kSideFileLimit + 1] = {};
    file.read(text, kSideFileLimit);
    const char* begin = text;
    const char* end = text + file.gcount();
    while (begin < end && (std::isspace(static_cast<unsigned char>(*begin)) || *begin == '+')) {
        ++begin;
    }
    T value{};
    // Read as 0 (the plain atof), a file with no number gave a scale of 0 (the clip drawn at
    // no size) or a step factor of 0 (the clip never advancing, its owner waiting for good).
    if (std::from_chars(begin, end, value).ec != std::errc()) {
        video::Log("%s: no number in the file; the default stays", path.c_str());
        return std::nullopt;
    }
    return value;
}

}  // namespace

CVideoClip::~CVideoClip() {
    Close();
}

bool CVideoClip::Open(const std::string& path) {
    if (opened_) {
        Close();
    }
    if (!stream_.Open(path.c_str())) {
        return false;
    }
    opened_ = true;
    path_ = path;
    waitForFrames_ = os::Headless();
    scale_ = 1.0f;
    stepCoefficient_ = 1.0f;
    intFrame_ = topCrop_ = leftCrop_ = 0;
    frameWidth_ = stream_.Width();
    frameHeight_ = stream_.Height();
    width_ = static_cast<float>(frameWidth_);
    height_ = static_cast<float>(frameHeight_);
    fps_ = stream_.FramesPerSecond();
    endOfStream_ = false;
    endReached_ = false;
    playTime_ = 0.0;
    ReadSideFiles(path);
    return true;
}

void CVideoClip::ReadSideFiles(const std::string& path) {
    if (!alpha_) {
        OpenAlphaClip(path);
    }
    scale_ = ReadSideNumber<float>(FormatPath("%s_scale", path.c_str())).value_or(scale_);
    stepCoefficient_ =
        ReadSideNumber<float>(FormatPath("%s_step_coeff", path.c_str())).value_or(stepCoefficient_);
    intFrame_ = ReadSideNumber<int>(FormatPath("%s_int_frame", path.c_str())).value_or(intFrame_);
    topCrop_ = ReadSideNumber<int>(FormatPath("%s_top_crop", path.c_str())).value_or(topCrop_);
    leftCrop_ = ReadSideNumber<int>(FormatPath("%s_left_crop", path.c_str())).value_or(leftCrop_);
}

// The alpha clip's planes are read at the picture's own positions: a clip of another
// size could not be, and the frames play opaque instead.
void CVideoClip::OpenAlphaClip(const std::string& path) {
    auto alpha = std::make_unique<CVideoClip>();
    std::string alphaPath = FormatPath("%s_alpha", path.c_str());
    if (!alpha->Open(alphaPath)) {
        return;
    }
    if (alpha->frameWidth_ != frameWidth_ || alpha->frameHeight_ != frameHeight_) {
        video::Log("%s: %dx%d alpha for a %dx%d clip; the clip plays opaque", alphaPath.c_str(),
                   alpha->frameWidth_, alpha->frameHeight_, frameWidth_, frameHeight_);
        return;
    }
    alpha_ = std::move(alpha);
}

void CVideoClip::Close() {
    StopThreads();
    stream_.Close();
    opened_ = false;
    if (alpha_) {
        alpha_->Close();
        alpha_.reset();
    }
}

// Back to the first data packet of the clip and its alpha clip. Callers hold the decode
// lock or run before the threads start.
void CVideoClip::Reopen() {
    stream_.Rewind();
    endOfStream_ = false;
    endReached_ = false;
    if (alpha_) {
        alpha_->Reopen();
        alpha_->playTime_ = 0.0;
    }
}

void CVideoClip::ResetClock() {
    playTime_ = 0.0;
    framePosition_ = 0;
    lastFrame_ = -1;
}

// Frame times arrive as floats (0.04f is a little under 1/25 s): a ten-thousandth of a
// frame of allowance keeps a step of one frame time exactly one frame long.
int CVideoClip::FrameAt(double time) const {
    constexpr double kAllowance = 1e-4;
    return static_cast<int>(std::floor(time * fps_ + kAllowance));
}

void CVideoClip::Rewind() {
    if (!opened_) {
        return;
    }
    std::lock_guard lock(decodeLock_);
    Reopen();
    ResetClock();
}

void CVideoClip::Play() {
    if (!opened_) {
        return;
    }
    ResetClock();
    stop_ = false;
    StartThreads();
}

// Rewinds only when nothing is queued, so that frames decoded ahead are not thrown away.
void CVideoClip::StartDecoding() {
    if (!opened_) {
        return;
    }
    endOfStream_ = false;
    endReached_ = false;
    if (ListsEmpty()) {
        std::lock_guard lock(decodeLock_);
        Reopen();
        ResetClock();
    }
    stop_ = false;
    StartThreads();
}

// Owners open a clip (which starts decoding) and then ask for the loop: a clip shorter
// than the decode ring may already have ended by then, so it starts over.
void CVideoClip::SetLoop(bool loop) {
    loop_ = loop;
    if (loop && opened_ && endOfStream_) {
        std::lock_guard lock(decodeLock_);
        Reopen();
    }
}

void CVideoClip::Stop() {
    StopThreads();
}

int CVideoClip::Advance(float dt) {
    if (endOfStream_ && !loop_ && ListsEmpty() && !keepLastFrame_) {
        StopThreads();
        return lastFrame_;
    }
    double time = playTime_ + dt;
    playTime_ = time;
    int frame = FrameAt(time);
    if (frame == lastFrame_ || (!loop_ && framePosition_ > frame)) {
        return frame;
    }
    lastFrame_ = frame;
    if (waitForFrames_) {
        WaitForReadyFrame();
    }
    swapInProgress_ = true;
    {
        std::lock_guard lock(framesLock_);
        if (!ready_.empty()) {
            shown_ = std::move(ready_.front());
            ready_.pop_front();
            if (shown_->texture) {
                currentTexture_ = shown_->texture;
            }
            ++framePosition_;
        }
    }
    swapInProgress_ = false;
    return frame;
}

// Headless runs have a fixed frame time and race through frames: a clip whose workers are
// starved by a busy machine would last more frames than it has, so the caller waits for
// the due picture (bounded, so a stalled decoder cannot hang the run).
void CVideoClip::WaitForReadyFrame() {
    constexpr auto kLongestWait = std::chrono::seconds(2);
    const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard lock(framesLock_);
            if (!ready_.empty() || (endOfStream_ && decoded_.empty()) || stop_) {
                return;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool CVideoClip::ListsEmpty() {
    std::lock_guard lock(framesLock_);
    return decoded_.empty() && ready_.empty();
}

bool CVideoClip::IsFinished() {
    return endOfStream_ && ListsEmpty();
}

int CVideoClip::ReadyFrames() {
    std::lock_guard lock(framesLock_);
    return static_cast<int>(ready_.size());
}

IDirect3DTexture9* CVideoClip::CreateTextures(IDirect3DDevice9* device) {
    std::lock_guard lock(texturesLock_);
    if (currentTexture_ || texturesCreated_) {
        return currentTexture_;
    }
    if (!device || frameWidth_ <= 0 || frameHeight_ <= 0) {
        return nullptr;
    }
    device_ = device;
    for (int attempt = 0; attempt < kTextureAttempts && !ring_[0]; ++attempt) {
        IDirect3DTexture9* texture = nullptr;
        if (SUCCEEDED(D3DXCreateTexture(device, frameWidth_, frameHeight_, 1, 0, D3DFMT_A8R8G8B8,
                                        D3DPOOL_MANAGED, &texture))) {
            ring_[0] = texture;
        }
    }
    if (!ring_[0]) {
        video::Log("%s: no %dx%d texture for the clip", path_.c_str(), frameWidth_, frameHeight_);
        return nullptr;
    }
    currentTexture_ = ring_[0];
    texturesCreated_ = true;
    return currentTexture_;
}
