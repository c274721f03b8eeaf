/*
 * Simulates particle emitters and hands out what is needed to draw them. All state sits in one
 * Library reached through Lib; callers hold ids, which Find turns into pointers. Opening a file
 * stores its descriptions, and loading an emitter copies one and makes its image.
 * Magic_CreateAtlasesForEmitters gives images their places and queues changes, which the caller
 * takes with Magic_GetNextAtlasChange. Each frame then runs position calls, Magic_Update,
 * Magic_GetRendering and Magic_GetVertices. Nothing here takes a lock, so calls must not overlap
 * between threads.
 */
#include "particles/magic.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>

#include "particles/effect_file.h"
#include "particles/particle_image.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRadians = kPi / 180.0f;
// A bound on the live particles of one emitter, whatever its file asks for.
constexpr size_t kMaxParticles = 65536;

// Pixels come from file or from argb, not both. width and height are the image's own size; w and h
// are its size in the atlas, which the starting scale can change. refs counts the emitters that
// share it, and atlas stays -1 until it is placed.
struct Image {
    int width = 0, height = 0;
    std::string file;            // or
    std::vector<uint32_t> argb;  // drawn in memory
    int refs = 0;
    int atlas = -1;
    int x = 0, y = 0, w = 0, h = 0;  // its place in the atlas
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// Positions are in the same space as the emitter's, not relative to it, and before rotation and
// scale, which are applied when vertices are made. Times are in seconds, angle and spin in
// radians.
struct Particle {
    float x, y, vx, vy;
    float age, life;
    float angle, spin;
};

// loop and the two modes start as copies of the file's values, so the setters leave desc as
// loaded. image is a key into Library::images and stands for one count in that image's refs.
struct Emitter {
    EmitterDesc desc;
    int image = 0;
    MAGIC_POSITION position;
    MAGIC_POSITION tailFrom;
    bool hasTail = false;
    int positionMode = 0;
    int directionMode = 0;
    float heading = 0.0f;  // radians of the last move
    float rotation = 0.0f;
    float scale = 1.0f;
    bool loop = true;
    bool interpolation = false;
    bool interrupted = false;
    double time = 0.0;
    double birthDebt = 0.0;
    uint32_t rng = 1;
    std::vector<Particle> particles;
};

// A cursor for filling an atlas in rows: x and y are the next free corner, rowHeight the tallest
// image in the current row. Freed places are not reused.
struct Shelf {
    int width = 0, height = 0;
    int x = 0, y = 0, rowHeight = 0;
};

// Elements of a std::map stay where they are when others are added or removed, so a pointer from
// Find holds until its own emitter is erased.
struct Library {
    std::map<HM_FILE, std::vector<EmitterDesc>> files;
    HM_FILE nextFile = 1;
    std::map<HM_EMITTER, Emitter> emitters;
    HM_EMITTER nextEmitter = 1;
    std::map<int, Image> images;
    int nextImage = 1;
    std::vector<Shelf> atlases;
    std::deque<MAGIC_CHANGE_ATLAS> changes;
    float startingScale = 1.0f;
    bool clever = false;
};

Library& Lib() {
    static Library library;
    return library;
}

Emitter* Find(HM_EMITTER id) {
    const auto found = Lib().emitters.find(id);
    return found == Lib().emitters.end() ? nullptr : &found->second;
}

float Random(Emitter& e, float min, float max) {
    // xorshift32: the same seed gives the same particles on every machine.
    e.rng ^= e.rng << 13;
    e.rng ^= e.rng >> 17;
    e.rng ^= e.rng << 5;
    // The top 24 bits, which a float holds exactly, divided by 2 to the 24th give a fraction from
    // 0 to below 1. With min 1 and max 3, a fraction of 0.5 gives 2.
    return min + (max - min) * static_cast<float>(e.rng >> 8) / 16777216.0f;
}

void ReleaseImage(int id) {
    const auto found = Lib().images.find(id);
    if (found == Lib().images.end() || --found->second.refs > 0) {
        return;
    }
    const Image& image = found->second;
    if (image.atlas >= 0) {
        MAGIC_CHANGE_ATLAS clean;
        clean.type = MagicAtlasChange::Clean;
        clean.atlas = image.atlas;
        clean.x = image.x;
        clean.y = image.y;
        clean.width = image.w;
        clean.height = image.h;
        Lib().changes.push_back(std::move(clean));
    }
    Lib().images.erase(found);
}

int AddImage(Image image) {
    image.refs = 1;
    const int id = Lib().nextImage++;
    Lib().images[id] = std::move(image);
    return id;
}

HM_EMITTER AddEmitter(Emitter e) {
    const HM_EMITTER id = Lib().nextEmitter++;
    // Seeding from the id replaces the state a duplicate copied from its source, so the two
    // differ, while the same order of calls repeats the same particles. Id 1 gives 8. Zero must be
    // avoided because xorshift would stay at zero.
    e.rng = 0x9E3779B9u ^ static_cast<uint32_t>(id) * 2654435761u;
    if (e.rng == 0) {
        e.rng = 1;
    }
    Lib().emitters[id] = std::move(e);
    return id;
}

void MoveParticles(Emitter& e, float dx, float dy) {
    for (Particle& p : e.particles) {
        p.x += dx;
        p.y += dy;
    }
}

void Place(Emitter& e, const MAGIC_POSITION& to, int mode) {
    const float dx = to.x - e.position.x;
    const float dy = to.y - e.position.y;
    if (mode == MAGIC_CHANGE_EMITTER_AND_PARTICLES) {
        MoveParticles(e, dx, dy);
    }
    // Without this test a call that repeats the same position would turn the heading to 0, the
    // result of atan2 for two zeros.
    if (dx != 0.0f || dy != 0.0f) {
        e.heading = std::atan2(dy, dx);
    }
    e.position = to;
}

void Step(Particle& p, float dt) {
    p.x += p.vx * dt;
    p.y += p.vy * dt;
    p.angle += p.spin * dt;
    p.age += dt;
}

// along runs from the tail's start to the emitter, so between x 0 and 100 a value of 0.25 is born
// at 25. age is how long the particle has already lived at the end of this update. The order of
// the Random calls is part of the result: changing it changes the particles a seed gives.
void Birth(Emitter& e, float along, float age) {
    const EmitterDesc& d = e.desc;
    const bool tail = e.hasTail && d.tail;
    const float x = tail ? e.tailFrom.x + (e.position.x - e.tailFrom.x) * along : e.position.x;
    const float y = tail ? e.tailFrom.y + (e.position.y - e.tailFrom.y) * along : e.position.y;
    const float base = e.directionMode == 1 ? e.heading : d.direction * kRadians;
    const float angle = base + Random(e, -0.5f, 0.5f) * d.spread * kRadians;
    const float speed = Random(e, d.speedMin, d.speedMax);
    Particle p{x,
               y,
               std::cos(angle) * speed,
               std::sin(angle) * speed,
               0.0f,
               Random(e, d.lifeMin, d.lifeMax),
               0.0f,
               Random(e, d.spinMin, d.spinMax) * kRadians};
    Step(p, age);
    if (p.age < p.life && e.particles.size() < kMaxParticles) {
        e.particles.push_back(p);
    }
}

void Emit(Emitter& e, float dt) {
    // Runs before e.time is advanced, so the step covers time to time + dt. Without looping it is
    // cut at the duration: time 0.9, dt 0.2 and duration 1 leave 0.1 seconds of births.
    const double end = e.loop ? e.time + dt : std::min<double>(e.time + dt, e.desc.duration);
    if (e.interrupted || end <= e.time) {
        return;
    }
    // Carries fractions between updates: at rate 10 and steps of 0.016 s each adds 0.16, so the
    // seventh reaches 1.12, bears one particle and keeps 0.12.
    e.birthDebt += e.desc.rate * (end - e.time);
    const int count = static_cast<int>(std::min<double>(e.birthDebt, kMaxParticles));
    e.birthDebt -= std::floor(e.birthDebt);
    for (int i = 0; i < count; ++i) {
        // The last particle gets along 1, the emitter's present position and age 0. With four
        // births and dt 0.1, interpolation gives ages 0.075, 0.05, 0.025 and 0.
        const float along = static_cast<float>(i + 1) / static_cast<float>(count);
        Birth(e, along, e.interpolation ? dt * (1.0f - along) : 0.0f);
    }
}

bool Ended(const Emitter& e) {
    return (e.interrupted || (!e.loop && e.time >= e.desc.duration)) && e.particles.empty();
}

// Tries the atlases in order and opens a new one when none has room. In an empty atlas the image
// fits, since fit leaves a pixel on either side, so the loop ends; this needs atlases more than 2
// wide and high.
void PlaceImage(Image& image) {
    Library& lib = Lib();
    const auto fit = [](int size, int limit) { return std::clamp(size, 1, limit - 2); };
    for (size_t i = 0;; ++i) {
        if (i == lib.atlases.size()) {
            MAGIC_CHANGE_ATLAS create;
            create.atlas = static_cast<int>(i);
            create.width = lib.atlases.empty() ? 1024 : lib.atlases.front().width;
            create.height = lib.atlases.empty() ? 1024 : lib.atlases.front().height;
            lib.atlases.push_back({create.width, create.height, 1, 1, 0});
            lib.changes.push_back(std::move(create));
        }
        Shelf& s = lib.atlases[i];
        const int w = fit(static_cast<int>(std::ceil(image.width * lib.startingScale)), s.width);
        const int h = fit(static_cast<int>(std::ceil(image.height * lib.startingScale)), s.height);
        // With width 64 and images 30 wide, the first goes to x 1, the second to 32, and the third
        // would need 94, so it starts a new row.
        if (s.x + w + 1 > s.width) {
            s.x = 1;
            s.y += s.rowHeight + 1;
            s.rowHeight = 0;
        }
        if (s.y + h + 1 > s.height) {
            continue;
        }
        image.atlas = static_cast<int>(i);
        image.x = s.x;
        image.y = s.y;
        image.w = w;
        image.h = h;
        image.u0 = static_cast<float>(s.x) / static_cast<float>(s.width);
        image.v0 = static_cast<float>(s.y) / static_cast<float>(s.height);
        image.u1 = static_cast<float>(s.x + w) / static_cast<float>(s.width);
        image.v1 = static_cast<float>(s.y + h) / static_cast<float>(s.height);
        s.x += w + 1;
        s.rowHeight = std::max(s.rowHeight, h);
        return;
    }
}

// PlaceImage comes first because it may queue a Create, which the caller must see before the Load
// into that atlas. The PNG keeps the image's own size, which can differ from the width and height
// of its place.
void LoadIntoAtlas(Image& image) {
    PlaceImage(image);
    MAGIC_CHANGE_ATLAS load;
    load.type = MagicAtlasChange::Load;
    load.atlas = image.atlas;
    load.x = image.x;
    load.y = image.y;
    load.width = image.w;
    load.height = image.h;
    if (image.file.empty()) {
        load.data = EncodePng(image.width, image.height, image.argb);
    } else {
        load.file = image.file;
    }
    Lib().changes.push_back(std::move(load));
}

// The corner at offset (ox, oy) from the centre (cx, cy), turned by the angle whose cosine
// and sine are c and s, then scaled about the emitter.
void Corner(const Emitter& e, float cx, float cy, float ox, float oy, float c, float s, float* x, float* y) {
    const float px = cx + ox * c - oy * s;
    const float py = cy + ox * s + oy * c;
    *x = e.position.x + (px - e.position.x) * e.scale;
    *y = e.position.y + (py - e.position.y) * e.scale;
}

// Mixes each colour byte alone and leaves the top byte 0 for the caller's alpha. t must lie from 0
// to 1 or a channel would spill into its neighbour. Black to white at 0.5 gives 127.5, rounded to
// 128, so 0x808080.
uint32_t Blend(uint32_t a, uint32_t b, float t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const float ca = static_cast<float>((a >> shift) & 0xFF),
                    cb = static_cast<float>((b >> shift) & 0xFF);
        out |= static_cast<uint32_t>(ca + (cb - ca) * t + 0.5f) << shift;
    }
    return out;
}

}  // namespace

