/*
 * Creates, moves and draws particle effects by handle on top of the particle kit. The declarations
 * read by Init name the effect files; the first use of a name loads its file into a stopped master
 * emitter, and callers get duplicates of it. A caller then starts, updates and renders its handle
 * and gives it back with ReleaseEmitter. Three maps tie this together: declarations by name,
 * masters by name and image offsets by handle. Handles of 0 or less stand for no emitter, which is
 * why a failed creation can be passed on without a check to most calls.
 */
#include "services/media/particle_manager.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/data_files.h"
#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/logical_screen.h"
#include "core/profile_settings.h"
#include "data/binding/document_loader.h"
#include "particles/mp_manager.h"
#include "services/camera.h"
#include "services/media/game_hooks.h"
#include "services/media/mp_device_wrap.h"

CParticleManager g_particleManager;

namespace {

MP_Manager& Kit() {
    return MP_Manager::GetInstance();
}

// The common guard of the handle methods: the -1 of a failed CreateEmitter gives null here without
// asking the kit.
MP_Emitter* Emitter(int handle) {
    return handle > 0 ? Kit().GetEmitter(handle) : nullptr;
}

// The current profile's effects level; 0 without a profile.
int EffectsLevel() {
    const ProfileOptions* profile = CurrentProfileOptions();
    return profile != nullptr ? profile->effectsLevel : 0;
}

int IntOr(const char* text, int fallback) {
    return text != nullptr ? std::atoi(text) : fallback;
}

void Jump(MP_Emitter* emitter, float x, float y) {
    emitter->Move({x, y});
}

}  // namespace

void CParticleManager::Init() {
    LoadDeclarations("Data/Scripts/Particles/magic.xml");
    const ScreenSize screen = LogicalScreenSize();
    auto wrap = std::make_unique<MP_Device_WRAP>(screen.width, screen.height, g_hge);
    // The pointer is taken before the move, as the kit owns the device from Initialization on.
    // Shutdown sets it to null again.
    device = wrap.get();
    MP_Settings settings;
    settings.interpolation = true;
    settings.loopMode = 1;
    settings.positionMode = 2;
    settings.atlasWidth = settings.atlasHeight = 1024;
    settings.startingScale = 1.0f;
    settings.scaleStep = 0.1f;
    settings.builderValue = 1.0f;
    settings.clever = true;
    Kit().Initialization(settings, std::move(wrap), std::make_unique<MP_Platform_WINDOWS>());
}

void CParticleManager::LoadDeclarations(const char* path) {
    // Cleared before loading, so a missing or unsuitable document leaves no declarations and
    // CreateEmitter then returns -1 for every name.
    declarations.clear();
    TiXmlDocument document;
    if (path == nullptr || !LoadXmlDocument(&document, path, XmlSource::kDiskFirst)) {
        return;
    }
    const TiXmlElement* root = document.FirstChildElement();
    if (root == nullptr || root->ValueStr() != "magic_particles") {
        return;
    }
    const TiXmlElement* array = root->FirstChildElement("array");
    for (const TiXmlElement* particle = array != nullptr ? array->FirstChildElement("particle") : nullptr;
         particle != nullptr; particle = particle->NextSiblingElement("particle")) {
        const char* name = ChildText(*particle, "name");
        const char* dir = ChildText(*particle, "dir");
        if (name == nullptr || dir == nullptr) {
            continue;
        }
        ParticleDecl decl;
        decl.file = dir;
        // A particle without these entries loops and has level 2. A repeated name replaces the
        // earlier declaration.
        decl.loop = IntOr(ChildText(*particle, "loop"), 1) != 0;
        decl.need_level = IntOr(ChildText(*particle, "need_level"), 2);
        declarations[name] = decl;
    }
}

// Reads an effect file and returns its master emitter, or -1. The master is left stopped, as it
// serves as the pattern for duplicates.
int CParticleManager::LoadEffect(const ParticleDecl& decl) {
    uint32_t size = 0;
    char* data = VfsReadFile(decl.file.c_str(), &size);
    if (data == nullptr) {
        return -1;
    }
    const HM_FILE file = Kit().LoadEmittersFromFileInMemory(data, size);
    Kit().RefreshAtlas();
    Kit().CloseFiles();
    // The kit is done with the file by now. Freeing the buffer before the result is tested covers
    // the failure path as well.
    VfsFreeFile(data);
    if (file == MAGIC_ERROR || Kit().GetLastLoaded() == 0) {
        if (g_hge != nullptr) {
            g_hge->System_Log("Particles: %s is not an effect file", decl.file.c_str());
        }
        return -1;
    }
    const HM_EMITTER master = Kit().GetLastLoaded();
    Kit().GetEmitter(master)->SetState(MAGIC_STATE_STOP);
    Magic_SetLoopMode(master, decl.loop);
    return master;
}

