/*
 * Plays named animations whose hgeAnimation objects are shared, while each user keeps its own
 * place in a PartState. A step or a draw finds the state by its key, copies it into the shared
 * objects (ApplyPartState), works on them and copies the result back (StorePartState), so that
 * users of one name keep separate positions. Handles lead to their states through instances; the
 * physics mode's parts have their master copy in runningParts, which is copied into partStates
 * before use. A name must be declared by LoadAnimations before it can be acquired, and its
 * resources are made at the first acquisition.
 */
#include "services/media/animation_manager.h"

#include <tinyxml.h>

#include <functional>

#include "core/engine/animation.h"
#include "core/engine/resource_manager.h"
#include "core/engine/vector.h"
#include "core/globals.h"
#include "data/binding/document_loader.h"
#include "engine/hge.h"
#include "services/media/drawn_area_tracking.h"

CAnimationManager g_animationManager;
bool g_freeAnimationsOnRelease = false;
// Paused from the start: only the physics pass empties the draw records, so outside the
// physics mode every drawn animation would add one for good.
bool g_physicsRenderPaused = true;

namespace {

// The ".res" script and the part names of one description file.
bool LoadDescription(const char* file, AnimationDesc* desc) {
    TiXmlDocument document;
    if (file == nullptr || !LoadXmlDocument(&document, file, XmlSource::kVfsOnly)) {
        return false;
    }
    const TiXmlElement* root = document.FirstChildElement("Animation");
    const TiXmlElement* resource = root != nullptr ? root->FirstChildElement("Resource") : nullptr;
    const char* path = resource != nullptr ? resource->Attribute("path") : nullptr;
    if (path == nullptr) {
        return false;
    }
    desc->path = path;
    for (const TiXmlElement* part = resource->FirstChildElement("part"); part != nullptr;
         part = part->NextSiblingElement("part")) {
        if (const char* name = ChildText(*part, "name")) {
            desc->parts.emplace_back(name);
        }
    }
    // A description without a named part counts as failed. Other methods rely on this when they
    // take parts.size() - 1 as the index of the last part.
    return !desc->parts.empty();
}

// The mode with the reverse bit following the direction.
int Directed(int mode, bool forward) {
    return forward ? mode & ~HGEANIM_REV : mode | HGEANIM_REV;
}

}  // namespace

bool PartKey::operator<(const PartKey& other) const {
    // std::less gives a total order even for pointers to unrelated objects, which the built-in <
    // does not promise and the maps need.
    const std::less<const void*> before;
    if (owner != other.owner) {
        return before(owner, other.owner);
    }
    if (index != other.index) {
        return index < other.index;
    }
    return std::less<const AnimationDesc*>()(desc, other.desc);
}

void InitAnimations() {
    g_animationManager.LoadAnimations(g_animationManager.scriptPath.c_str());
}

bool MakeAnimPartKey(AnimationDesc* desc, const void* owner, int index, PartKey* key) {
    if (desc == nullptr || key == nullptr) {
        // The key stays untouched on failure. The owner is not checked here, but AcquirePart turns
        // a null one down.
        return false;
    }
    *key = {owner, index, desc};
    return true;
}

void UpdateRunningParts(float dt) {
    CAnimationManager& m = g_animationManager;
    std::vector<PartKey> finished;
    for (auto& [key, state] : m.runningParts) {
        // UpdatePart and GetPartAnimation look only in partStates, so the master copy goes there
        // first and the stepped state is copied back afterwards.
        m.partStates[key] = state;
        m.UpdatePart(key, dt);
        state = m.partStates[key];
        // Judged right after its own step: the animation objects are shared with other users.
        const hgeAnimation* anim = m.GetPartAnimation(key);
        if (anim != nullptr && !anim->IsPlaying()) {
            finished.push_back(key);
        }
    }
    // Erased after the loop, because erasing the current entry would invalidate the iterator that
    // the loop goes on with.
    for (const PartKey& key : finished) {
        m.runningParts.erase(key);
        m.partStates.erase(key);
    }
}

DrawRecord* TakeFrameChanged() {
    std::vector<DrawRecord>& records = g_animationManager.drawRecords;
    // Taken before the clear, which sets the size to zero but keeps the capacity; taken
    // afterwards, the end would equal the start.
    DrawRecord* end = records.data() + records.size();
    records.clear();
    return end;
}

