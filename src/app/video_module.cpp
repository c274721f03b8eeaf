/*
 * Binds the Theora module once and passes it the Direct3D device. The module and the device may
 * arrive in either order: both paths call GiveDeviceToVideoModule, which does nothing until the
 * two exist.
 */
#include "app/modules.h"
#include "core/globals.h"
#include "os/module.h"
#include "services/media/theora_object.h"
#include "video/interface/video_theora_manager.h"

void BindVideoModule() {
    // A failed load leaves the pointer null, so the next call tries again.
    if (g_videoManager != nullptr) {
        return;
    }
    g_videoManager = os::DescribeModule<GetVideoDescriptionFunc>(os::LoadModule("theora.so"), LogModuleLine);
    if (g_videoManager != nullptr) {
        g_videoManager->Initialize();
        // Bound at the first clip, after start-up has handed out the engine's device.
        GiveDeviceToVideoModule();
    }
}

void GiveDeviceToVideoModule() {
    if (g_videoManager != nullptr && g_d3dDevice != nullptr) {
        g_videoManager->SetDevice(g_d3dDevice);
    }
}

void DestroyIntroClip() {
    if (g_videoManager != nullptr) {
        g_videoManager->DestroyClip(g_introVideo.clip);
    }
}
