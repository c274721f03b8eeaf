/*
 * Counts frames and, on the requested ones, appends a line of name=size pairs to a file. The
 * setting is parsed on the first call and kept for the run, so an ordinary frame costs a counter
 * and at most a set lookup. Sizes are gathered afresh for each report. The sprite cache and the
 * sound channels are read under their locks; the other lists are read without one, so no other
 * thread may be changing them during the call.
 */
#include "app/list_sizes.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/globals.h"
#include "engine/hge.h"
#include "game/sprite_cache.h"
#include "game/world_object_manager.h"
#include "particles/mp_manager.h"
#include "physics/globals.h"
#include "physics/physics_renderer.h"
#include "services/media/animation_manager.h"
#include "services/media/frame_animation_list.h"
#include "services/media/lightning_effect.h"
#include "services/media/particle_system_cache.h"
#include "services/media/sound_manager.h"

namespace {

// The parsed setting: "60,600:sizes.txt" gives frames {60, 600} and the file sizes.txt.
struct Request {
    std::set<int> frames;
    std::string file;
};

// Null without the setting; a setting that does not read as frames and a file is logged once.
const Request* ReadRequest() {
    // The initialiser runs once, on the first call, so a later change of the environment has no
    // effect and a bad setting is not logged again on each frame.
    static const Request* request = []() -> const Request* {
        const char* text = std::getenv("KELMORA_LIST_SIZES");
        if (text == nullptr) {
            return nullptr;
        }
        const std::string setting(text);
        // The first colon splits the setting, so the file name may itself contain colons.
        const size_t colon = setting.find(':');
        // Static because the returned pointer refers to it after the lambda has ended.
        static Request read;
        // Without a colon the frame list is read from an empty string and stays empty, which leads
        // to the rejection below.
        std::istringstream frames(setting.substr(0, colon == std::string::npos ? 0 : colon));
        for (std::string frame; std::getline(frames, frame, ',');) {
            read.frames.insert(std::atoi(frame.c_str()));
        }
        read.file = colon == std::string::npos ? "" : setting.substr(colon + 1);
        if (read.file.empty() || read.frames.empty()) {
            // g_hge is used without a check, so the engine must exist by the first call.
            g_hge->System_Log("KELMORA_LIST_SIZES: \"%s\" is not frame,frame,...:file; ignored", text);
            return nullptr;
        }
        return &read;
    }();
    return request;
}

// The first two fields of statm are the total and the resident size, counted in pages. If the file
// cannot be read the result is 0.
long ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    // The page size is turned into kilobytes first: with 4096-byte pages the factor is 4, so 25600
    // resident pages are 102400 KB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Adds up the channels, not the names: lists of 2 and 3 channels under two names count as 5.
size_t ChannelsListed(const std::map<std::string, std::vector<int>>& lists) {
    size_t count = 0;
    for (const auto& [name, channels] : lists) {
        count += channels.size();
    }
    return count;
}

// The order here is the order of the pairs in the output line. The names are string literals, so
// the pointers stay valid after the return.
std::vector<std::pair<const char*, long>> Sizes() {
    const CAnimationManager& animations = g_animationManager;
    const MP_Manager& kit = MP_Manager::GetInstance();
    const CWorldObjectManager& objects = g_worldObjectManager;
    std::vector<std::pair<const char*, long>> sizes = {
        {"resident_kb", ResidentKilobytes()},
        {"draw_records", static_cast<long>(animations.drawRecords.size())},
        {"animation_instances", static_cast<long>(animations.instances.size())},
        {"part_states", static_cast<long>(animations.partStates.size())},
        {"running_parts", static_cast<long>(animations.runningParts.size())},
        {"frame_animations", static_cast<long>(g_frameAnimations.handles.size())},
        {"emitters", static_cast<long>(kit.GetEmitterCount())},
        {"particles", kit.GetParticleCount()},
        {"particle_systems", static_cast<long>(g_particleSystemCache.systems.size())},
        {"world_objects", static_cast<long>(objects.allObjects.size())},
        {"draw_once", static_cast<long>(objects.drawOnce.size())},
        {"objects_to_delete", static_cast<long>(objects.toDelete.size() + objects.toDestroy.size())},
        {"vanishing", static_cast<long>(objects.vanishing.size())},
        {"attached_emitters", static_cast<long>(g_attachedEmitters.size())},
        {"lightning_flashes", static_cast<long>(g_lightning.flashes.size())},
        {"physics_sprites", static_cast<long>(g_physicsRenderer.sprites.size())},
        {"physics_particles", static_cast<long>(g_physicsRenderer.particles.size())},
    };
    {
        // Each lock has its own block and is released before the next is taken; the two are not
        // held together here, so this function sets no locking order between them.
        const std::lock_guard lock(g_spriteCacheLock);
        sizes.insert(sizes.end(), {{"cached_sprites", static_cast<long>(g_spriteCache.sprites.size())},
                                   {"cached_textures", static_cast<long>(g_spriteCache.textures.size())},
                                   {"sprite_holders", static_cast<long>(g_spriteCache.spriteHolders.size())}});
    }
    {
        const std::lock_guard lock(g_soundChannelLock);
        const CSoundManager& sounds = g_soundManager;
        sizes.insert(sizes.end(), {{"started_channels", static_cast<long>(sounds.startedChannels.size())},
                                   {"once_channels", static_cast<long>(ChannelsListed(sounds.onceChannels))},
                                   {"loop_channels", static_cast<long>(ChannelsListed(sounds.loopChannels))},
                                   {"paused_channels", static_cast<long>(sounds.pausedChannels.size())}});
    }
    return sizes;
}

}  // namespace

void ReportListSizes() {
    static int frame = 0;
    // Counted before the setting is looked at, so the first call is frame 1.
    ++frame;
    const Request* request = ReadRequest();
    if (request == nullptr || request->frames.count(frame) == 0) {
        return;
    }
    // Append mode keeps the earlier lines, including those of previous runs. The stream closes on
    // return, so the line has been handed to the system before the frame goes on.
    std::ofstream out(request->file, std::ios::app);
    out << "frame=" << frame;
    for (const auto& [name, size] : Sizes()) {
        out << ' ' << name << '=' << size;
    }
    out << '\n';
}
