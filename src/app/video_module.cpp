#include "app/modules.h"
#include "core/globals.h"
#include "core/media/theora_object.h"
#include "os/os.h"
#include "video/video_theora_manager.h"

void BindVideoModule() {
    const os::ModuleHandle module = os::LoadModule("theora.so");
    if (module == nullptr || g_videoManager != nullptr) {
        return;
    }
    const auto describe =
        reinterpret_cast<GetModuleDescriptionFunc>(os::FindModuleSymbol(module, "GetModuleDescription"));
    g_videoManager = describe != nullptr ? describe() : nullptr;
    if (g_videoManager != nullptr) {
        g_videoManager->Initialize();
    }
}

void GiveDeviceToVideoModule() {
    if (g_videoManager != nullptr) {
        g_videoManager->SetDevice(g_d3dDevice);
    }
}

void DestroyIntroClip() {
    if (g_videoManager != nullptr) {
        g_videoManager->DestroyClip(g_introVideo.clip);
    }
}