int CParticleManager::CreateEmitter(const char* name, const char* image, const float* rect) {
    if (name == nullptr || *name == '\0') {
        return -1;
    }
    const int level = EffectsLevel();
    const auto decl = declarations.find(name);
    // A higher effects level means fewer effects: with the default need_level of 2 an effect is
    // created at levels 0 to 2 and refused at 3. The effect named active_object is refused at any
    // level above 0.
    if ((level > 0 && decl != declarations.end() && decl->first == "active_object") ||
        decl == declarations.end() || level > decl->second.need_level) {
        return -1;
    }
    const auto loaded = loadedEffects.find(name);
    // A known effect is just duplicated, without reading its file again. With an image the file is
    // loaded anew and the new master takes the name's place.
    if (loaded != loadedEffects.end() && image == nullptr) {
        return Kit().DuplicateEmitter(loaded->second);
    }
    const int master = LoadEffect(decl->second);
    if (master == -1) {
        return -1;
    }
    loadedEffects[name] = master;
    const int handle = Kit().DuplicateEmitter(master);
    if (image != nullptr) {
        // Changes the duplicate and not the master, so later duplicates keep the effect's own
        // image.
        ChangeImage(handle, image, rect);
    }
    return handle;
}

// Loads the master ahead of time so that the first CreateEmitter need not read the file. The
// effects level is not consulted here.
void CParticleManager::PreloadEffect(const char* name) {
    if (name == nullptr) {
        return;
    }
    const auto decl = declarations.find(name);
    if (decl == declarations.end() || loadedEffects.count(name) != 0) {
        return;
    }
    const int master = LoadEffect(decl->second);
    if (master != -1) {
        loadedEffects[name] = master;
    }
}

void CParticleManager::Start(int handle) {
    if (MP_Emitter* emitter = Emitter(handle)) {
        emitter->SetState(MAGIC_STATE_UPDATE);
    }
}

void CParticleManager::Stop(int handle, bool immediate) {
    MP_Emitter* emitter = Emitter(handle);
    // A stopped emitter is left alone: set to the interrupted state it would count as playing
    // again.
    if (emitter != nullptr && emitter->GetState() != MAGIC_STATE_STOP) {
        emitter->SetState(immediate ? MAGIC_STATE_STOP : MAGIC_STATE_INTERRUPT);
    }
}

bool CParticleManager::IsPlaying(int handle) {
    const MP_Emitter* emitter = Emitter(handle);
    // An interrupted emitter still counts as playing, so after a gentle stop callers can wait
    // until its particles have run out.
    return emitter != nullptr &&
           (emitter->GetState() == MAGIC_STATE_UPDATE || emitter->GetState() == MAGIC_STATE_INTERRUPT);
}

void CParticleManager::Update(float dt, int handle) {
    if (MP_Emitter* emitter = Emitter(handle)) {
        // The kit counts in milliseconds: a dt of 0.016 becomes 16.
        emitter->Update(static_cast<double>(dt) * 1000.0);
    }
}

void CParticleManager::MoveTo(int handle, const float* position, bool jump) {
    MP_Emitter* emitter = Emitter(handle);
    if (emitter == nullptr || position == nullptr) {
        return;
    }
    const auto offset = offsets.find(handle);
    // An emitter whose image was changed is shifted by half the image's size, so with a 64 by 32
    // image a move to (100, 100) ends at (132, 116). Others have no entry and get no shift.
    const ParticleOffset add = offset != offsets.end() ? offset->second : ParticleOffset{};
    const MAGIC_POSITION target{position[0] + add.x, position[1] + add.y};
    if (jump) {
        emitter->Move(target);
    } else {
        Magic_SetEmitterPositionWithTail(handle, &target);
    }
}

// Draws the emitter at its place on the screen by moving it there for the length of the draw. The
// rotation and scale given here are not taken back afterwards.
void CParticleManager::Render(int handle, const int* alphaCap, bool throughCamera, const float* rotation,
                              const float* scale) {
    MP_Emitter* emitter = Emitter(handle);
    MAGIC_POSITION was;
    if (emitter == nullptr || Magic_GetEmitterPosition(handle, &was) != MAGIC_SUCCESS) {
        return;
    }
    hgeVector at(was.x, was.y);
    if (throughCamera) {
        at = WorldToScreen(at);
    }
    Jump(emitter, at.x, at.y);
    if (rotation != nullptr) {
        Magic_RotateEmitterParticles(handle, -*rotation);
    }
    if (scale != nullptr) {
        Magic_SetScale(handle, *scale);
    }
    Kit().RefreshAtlas();
    emitter->Render(Kit().GetDevice(), alphaCap);
    // Back to the world position: otherwise the next Render would send a screen position through
    // the camera again, and GetPosition would return it.
    Jump(emitter, was.x, was.y);
}