HM_FILE Magic_OpenFileInMemory(const char* data, size_t size) {
    std::vector<EmitterDesc> emitters;
    std::string error;
    if (!ParseEffectFile(data, size, &emitters, &error)) {
        return MAGIC_ERROR;
    }
    const HM_FILE id = Lib().nextFile++;
    Lib().files[id] = std::move(emitters);
    return id;
}

// Emitters already loaded live on, as each has its own copy of its description.
void Magic_CloseFile(HM_FILE file) {
    Lib().files.erase(file);
}

void Magic_CloseAllFiles() {
    Lib().files.clear();
}

int Magic_GetEmitterCount(HM_FILE file) {
    const auto found = Lib().files.find(file);
    return found == Lib().files.end() ? 0 : static_cast<int>(found->second.size());
}

HM_EMITTER Magic_LoadEmitter(HM_FILE file, int index) {
    const auto found = Lib().files.find(file);
    if (found == Lib().files.end() || index < 0 || index >= static_cast<int>(found->second.size())) {
        return 0;
    }
    Emitter e;
    e.desc = found->second[static_cast<size_t>(index)];
    e.loop = e.desc.loop;
    e.positionMode = e.desc.positionMode;
    e.directionMode = e.desc.directionMode;
    Image image;
    const EffectImage& source = e.desc.image;
    image.width = image.height = source.size;
    if (source.file.empty()) {
        image.argb = DrawParticleShape(source.shape, source.size);
    } else {
        image.file = source.file;
    }
    e.image = AddImage(std::move(image));
    return AddEmitter(std::move(e));
}

