// The decode and convert threads of a clip, its frame lists and its texture ring.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "os/os.h"
#include "video/globals.h"
#include "video/texture_lock.h"
#include "video/video_clip.h"
#include "video/video_log.h"

namespace {

using std::chrono::milliseconds;

// A non-looping clip this many frames behind its clock skips to the next key frame.
constexpr int kMaxFramesBehind = 25;

// The workers run a little below the caller's threads so that decoding ahead never
// delays the game's frames.
constexpr int kWorkerNiceSteps = 2;

bool IsKeyFrame(const ogg_packet& packet) {
    // Header packets have the top bit set, inter frames bit 6; empty packets repeat a frame.
    return packet.bytes > 0 && (packet.packet[0] & 0xC0) == 0;
}

}  // namespace

// Called with the decode lock held (or before the threads run).
int CVideoClip::DecodeFrame(bool skipToKey) {
    int packets = 0;
    ogg_packet packet;
    do {
        if (!stream_.NextPacket(&packet)) {
            if (!loop_) {
                endOfStream_ = true;
            }
            endReached_ = true;
            return packets;
        }
        ++packets;
    } while (skipToKey && !IsKeyFrame(packet));
    if (!stream_.Decode(&packet, !skipToKey)) {  // a decode error ends the stream like its end
        if (!loop_) {
            endOfStream_ = true;
        }
        endReached_ = true;
    }
    if (alpha_) {
        alpha_->DecodeFrame(skipToKey);
    }
    return packets;
}

std::optional<video::PictureView> CVideoClip::AlphaPicture() const {
    if (alpha_ && alpha_->stream_.HasPicture()) {
        return alpha_->stream_.Picture();
    }
    return std::nullopt;
}

// A frame converted already needs no planes: the record only keeps its texture's place.
void CVideoClip::QueueFrame(IDirect3DTexture9* texture, bool converted) {
    if (!stream_.HasPicture()) {
        return;
    }
    std::shared_ptr<const video::FramePlanes> planes;
    if (!converted) {
        std::optional<video::PictureView> alpha = AlphaPicture();
        planes = planesPool_->Copy(stream_.Picture(), alpha ? &*alpha : nullptr);
    }
    std::lock_guard lock(framesLock_);
    decoded_.push_back({std::move(planes), texture, nextSerial_++, converted});
}

// Called with the textures lock held, so the texture cannot be released meanwhile.
void CVideoClip::ConvertFrame(IDirect3DTexture9* texture, const video::PictureView& picture,
                              const video::PictureView* alpha) {
    int width = 0, height = 0;
    if (!texture || !video::TextureSize(texture, &width, &height)) {
        return;
    }
    if (width < picture.width || height < picture.height) {
        if (!oversizeLogged_.exchange(true)) {
            video::Log("%s: a %dx%d picture does not fit its %dx%d texture; such frames are not shown",
                       path_.c_str(), picture.width, picture.height, width, height);
        }
        return;
    }
    D3DLOCKED_RECT locked;
    {
        std::lock_guard lock(g_textureLock);
        locked = video::LockTexture(texture, false, 0, 0, 0, 0);
    }
    if (!locked.pBits) {
        return;
    }
    // Rows at the locked texture's pitch: a texture whose rows are padded, taken as width x 4
    // apart, showed the picture sheared.
    video::ConvertPicture(picture, alpha, static_cast<uint8_t*>(locked.pBits), locked.Pitch);
    std::lock_guard lock(g_textureLock);
    video::UnlockTexture(texture);
}

bool CVideoClip::RingHolds(IDirect3DTexture9* texture) const {
    return texture && std::find(ring_.begin(), ring_.end(), texture) != ring_.end();
}

// The slot's texture when no queued or shown frame uses it, creating it when missing.
IDirect3DTexture9* CVideoClip::FreeRingSlot(int slot) {
    std::lock_guard frames(framesLock_);
    std::lock_guard textures(texturesLock_);
    IDirect3DTexture9*& texture = ring_[slot];
    IDirect3DDevice9* device = device_;
    if (!texture && device &&
        FAILED(D3DXCreateTexture(device, frameWidth_, frameHeight_, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                 &texture))) {
        texture = nullptr;
    }
    if (!texture) {
        return nullptr;
    }
    auto uses = [texture](const video::FrameRecord& record) { return record.texture == texture; };
    bool inUse = std::any_of(decoded_.begin(), decoded_.end(), uses) ||
                 std::any_of(ready_.begin(), ready_.end(), uses) || (shown_ && uses(*shown_));
    return inUse ? nullptr : texture;
}

bool CVideoClip::SkipIfBehind() {
    int behind = FrameAt(playTime_) - framePosition_;
    if (behind < kMaxFramesBehind) {
        return false;
    }
    framePosition_ += DecodeFrame(true);
    return true;
}