void CAnimationManager::LoadAnimations(const char* path) {
    descriptions.clear();
    TiXmlDocument document;
    if (path == nullptr || !LoadXmlDocument(&document, path, XmlSource::kVfsOnly)) {
        return;
    }
    const TiXmlElement* root = document.FirstChildElement("Animations");
    if (root == nullptr) {
        return;
    }
    for (const TiXmlElement* entry = root->FirstChildElement("Animation"); entry != nullptr;
         entry = entry->NextSiblingElement("Animation")) {
        const char* nameText = ChildText(*entry, "name");
        const std::string name = nameText != nullptr ? nameText : "";
        AnimationDesc desc;
        // The first usable entry of a name wins and later duplicates are not even read. When the
        // first one fails to load, a later entry of the same name can still take its place.
        if (descriptions.count(name) == 0 && LoadDescription(ChildText(*entry, "path"), &desc)) {
            desc.name = name;
            descriptions.emplace(name, std::move(desc));
        }
    }
}

// Handles still held by callers find no instance after this. nextHandle is not set back, so such
// an old handle does not match an instance created later.
void CAnimationManager::ReleaseAll() {
    for (auto& [name, desc] : descriptions) {
        delete desc.resources;
        desc.resources = nullptr;
    }
    // Every user's state points at a description: none may outlive them.
    instances.clear();
    partStates.clear();
    runningParts.clear();
    drawRecords.clear();
    descriptions.clear();
}

AnimationDesc* CAnimationManager::AcquireAnimation(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    const auto found = descriptions.find(name);
    if (found == descriptions.end()) {
        return nullptr;
    }
    AnimationDesc& desc = found->second;
    if (desc.resources != nullptr) {
        // The count may rise from 0 here: Release keeps the resources of an unused description
        // unless it is told to free them, and the next user finds them ready.
        ++desc.refCount;
        return &desc;
    }
    desc.resources = new hgeResourceManager(desc.path.c_str(), false);
    for (const std::string& part : desc.parts) {
        if (hgeAnimation* anim = desc.resources->GetAnimation(part.c_str())) {
            float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
            anim->GetTextureRect(&x, &y, &w, &h);
            // The order changes from x, y, width, height to x, width, y, height. Each part found
            // overwrites the previous rectangle, so with three parts that of the third remains.
            desc.frameRect[0] = x;
            desc.frameRect[1] = w;
            desc.frameRect[2] = y;
            desc.frameRect[3] = h;
            anim->Play();
        }
    }
    desc.refCount = 1;
    return &desc;
}

hgeAnimation* CAnimationManager::PartAnimation(const AnimationDesc* desc, int part) {
    // Null resources are normal for a description that nobody has acquired yet or whose resources
    // were freed, so callers must expect null for a valid index too.
    if (desc == nullptr || desc->resources == nullptr || part < 0 ||
        part >= static_cast<int>(desc->parts.size())) {
        return nullptr;
    }
    return desc->resources->GetAnimation(desc->parts[static_cast<size_t>(part)].c_str());
}

// Rewinds the shared objects only. A user's PartState keeps its frame and part, and ApplyPartState
// puts them back before the next step or draw.
void CAnimationManager::ResetParts(AnimationDesc* desc) {
    desc->currentPart = 0;
    for (int i = 0; i < static_cast<int>(desc->parts.size()); ++i) {
        if (hgeAnimation* anim = PartAnimation(desc, i)) {
            anim->SetFrame(0);
        }
    }
}

CAnimationManager::Instance* CAnimationManager::FindInstance(int handle) {
    const auto found = instances.find(handle);
    return handle == -1 || found == instances.end() ? nullptr : &found->second;
}

// The pointer stays valid while other states come and go, because std::map does not move its
// entries; Instance::state depends on that.
PartState* CAnimationManager::FindState(const PartKey& key) {
    const auto found = partStates.find(key);
    return found == partStates.end() ? nullptr : &found->second;
}