std::string Magic_GetEmitterName(HM_EMITTER emitter) {
    const Emitter* e = Find(emitter);
    return e ? e->desc.name : std::string();
}

HM_EMITTER Magic_DuplicateEmitter(HM_EMITTER emitter) {
    const Emitter* e = Find(emitter);
    if (e == nullptr) {
        return 0;
    }
    Emitter copy = *e;
    copy.particles.clear();
    copy.time = 0.0;
    copy.birthDebt = 0.0;
    copy.interrupted = false;
    copy.hasTail = false;
    // Without this count, unloading one of the two would erase the image the other still draws
    // with.
    ++Lib().images[copy.image].refs;
    return AddEmitter(std::move(copy));
}

int Magic_UnloadEmitter(HM_EMITTER emitter) {
    Emitter* e = Find(emitter);
    if (e == nullptr) {
        return MAGIC_ERROR;
    }
    // Released before the erase, after which e points at nothing valid.
    ReleaseImage(e->image);
    Lib().emitters.erase(emitter);
    return MAGIC_SUCCESS;
}

bool Magic_IsEmitter(HM_EMITTER emitter) {
    return Find(emitter) != nullptr;
}

// The random state is not reset, so the new run differs from the first. Position, heading and
// settings stay.
int Magic_Restart(HM_EMITTER emitter) {
    Emitter* e = Find(emitter);
    if (e == nullptr) {
        return MAGIC_ERROR;
    }
    e->particles.clear();
    e->time = 0.0;
    e->birthDebt = 0.0;
    e->interrupted = false;
    e->hasTail = false;
    return MAGIC_SUCCESS;
}

