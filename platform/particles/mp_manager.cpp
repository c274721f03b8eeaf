/*
 * Owns the emitters, device and platform, and passes data between them and the library.
 * Initialization comes first, because its settings are applied while a file is loaded and are not
 * applied again to emitters already held. Loading fills emitters_, RefreshAtlas then has the
 * library place their images and forwards the resulting changes to the device. Destroy takes it
 * all down again.
 */
#include "particles/mp_manager.h"

#include <vector>

MP_Manager& MP_Manager::GetInstance() {
    static MP_Manager manager;
    return manager;
}

void MP_Manager::Initialization(const MP_Settings& settings, std::unique_ptr<MP_Device> device,
                                std::unique_ptr<MP_Platform> platform) {
    settings_ = settings;
    device_ = std::move(device);
    platform_ = std::move(platform);
    if (device_) {
        device_->Create();
    }
    Magic_SetStartingScaleForAtlas(settings.startingScale);
    Magic_SetCleverModeForAtlas(settings.clever);
}

int MP_Manager::GetParticleCount() const {
    int count = 0;
    for (const auto& [id, emitter] : emitters_) {
        count += Magic_GetParticleCount(id);
    }
    return count;
}

HM_EMITTER MP_Manager::Adopt(HM_EMITTER id) {
    // A new wrapper starts stopped. Should the id already be held, its old wrapper is destroyed,
    // and pointers from GetEmitter to it dangle.
    emitters_[id] = std::make_unique<MP_Emitter>(id);
    return id;
}

HM_FILE MP_Manager::LoadEmittersFromFileInMemory(const char* data, size_t size) {
    const HM_FILE file = Magic_OpenFileInMemory(data, size);
    if (file == MAGIC_ERROR) {
        return MAGIC_ERROR;
    }
    for (int i = 0; i < Magic_GetEmitterCount(file); ++i) {
        const HM_EMITTER id = Adopt(Magic_LoadEmitter(file, i));
        Magic_SetInterpolationMode(id, settings_.interpolation);
        // The value 2 makes no call at all, which leaves what the library loaded from the file.
        if (settings_.loopMode != 2) {
            Magic_SetLoopMode(id, settings_.loopMode == 1);
        }
        if (settings_.positionMode != 2) {
            Magic_SetEmitterPositionMode(id, settings_.positionMode);
        }
        // Ends as the last emitter of the file; a file without emitters leaves the earlier id in
        // place.
        lastLoaded_ = id;
    }
    return file;
}

void MP_Manager::CloseFiles() {
    Magic_CloseAllFiles();
}

void MP_Manager::RefreshAtlas() {
    std::vector<HM_EMITTER> ids;
    for (const auto& [id, emitter] : emitters_) {
        ids.push_back(id);
    }
    Magic_CreateAtlasesForEmitters(settings_.atlasWidth, settings_.atlasHeight, static_cast<int>(ids.size()),
                                   ids.data(), settings_.scaleStep, settings_.builderValue);
    MAGIC_CHANGE_ATLAS change;
    // Drains the whole queue even without a device. The path is completed before Apply, so the
    // device's history holds full names and a replay needs no platform.
    while (Magic_GetNextAtlasChange(&change)) {
        if (!change.file.empty() && platform_) {
            change.file = platform_->GetPathToTexture() + change.file;
        }
        if (device_) {
            device_->Apply(change);
        }
    }
}

MP_Emitter* MP_Manager::GetEmitter(HM_EMITTER id) {
    const auto found = emitters_.find(id);
    return found == emitters_.end() ? nullptr : found->second.get();
}

HM_EMITTER MP_Manager::DuplicateEmitter(HM_EMITTER id) {
    if (GetEmitter(id) == nullptr) {
        return 0;
    }
    const HM_EMITTER copy = Magic_DuplicateEmitter(id);
    return copy == 0 ? 0 : Adopt(copy);
}

void MP_Manager::DeleteEmitter(HM_EMITTER id) {
    // The erase count guards the library call: an id not held here, or deleted twice, is not
    // unloaded.
    if (emitters_.erase(id) > 0) {
        Magic_UnloadEmitter(id);
    }
}

void MP_Manager::Destroy() {
    emitters_.clear();
    if (device_) {
        // The atlases go while their device still exists, and the device before its owner lets go
        // of it.
        device_->DestroyAtlases();
        device_->Destroy();
    }
    device_.reset();
    platform_.reset();
    lastLoaded_ = 0;
    Magic_DestroyAll();
}