bool CAnimationManager::FillPartState(AnimationDesc* desc, PartState* state) {
    hgeAnimation* first = PartAnimation(desc, 0);
    if (first == nullptr) {
        return false;
    }
    // Play resets the frame and the timing, so it must run before they are read into the state.
    // The playing flag is not touched: a new state waits for PlayPart or PlayPartOnce.
    first->Play();
    state->desc = desc;
    // A first part in reverse mode makes the sequence begin at the last part: index 2 of three.
    state->partIndex = (first->GetMode() & HGEANIM_REV) != 0 ? static_cast<int>(desc->parts.size()) - 1 : 0;
    state->frame = first->GetFrame();
    state->sinceLastFrame = first->GetTimeSinceLastFrame();
    state->hold = first->GetPause();
    return true;
}

int CAnimationManager::Create(const char* name) {
    if (name == nullptr || *name == '\0') {
        return -1;
    }
    AnimationDesc* desc = AcquireAnimation(name);
    if (desc == nullptr) {
        return -1;
    }
    // The manager is the owner and the handle the index, so two instances of one name get
    // different keys and thus separate states.
    const PartKey key{this, nextHandle, desc};
    // When the first part has no animation the state is null, yet the handle is still given out;
    // methods using the state pointer must check it.
    instances[nextHandle] = {AcquirePart(key), key};
    return nextHandle++;
}

bool CAnimationManager::Start(int handle, bool wanted, bool restart, bool fromStart) {
    Instance* instance = FindInstance(handle);
    if (instance == nullptr) {
        return false;
    }
    // The result is dropped: an instance already in the wanted state still counts as started, and
    // the hold below can still be applied to it.
    PlayPart(instance->key, wanted, restart);
    if (!fromStart) {
        return true;
    }
    hgeAnimation* first = PartAnimation(instance->key.desc, 0);
    if (first == nullptr) {
        return false;
    }
    // The hold has to go into the state as well, since ApplyPartState writes the state's timing
    // over the shared animation before each step; a value set on the animation alone would be
    // lost.
    if (instance->state != nullptr) {
        instance->state->partIndex = instance->key.desc->currentPart;
        instance->state->hold = 1.0f;
        instance->state->sinceLastFrame = 0.0f;
    }
    first->SetPause(1.0f);
    first->SetTimeSinceLastFrame(0.0f);
    return true;
}

void CAnimationManager::Stop(int handle) {
    Instance* instance = FindInstance(handle);
    if (instance == nullptr || instance->state == nullptr) {
        return;
    }
    // Only the position is rewound. The state keeps its timing, hold and playing flag, and the
    // shared first part is started again so that it can run from there.
    instance->state->frame = 0;
    instance->state->partIndex = 0;
    if (hgeAnimation* first = PartAnimation(instance->key.desc, 0)) {
        first->Play();
    }
}

void CAnimationManager::SetLooping(int handle, bool loop) {
    Instance* instance = FindInstance(handle);
    if (instance == nullptr) {
        return;
    }
    for (int i = 0; i < static_cast<int>(instance->key.desc->parts.size()); ++i) {
        if (hgeAnimation* anim = PartAnimation(instance->key.desc, i)) {
            // Either choice clears the reverse bit. ContinueSequence reads the loop bit of the
            // first part alone to decide whether the whole sequence repeats.
            anim->SetMode(loop ? HGEANIM_FWD | HGEANIM_LOOP : HGEANIM_FWD);
        }
    }
}

void CAnimationManager::Update(int handle, float dt) {
    if (Instance* instance = FindInstance(handle)) {
        UpdatePart(instance->key, dt);
    }
}

void CAnimationManager::Render(int handle, float x, float y, float rotation, const float* scale,
                               const int* alpha) {
    Instance* instance = FindInstance(handle);
    if (instance == nullptr) {
        return;
    }
    // Drawing comes first: for a playing instance it sets the shared description and animation to
    // this instance's part and frame, which the record below is read from.
    RenderPart(instance->key, x, y, rotation, scale, alpha);
    AnimationDesc* desc = instance->key.desc;
    const hgeAnimation* anim = PartAnimation(desc, desc->currentPart);
    if (g_physicsRenderPaused || anim == nullptr) {
        return;
    }
    DrawRecord record{desc, x, y, rotation, anim->GetFrame(), desc->currentPart, anim->IsPlaying()};
    anim->GetHotSpot(&record.hotX, &record.hotY);
    record.rectX = desc->frameRect[0];
    record.rectWidth = desc->frameRect[1];
    record.rectY = desc->frameRect[2];
    record.rectHeight = desc->frameRect[3];
    drawRecords.push_back(record);
}

