#include "scenes/loading_video.h"

#include "services/media/theora_object.h"

void StartLoadingVideo() {
    constexpr char kLoadingVideo[] = "Data/Video/General/menu_loading.ogv";
    // An open clip restarts whatever path it is given: another file must be closed first.
    if (g_introVideo.clip != nullptr && g_introVideo.GetPath() != kLoadingVideo) {
        g_introVideo.Stop(true);
    }
    g_introVideo.Open(kLoadingVideo);
    g_introVideo.SetLoop(true);
    g_introVideo.Play();
    g_introVideo.Update(0.1f);
}
