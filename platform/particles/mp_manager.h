// The kit's manager: loads effect files into emitters, hands out duplicates and keeps the
// device's atlases in step with the library.
#pragma once

#include <cstddef>
#include <map>
#include <memory>

#include "particles/mp_device.h"
#include "particles/mp_emitter.h"
#include "particles/mp_platform.h"

struct MP_Settings {
    bool interpolation = true;
    int loopMode = 2;      // for every loaded emitter: 0 once, 1 looping, 2 as its file says
    int positionMode = 2;  // 0 emitter only, 1 emitter and particles, 2 as its file says
    int atlasWidth = 1024;
    int atlasHeight = 1024;
    float startingScale = 1.0f;
    float scaleStep = 0.1f;
    float builderValue = 1.0f;
    bool clever = true;
};

class MP_Manager {
public:
    static MP_Manager& GetInstance();

    // Takes the device and platform; their atlases follow the library from now on.
    void Initialization(const MP_Settings& settings, std::unique_ptr<MP_Device> device,
                        std::unique_ptr<MP_Platform> platform);
    // Every emitter of the file's folders, stopped; MAGIC_ERROR when the file is not an
    // effect file.
    HM_FILE LoadEmittersFromFileInMemory(const char* data, size_t size);
    void CloseFiles();
    // Places new images and lets the device's atlases follow every change.
    void RefreshAtlas();

    // Null for an id the kit does not know.
    [[nodiscard]] MP_Emitter* GetEmitter(HM_EMITTER id);
    // A new stopped emitter; 0 when id is gone.
    HM_EMITTER DuplicateEmitter(HM_EMITTER id);
    void DeleteEmitter(HM_EMITTER id);
    // 0 before anything was loaded.
    [[nodiscard]] HM_EMITTER GetLastLoaded() const { return lastLoaded_; }
    [[nodiscard]] MP_Device* GetDevice() const { return device_.get(); }
    // The emitters the kit holds (the loaded ones and every duplicate) and their living
    // particles.
    [[nodiscard]] size_t GetEmitterCount() const { return emitters_.size(); }
    [[nodiscard]] int GetParticleCount() const;
    // Every emitter, atlas, the device and the platform.
    void Destroy();

private:
    HM_EMITTER Adopt(HM_EMITTER id);

    MP_Settings settings_;
    std::unique_ptr<MP_Device> device_;
    std::unique_ptr<MP_Platform> platform_;
    std::map<HM_EMITTER, std::unique_ptr<MP_Emitter>> emitters_;
    HM_EMITTER lastLoaded_ = 0;
};