int Magic_SetInterrupt(HM_EMITTER emitter, bool interrupt) {
    Emitter* e = Find(emitter);
    if (e == nullptr) {
        return MAGIC_ERROR;
    }
    e->interrupted = interrupt;
    return MAGIC_SUCCESS;
}

bool Magic_Update(HM_EMITTER emitter, double ms) {
    Emitter* e = Find(emitter);
    if (e == nullptr) {
        return false;
    }
    const float dt = static_cast<float>(std::max(0.0, ms) / 1000.0);
    // Old particles move before new ones are born, so a newborn is not stepped twice. Removal
    // keeps the order of the rest, which leaves indices in birth order.
    std::erase_if(e->particles, [dt](Particle& p) {
        Step(p, dt);
        return p.age >= p.life;
    });
    // Emit reads time as the start of this step, so time advances after it.
    Emit(*e, dt);
    e->time += dt;
    if (e->loop && e->time >= e->desc.duration) {
        e->time = std::fmod(e->time, static_cast<double>(e->desc.duration));
    }
    // A tail serves one update, whether or not anything was born.
    e->hasTail = false;
    return !Ended(*e);
}

int Magic_GetParticleCount(HM_EMITTER emitter) {
    const Emitter* e = Find(emitter);
    return e ? static_cast<int>(e->particles.size()) : 0;
}

int Magic_SetEmitterPosition(HM_EMITTER emitter, const MAGIC_POSITION* position) {
    Emitter* e = Find(emitter);
    if (e == nullptr || position == nullptr) {
        return MAGIC_ERROR;
    }
    Place(*e, *position, e->positionMode);
    return MAGIC_SUCCESS;
}

