#include "hidden_object/controller/music_choice.h"

#include <algorithm>

#include "core/globals.h"
#include "data/records/game_desc.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "hidden_object/controller/globals.h"
#include "scenes/globals.h"
#include "services/media/sound_manager.h"

namespace {

constexpr float kMusicDelayAfterStart = 5.0f;

// The track the location's games chose last. Kept apart from the sound manager's own name,
// which must go on naming the loaded track until its StopMusic frees it: forgetting that one
// when a location closes would leave the track playing on under the next screen's music.
std::string playingTrack;

const std::vector<std::string>& CurrentMusicList() {
    if (g_currentGameRecord != nullptr && !g_currentGameRecord->MusicArrayMandatory.empty()) {
        return g_currentGameRecord->MusicArrayMandatory;
    }
    return g_location.MusicArray;
}

const std::string& RandomTrack(const std::vector<std::string>& tracks) {
    const int last = static_cast<int>(tracks.size()) - 1;
    return tracks[static_cast<size_t>(std::clamp(g_hge->Random_Int(0, last), 0, last))];
}

}  // namespace

bool PickNextMusic(std::string& name) {
    // No new track while a dialog holds the screen, nor after a cut scene stopped the
    // location's music: it stays silent until a location is loaded.
    if (g_musicDelay > 0.0f || g_hudSuppressed || g_locationMusicStopped) {
        return false;
    }
    const std::vector<std::string>& list = CurrentMusicList();
    if (list.empty()) {
        return false;
    }
    std::vector<std::string> candidates;
    std::ranges::copy_if(list, std::back_inserter(candidates),
                         [](const std::string& track) { return track != playingTrack; });
    if (list.size() == 1) {
        candidates = list;
    }
    if (candidates.empty()) {
        return false;
    }
    name = RandomTrack(candidates);
    playingTrack = name;
    return true;
}

void StartGameMusic(const TGame& record, const TGame* outgoing) {
    if (record.null_music_reaction) {
        return;
    }
    const std::vector<std::string>* list = &record.MusicArrayMandatory;
    if (list->empty() && !record.sub_game && outgoing != nullptr) {
        list = &outgoing->MusicArrayMandatory;
    }
    if (list->empty() || std::ranges::find(*list, playingTrack) != list->end()) {
        return;
    }
    const std::string track = RandomTrack(*list);
    g_soundManager.PlayMusic(track, false, true);
    playingTrack = track;
    g_musicDelay = kMusicDelayAfterStart;
}

void ForgetPlayingTrack() {
    playingTrack.clear();
}