hgeAnimation* CAnimationManager::GetInstanceFrameSprite(int handle, AnimationDesc** desc) {
    Instance* instance = FindInstance(handle);
    if (instance == nullptr) {
        return nullptr;
    }
    if (desc != nullptr) {
        *desc = instance->key.desc;
    }
    return GetPartAnimation(instance->key);
}

void CAnimationManager::ReleaseInstancePart(int handle) {
    Instance* instance = FindInstance(handle);
    if (instance == nullptr || instance->state == nullptr || !instance->state->playing) {
        return;
    }
    PartState* state = instance->state;
    // With two parts, the second having 8 frames, the state moves to part 1, frame 7. The frame is
    // written to the state too, or the next ApplyPartState would undo the jump.
    state->partIndex = static_cast<int>(instance->key.desc->parts.size()) - 1;
    if (hgeAnimation* last = PartAnimation(instance->key.desc, state->partIndex)) {
        state->frame = last->GetFrames() - 1;
        last->SetFrame(state->frame);
    }
}

bool CAnimationManager::Release(int& handle, bool force) {
    if (handle == -1) {
        return false;
    }
    if (Instance* instance = FindInstance(handle)) {
        AnimationDesc* desc = instance->key.desc;
        // With two references the first release leaves 1 and frees nothing. At 0 the resources go
        // only by force or while the global flag is set; otherwise they wait for the next
        // AcquireAnimation.
        if (--desc->refCount < 1 && (force || g_freeAnimationsOnRelease)) {
            delete desc->resources;
            desc->resources = nullptr;
        }
        // The state goes before the instance, because the key passed here lives inside the
        // instance.
        partStates.erase(instance->key);
        instances.erase(handle);
    }
    // Reached for an unknown handle as well, so the caller's handle is reset and true returned
    // even when there was nothing to release.
    handle = -1;
    return true;
}

// Takes no reference of its own. The description must have been acquired before, since without
// resources FillPartState fails and the result is null. An existing state is returned as it is,
// not rewound.
PartState* CAnimationManager::AcquirePart(const PartKey& key) {
    if (key.owner == nullptr || key.desc == nullptr) {
        return nullptr;
    }
    if (PartState* existing = FindState(key)) {
        return existing;
    }
    PartState state;
    if (!FillPartState(key.desc, &state)) {
        return nullptr;
    }
    state.owner = key.owner;
    return &(partStates[key] = state);
}

void CAnimationManager::AcquireInstance(PartKey* key, const char* name, float x, float y, float rotation,
                                        const void* owner) {
    AnimationDesc* desc = AcquireAnimation(name);
    *key = desc != nullptr ? PartKey{owner, nextRunningIndex, desc} : PartKey{};
    // With a null owner no part is made, although the key still carries the description.
    if (key->owner == nullptr || key->desc == nullptr || runningParts.count(*key) != 0) {
        return;
    }
    PartState state;
    if (!FillPartState(desc, &state)) {
        return;
    }
    state.owner = owner;
    state.x = x;
    state.y = y;
    state.rotation = rotation;
    // The part is stored in both maps but does not play yet; PlayPartOnce starts it. The index
    // moves on only when a part was really made.
    runningParts[*key] = state;
    partStates[*key] = state;
    ++nextRunningIndex;
}

bool CAnimationManager::PlayPart(const PartKey& key, bool wanted, bool restart) {
    PartState* state = FindState(key);
    if (state == nullptr || PartAnimation(state->desc, state->partIndex) == nullptr) {
        return false;
    }
    // Without restart, asking for the state it is already in changes nothing and gives false. With
    // restart the sequence is rewound even if it is playing.
    if (!restart && state->playing == wanted) {
        return false;
    }
    ResetParts(state->desc);
    // What was asked: a start with the stop flag must not set a playing instance going again.
    state->playing = wanted;
    if (restart) {
        state->frame = 0;
        state->partIndex = 0;
    }
    return true;
}

bool CAnimationManager::PlayPartOnce(const PartKey& key) {
    // Changes the master copy in runningParts: UpdateRunningParts and UpdateParts copy it over
    // partStates, so a flag set only there would be overwritten.
    const auto found = runningParts.find(key);
    if (found == runningParts.end() || found->second.playing ||
        PartAnimation(found->second.desc, found->second.partIndex) == nullptr) {
        return false;
    }
    ResetParts(found->second.desc);
    found->second.playing = true;
    return true;
}