int Magic_GetEmitterPosition(HM_EMITTER emitter, MAGIC_POSITION* position) {
    const Emitter* e = Find(emitter);
    if (e == nullptr || position == nullptr) {
        return MAGIC_ERROR;
    }
    *position = e->position;
    return MAGIC_SUCCESS;
}

int Magic_SetEmitterPositionWithTail(HM_EMITTER emitter, const MAGIC_POSITION* position) {
    Emitter* e = Find(emitter);
    if (e == nullptr || position == nullptr) {
        return MAGIC_ERROR;
    }
    // Several tail moves before one update keep the first start: from (0, 0) over (10, 0) to (10,
    // 10) the births lie on the straight line from (0, 0) to (10, 10).
    if (!e->hasTail) {
        e->tailFrom = e->position;
        e->hasTail = true;
    }
    Place(*e, *position, e->positionMode);
    return MAGIC_SUCCESS;
}

int Magic_SetEmitterPositionMode(HM_EMITTER emitter, int mode) {
    Emitter* e = Find(emitter);
    if (e == nullptr) {
        return MAGIC_ERROR;
    }
    e->positionMode = mode == MAGIC_CHANGE_EMITTER_AND_PARTICLES ? mode : MAGIC_CHANGE_EMITTER_ONLY;
    return MAGIC_SUCCESS;
}

int Magic_GetEmitterPositionMode(HM_EMITTER emitter) {
    const Emitter* e = Find(emitter);
    return e ? e->positionMode : MAGIC_ERROR;
}

int Magic_SetEmitterDirectionMode(HM_EMITTER emitter, int mode) {
    Emitter* e = Find(emitter);
    if (e == nullptr) {
        return MAGIC_ERROR;
    }
    e->directionMode = mode == 1 ? 1 : 0;
    return MAGIC_SUCCESS;
}

int Magic_GetEmitterDirectionMode(HM_EMITTER emitter) {
    const Emitter* e = Find(emitter);
    return e ? e->directionMode : MAGIC_ERROR;
}

int Magic_RotateEmitterParticles(HM_EMITTER emitter, float degrees) {
    Emitter* e = Find(emitter);
    if (e == nullptr || !std::isfinite(degrees)) {
        return MAGIC_ERROR;
    }
    e->rotation = degrees * kRadians;
    return MAGIC_SUCCESS;
}

int Magic_SetScale(HM_EMITTER emitter, float scale) {
    Emitter* e = Find(emitter);
    if (e == nullptr || !std::isfinite(scale)) {
        return MAGIC_ERROR;
    }
    e->scale = scale;
    return MAGIC_SUCCESS;
}

int Magic_SetLoopMode(HM_EMITTER emitter, bool loop) {
    Emitter* e = Find(emitter);
    if (e == nullptr) {
        return MAGIC_ERROR;
    }
    e->loop = loop;
    return MAGIC_SUCCESS;
}

bool Magic_GetLoopMode(HM_EMITTER emitter) {
    const Emitter* e = Find(emitter);
    return e != nullptr && e->loop;
}

int Magic_SetInterpolationMode(HM_EMITTER emitter, bool on) {
    Emitter* e = Find(emitter);
    if (e == nullptr) {
        return MAGIC_ERROR;
    }
    e->interpolation = on;
    return MAGIC_SUCCESS;
}

int Magic_ChangeImage(HM_EMITTER emitter, int index, int width, int height, const uint8_t* pixels,
                      int bytesPerPixel) {
    Emitter* e = Find(emitter);
    if (e == nullptr || index > 0 || width <= 0 || height <= 0 || pixels == nullptr ||
        (bytesPerPixel != 1 && bytesPerPixel != 4)) {
        return MAGIC_ERROR;
    }
    Image image;
    image.width = width;
    image.height = height;
    image.argb.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < image.argb.size(); ++i) {
        if (bytesPerPixel == 1) {
            image.argb[i] = (static_cast<uint32_t>(pixels[i]) << 24) | 0xFFFFFF;
        } else {
            const uint8_t* p = pixels + i * 4;
            // The bytes come as blue, green, red, alpha: 00 00 FF 80 becomes 0x80FF0000.
            image.argb[i] =
                static_cast<uint32_t>(p[0]) | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
        }
    }
    // Duplicates that share the old image keep it. The new one has no place until
    // Magic_CreateAtlasesForEmitters runs again, and Magic_GetRendering gives atlas -1 until then.
    ReleaseImage(e->image);
    e->image = AddImage(std::move(image));
    return MAGIC_SUCCESS;
}