// One ring slot of a decode pass; false ends the pass.
bool CVideoClip::DecodeIntoSlot(int slot, std::unique_lock<std::mutex>& decodeLock) {
    IDirect3DTexture9* texture = FreeRingSlot(slot);
    if (!texture) {
        return true;
    }
    if (!loop_ && SkipIfBehind()) {
        return false;
    }
    decodeLock.unlock();
    while (swapInProgress_ && loop_) {
        std::this_thread::yield();
    }
    decodeLock.lock();
    if (stop_) {
        return false;
    }
    DecodeFrame(false);
    if (stop_) {
        return false;
    }
    if (!endReached_) {
        QueueFrame(texture, false);
        return true;
    }
    if (loop_) {
        Reopen();
    } else {
        endOfStream_ = true;
    }
    return false;
}

void CVideoClip::DecodeThread() {
    os::LowerThreadPriority(kWorkerNiceSteps);
    while (!stop_) {
        if (!endOfStream_) {
            std::unique_lock decodeLock(decodeLock_);
            for (int slot = 0; slot < kRingSize && !stop_ && DecodeIntoSlot(slot, decodeLock); ++slot) {
                decodeLock.unlock();
                std::this_thread::yield();
                decodeLock.lock();
            }
            decodeLock.unlock();
            std::this_thread::sleep_for(milliseconds(2));
        }
        std::this_thread::sleep_for(milliseconds(1));
    }
    threadsEnded_ = true;
    FreeTextures();
}

void CVideoClip::ConvertNextFrame() {
    std::optional<video::FrameRecord> record;
    {
        std::lock_guard lock(framesLock_);
        if (decoded_.empty()) {
            return;
        }
        record = decoded_.front();
    }
    if (!record->converted) {
        std::lock_guard lock(texturesLock_);
        if (RingHolds(record->texture)) {
            const video::FramePlanes& planes = *record->planes;
            ConvertFrame(record->texture, planes.picture.View(), planes.hasAlpha ? &planes.alpha.View() : nullptr);
        }
    }
    // Only the record just converted moves on: after a flush the front may be a newer one,
    // which would otherwise be shown with its texture's old picture.
    std::lock_guard lock(framesLock_);
    if (!decoded_.empty() && decoded_.front().serial == record->serial) {
        video::FrameRecord converted = std::move(decoded_.front());
        decoded_.pop_front();
        converted.planes.reset();
        ready_.push_back(std::move(converted));
    }
}

void CVideoClip::ConvertThread() {
    os::LowerThreadPriority(kWorkerNiceSteps);
    while (!stop_) {
        ConvertNextFrame();
        std::this_thread::sleep_for(milliseconds(5));
    }
}

// The first picture is decoded and converted on the caller's thread, straight from the
// decoder, so the current texture shows it before the first Advance.
void CVideoClip::PrepareFirstFrame() {
    std::lock_guard decodeLock(decodeLock_);
    for (int slot = 0; slot < 2; ++slot) {
        IDirect3DTexture9* texture = FreeRingSlot(slot);
        if (!texture) {
            continue;
        }
        DecodeFrame(false);
        if (stream_.HasPicture()) {
            std::optional<video::PictureView> alpha = AlphaPicture();
            std::lock_guard lock(texturesLock_);
            ConvertFrame(texture, stream_.Picture(), alpha ? &*alpha : nullptr);
        }
        QueueFrame(texture, true);
        return;
    }
}

void CVideoClip::StartThreads() {
    if (decodeThread_.joinable() && !threadsEnded_) {
        return;
    }
    JoinThreads();
    threadsEnded_ = false;
    stop_ = false;
    PrepareFirstFrame();
    decodeThread_ = std::thread(&CVideoClip::DecodeThread, this);
    convertThread_ = std::thread(&CVideoClip::ConvertThread, this);
}

void CVideoClip::JoinThreads() {
    if (!decodeThread_.joinable() && !convertThread_.joinable()) {
        return;
    }
    Flush();
    stop_ = true;
    if (convertThread_.joinable()) {
        convertThread_.join();
    }
    if (decodeThread_.joinable()) {
        decodeThread_.join();
    }
}

void CVideoClip::StopThreads() {
    JoinThreads();
    Flush();
    FreeTextures();
}

void CVideoClip::Flush() {
    std::lock_guard frames(framesLock_);
    std::lock_guard textures(texturesLock_);
    decoded_.clear();
    ready_.clear();
    shown_.reset();
}

void CVideoClip::FreeTextures() {
    std::lock_guard frames(framesLock_);
    std::lock_guard textures(texturesLock_);
    for (IDirect3DTexture9*& texture : ring_) {
        if (texture) {
            texture->Release();
            texture = nullptr;
        }
    }
    currentTexture_ = nullptr;
    texturesCreated_ = false;
    // No record may keep a released texture: one left in the ready list would otherwise
    // become the current texture at the next Advance.
    for (auto* list : {&decoded_, &ready_}) {
        for (video::FrameRecord& record : *list) {
            record.texture = nullptr;
        }
    }
    if (shown_) {
        shown_->texture = nullptr;
    }
}