hgeAnimation* CAnimationManager::ApplyPartState(const PartState& state) {
    AnimationDesc* desc = state.desc;
    // Part and direction are put into the shared description, where StepSequence and
    // StorePartState read them. Whatever another user left there is replaced.
    desc->currentPart = state.partIndex;
    desc->forward = state.forward;
    hgeAnimation* anim = PartAnimation(desc, desc->currentPart);
    if (anim == nullptr) {
        return nullptr;
    }
    // Started first, so that the state's own frame and timing win over the restart.
    if (state.playing && !anim->IsPlaying()) {
        anim->Play();
    }
    anim->SetFrame(state.frame);
    anim->SetTimeSinceLastFrame(state.sinceLastFrame);
    anim->SetPause(state.hold);
    return anim;
}

// Counterpart of ApplyPartState, to be called after it on the same state; without that, another
// user's position would be saved. The playing flag is left alone, as it holds what was asked for.
void CAnimationManager::StorePartState(PartState* state) {
    const AnimationDesc* desc = state->desc;
    state->partIndex = desc->currentPart;
    state->forward = desc->forward;
    if (const hgeAnimation* anim = PartAnimation(desc, desc->currentPart)) {
        state->frame = anim->GetFrame();
        state->sinceLastFrame = anim->GetTimeSinceLastFrame();
        state->hold = anim->GetPause();
    }
}

void CAnimationManager::UpdatePart(const PartKey& key, float dt) {
    // Cleared before the early return, so HasRunEnded does not report the end of a previously
    // updated instance when this one is idle.
    sequenceEnded = false;
    PartState* state = FindState(key);
    if (state == nullptr || !state->playing || ApplyPartState(*state) == nullptr) {
        return;
    }
    StepSequence(state->desc, dt);
    StorePartState(state);
}

void CAnimationManager::StepSequence(AnimationDesc* desc, float dt) {
    sequenceEnded = false;
    hgeAnimation* anim = PartAnimation(desc, desc->currentPart);
    if (anim == nullptr) {
        return;
    }
    anim->SetMode(Directed(anim->GetMode(), desc->forward), false);
    anim->Update(dt);
    // Going forward, a part that does not loop ends by stopping on its last frame, while a looping
    // one wraps round without stopping, hence the second test. Going backward, reaching frame 0 is
    // the end.
    const bool ended =
        desc->forward ? (anim->GetFrame() == anim->GetFrames() - 1 && !anim->IsPlaying()) || anim->IsWrapped()
                      : anim->GetFrame() == 0;
    if (!ended) {
        // A part that has stopped anywhere else also counts as the end of the sequence, but no
        // next part is started.
        sequenceEnded = !anim->IsPlaying();
        return;
    }
    ContinueSequence(desc, anim, dt);
}

void CAnimationManager::ContinueSequence(AnimationDesc* desc, hgeAnimation* ended, float dt) {
    const float carry = -ended->GetTimeSinceLastFrame();
    // With three parts, the end of part 0 or 1 only moves on to the next one and sequenceEnded
    // stays false; the end of part 2 falls through to the code below.
    if (desc->currentPart < static_cast<int>(desc->parts.size()) - 1) {
        ++desc->currentPart;
        if (hgeAnimation* next = PartAnimation(desc, desc->currentPart)) {
            next->Play();
            next->SetMode(Directed(ended->GetMode(), desc->forward), false);
            next->SetTimeSinceLastFrame(carry);
        }
        return;
    }
    // Set before the loop test, so a repeating sequence reports an end on every round as well.
    sequenceEnded = true;
    hgeAnimation* first = PartAnimation(desc, 0);
    if (first == nullptr || (first->GetMode() & HGEANIM_LOOP) == 0) {
        return;
    }
    desc->currentPart = 0;
    first->Play();
    first->SetTimeSinceLastFrame(carry);
    first->SetMode(Directed(first->GetMode(), desc->forward), false);
    first->Update(dt);
    const float min = first->GetPauseMin(), max = first->GetPauseMax();
    // Each new round gets its own random pause from the first part's range; without an engine the
    // shortest one is used.
    first->SetPause(g_hge != nullptr ? g_hge->Random_Float(min, max) : min);
}