void Magic_SetStartingScaleForAtlas(float scale) {
    Lib().startingScale = std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

void Magic_SetCleverModeForAtlas(bool clever) {
    Lib().clever = clever;
}

void Magic_CreateAtlasesForEmitters(int width, int height, int count, const HM_EMITTER* emitters, float,
                                    float) {
    Library& lib = Lib();
    // The size given counts for the first atlas alone; later ones copy it. With a width or height
    // of 2 or less, PlaceImage falls back to 1024.
    if (lib.atlases.empty() && width > 2 && height > 2) {
        lib.atlases.push_back({width, height, 1, 1, 0});
        lib.changes.push_back({MagicAtlasChange::Create, 0, 0, 0, width, height, {}, {}});
    }
    const auto place = [](Emitter& e) {
        Image& image = Lib().images[e.image];
        if (image.atlas < 0) {
            LoadIntoAtlas(image);
        }
    };
    if (emitters == nullptr) {
        for (auto& [id, e] : lib.emitters) {
            place(e);
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (Emitter* e = Find(emitters[i])) {
            place(*e);
        }
    }
}

bool Magic_GetNextAtlasChange(MAGIC_CHANGE_ATLAS* change) {
    if (Lib().changes.empty()) {
        return false;
    }
    *change = std::move(Lib().changes.front());
    Lib().changes.pop_front();
    return true;
}

int Magic_GetRendering(HM_EMITTER emitter, MAGIC_RENDERING* rendering) {
    const Emitter* e = Find(emitter);
    if (e == nullptr || rendering == nullptr) {
        return MAGIC_ERROR;
    }
    rendering->atlas = Lib().images[e->image].atlas;
    rendering->intense = e->desc.additive;
    rendering->count = static_cast<int>(e->particles.size());
    return MAGIC_SUCCESS;
}

bool Magic_GetVertices(HM_EMITTER emitter, int index, MAGIC_VERTEX_RECTANGLE* v) {
    const Emitter* e = Find(emitter);
    if (e == nullptr || v == nullptr || index < 0 || index >= static_cast<int>(e->particles.size())) {
        return false;
    }
    const Particle& p = e->particles[static_cast<size_t>(index)];
    const Image& image = Lib().images[e->image];
    const EmitterDesc& d = e->desc;
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    // Size 8 to 16 at half the life gives 12, so 6 to each side.
    const float half = (d.sizeStart + (d.sizeEnd - d.sizeStart) * t) / 2.0f;
    // The particle's centre turned around the emitter, then its corners around the centre.
    const float c = std::cos(e->rotation), s = std::sin(e->rotation);
    const float rx = p.x - e->position.x, ry = p.y - e->position.y;
    const float cx = e->position.x + rx * c - ry * s, cy = e->position.y + rx * s + ry * c;
    // Both turns are added so that the whole picture rotates as one piece, not just the particles'
    // centres.
    const float turn = p.angle + e->rotation;
    const float tc = std::cos(turn), ts = std::sin(turn);
    Corner(*e, cx, cy, -half, -half, tc, ts, &v->x1, &v->y1);
    Corner(*e, cx, cy, half, -half, tc, ts, &v->x2, &v->y2);
    Corner(*e, cx, cy, half, half, tc, ts, &v->x3, &v->y3);
    Corner(*e, cx, cy, -half, half, tc, ts, &v->x4, &v->y4);
    v->u1 = v->u4 = image.u0;
    v->u2 = v->u3 = image.u1;
    v->v1 = v->v2 = image.v0;
    v->v3 = v->v4 = image.v1;
    const float alpha = d.alphaStart + (d.alphaEnd - d.alphaStart) * t;
    v->color = static_cast<uint32_t>(std::clamp(alpha, 0.0f, 255.0f) + 0.5f) << 24 |
               Blend(d.colorStart, d.colorEnd, t);
    return true;
}

// Changes not yet taken are dropped, and ids start at 1 again, so an id kept from before may name
// a new emitter.
void Magic_DestroyAll() {
    Lib() = Library();
}