void CParticleManager::SetScale(int handle, float scale) {
    Magic_SetScale(handle, scale);
}

void CParticleManager::SetLoopMode(int handle, int loop) {
    Magic_SetLoopMode(handle, loop != 0);
}

// Writes two floats to out. The position is the emitter's own, with any image offset that MoveTo
// added still in it. On null the contents of out are untouched.
float* CParticleManager::GetPosition(int handle, float* out) {
    MAGIC_POSITION position;
    if (out == nullptr || Emitter(handle) == nullptr ||
        Magic_GetEmitterPosition(handle, &position) != MAGIC_SUCCESS) {
        return nullptr;
    }
    out[0] = position.x;
    out[1] = position.y;
    return out;
}

void CParticleManager::ChangeImage(int handle, const char* image, const float* rect) {
    if (handle == -1 || image == nullptr) {
        return;
    }
    hgeSprite* sprite = nullptr;
    uint32_t key = 0;
    if (!g_gameHooks.acquireSprite(image, &sprite, &key) || sprite == nullptr) {
        return;
    }
    // The texture belongs to the sprite cache: read here, freed by the cache. Freed here, the
    // sprite's other users drew a freed texture.
    ChangeImageFromTexture(handle, sprite->GetTexture(), rect);
    // The alpha has been copied by now, so the sprite can go back to the cache.
    g_gameHooks.releaseSprite(key, &sprite, 0);
}

// Gives the emitter a new image made from the alpha of a texture region; the colours are not used.
// The rectangle holds left, top, right and bottom, and null means the whole texture.
void CParticleManager::ChangeImageFromTexture(int handle, HTEXTURE texture, const float* rect) {
    if (Emitter(handle) == nullptr || texture == nullptr || g_hge == nullptr) {
        return;
    }
    const int w = g_hge->Texture_GetWidth(texture, false);
    const int h = g_hge->Texture_GetHeight(texture, false);
    // Clipped to the texture, so no texel outside it is read.
    const int x1 = rect != nullptr ? std::clamp(static_cast<int>(rect[0]), 0, w) : 0;
    const int y1 = rect != nullptr ? std::clamp(static_cast<int>(rect[1]), 0, h) : 0;
    // The left edge is the lower bound, so a reversed rectangle becomes empty and is refused
    // below. In a texture 256 wide, 200 to 300 is cut to 200 to 256, a width of 56.
    const int x2 = rect != nullptr ? std::clamp(static_cast<int>(rect[2]), x1, w) : w;
    const int y2 = rect != nullptr ? std::clamp(static_cast<int>(rect[3]), y1, h) : h;
    const int width = x2 - x1, height = y2 - y1;
    if (width <= 0 || height <= 0) {
        return;
    }
    // Zero width and height lock the whole texture, so the indices below count from its corner and
    // not from the region's.
    const uint32_t* texels = g_hge->Texture_Lock(texture, true, 0, 0, 0, 0);
    if (texels == nullptr) {
        return;
    }
    const int pitch = g_hge->Texture_GetWidth(texture, true);
    std::vector<uint8_t> alpha(static_cast<size_t>(width) * height, 0);
    for (int x = x1; x < x2; ++x) {
        for (int y = y1; y < y2; ++y) {
            // Indexed by the region's width, the size the buffer was made for.
            alpha[static_cast<size_t>(y - y1) * width + (x - x1)] =
                static_cast<uint8_t>(texels[y * pitch + x] >> 24);
        }
    }
    Magic_ChangeImage(handle, -1, width, height, alpha.data(), 1);
    // Remembered for MoveTo, which adds it to each position; ReleaseEmitter drops it.
    offsets[handle] = {static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f};
    g_hge->Texture_Unlock(texture);
}

void CParticleManager::ReleaseEmitter(int& handle) {
    // The handle may be a master. Its name must then be forgotten, or CreateEmitter would
    // duplicate a deleted emitter.
    const auto master = std::find_if(loadedEffects.begin(), loadedEffects.end(),
                                     [handle](const auto& entry) { return entry.second == handle; });
    if (master != loadedEffects.end()) {
        loadedEffects.erase(master);
    }
    offsets.erase(handle);
    if (handle > 0) {
        Kit().DeleteEmitter(handle);
    }
    // Clears the caller's variable, so releasing it twice or using it afterwards does nothing.
    handle = -1;
}

// Must run while the engine still exists, because destroying the kit frees the atlas textures
// through it. Handles given out earlier are void from here on, and the maps that refer to them are
// emptied; the declarations stay.
void CParticleManager::Shutdown() {
    Kit().Destroy();
    device = nullptr;
    loadedEffects.clear();
    offsets.clear();
}