void CAnimationManager::RenderPart(const PartKey& key, float x, float y, float rotation, const float* scale,
                                   const int* alpha) {
    // The alpha fills the top byte over white: 128 gives 0x80FFFFFF. Only its low 8 bits survive
    // the shift, so values should stay within 0 to 255.
    const uint32_t colour = alpha != nullptr ? (static_cast<uint32_t>(*alpha) << 24) | 0xFFFFFF : 0xFFFFFFFF;
    DrawPart(key, x, y, rotation, scale != nullptr ? *scale : 1.0f, colour);
}

void CAnimationManager::RenderPartTinted(const PartKey& key, float x, float y, float rotation, uint32_t colour) {
    DrawPart(key, x, y, rotation, 1.0f, colour);
}

void CAnimationManager::DrawPart(const PartKey& key, float x, float y, float rotation, float s, uint32_t colour) {
    PartState* state = FindState(key);
    if (state == nullptr || !state->playing) {
        return;
    }
    hgeAnimation* anim = ApplyPartState(*state);
    if (anim == nullptr) {
        return;
    }
    // The current frame's own texture rectangle is drawn: the rectangle taken when the
    // resources were made would show one frame for ever.
    anim->SetColor(colour);
    // The colour is set anew for each draw because the animation is shared, and another user's
    // tint would otherwise still be on it.
    anim->RenderEx(x, y, rotation, s, s);
    TrackDrawnArea(*anim, hgeVector(x, y));
    StorePartState(state);
}

void CAnimationManager::RemovePart(const PartKey& key) {
    // Meant for keys from AcquirePart. An instance holds a pointer to its state, so its handle
    // must go through Release, which drops both together.
    partStates.erase(key);
}

void CAnimationManager::FlushReleased() {
    for (const auto& [key, state] : runningParts) {
        // Both copies of each running part go, playing or not; states that belong to handles stay.
        partStates.erase(key);
    }
    runningParts.clear();
}

void CAnimationManager::UpdateParts() {
    // Draws without advancing time, which UpdateRunningParts does. A part that is not playing is
    // skipped by the draw and leaves no record.
    for (const auto& [key, state] : runningParts) {
        partStates[key] = state;
        RenderPart(key, state.x, state.y, state.rotation, nullptr, nullptr);
        const hgeAnimation* anim = GetPartAnimation(key);
        if (state.playing && !g_physicsRenderPaused && anim != nullptr) {
            drawRecords.push_back({state.desc, state.x, state.y, 0.0f, anim->GetFrame(),
                                   state.desc->currentPart, state.playing});
        }
    }
}

// The part is the state's own, but the animation is shared: its current frame may come from
// another user until ApplyPartState is called for this key.
hgeAnimation* CAnimationManager::GetPartAnimation(const PartKey& key) {
    const PartState* state = FindState(key);
    return state != nullptr ? PartAnimation(state->desc, state->partIndex) : nullptr;
}

hgeAnimation* CAnimationManager::GetAnimationPart(const char* name, int index) {
    if (name == nullptr) {
        return nullptr;
    }
    // Looks the name up without acquiring it, so the result is null until some user has had the
    // resources made.
    const auto found = descriptions.find(name);
    return found == descriptions.end() ? nullptr : PartAnimation(&found->second, index);
}

void CAnimationManager::PlayNamed(const char* name) {
    AnimationDesc* desc = AcquireAnimation(name);
    hgeAnimation* current = desc != nullptr ? PartAnimation(desc, desc->currentPart) : nullptr;
    // On first use AcquireAnimation has already started the parts, so there is nothing left to do
    // here. No PartState is involved; this acts on the shared animation directly.
    if (current == nullptr || current->IsPlaying()) {
        return;
    }
    ResetParts(desc);
    current->Play();
}

bool CAnimationManager::IsNamedPlaying(const char* name) {
    // Asking may itself make the resources, whose parts are then started, so the first question
    // about a name can already give true.
    AnimationDesc* desc = AcquireAnimation(name);
    const hgeAnimation* anim = desc != nullptr ? PartAnimation(desc, desc->currentPart) : nullptr;
    return anim != nullptr && anim->IsPlaying();
}
