/*
 * Runs an object through the sequence of states in its description: the getters read the current
 * state, and AdvanceState plays the transition of the state being left and moves the index on.
 * Transition movies, clips and emitters belong to the state records and the object only borrows
 * them. LoadResources makes movies and clips ahead of time, and EnterState makes what is still
 * absent. A frame needs both Update and UpdateStateSounds, since avi_always decides which of the
 * two steps the state's movies and video. Once the index has passed the last state, the getters
 * keep answering from that last state.
 */
#include "game/world_object.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/profile_settings.h"
#include "data/records/world_object_desc.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "game/state_resources.h"
#include "game/world_object_manager.h"
#include "gui/dialog.h"
#include "services/media/layered_movie.h"
#include "services/media/lightning_effect.h"
#include "services/media/particle_manager.h"
#include "services/media/sound_manager.h"
#include "services/media/sound_play.h"
#include "services/media/theora_object.h"

// The place of a name in this table is its mode number, so the order has to agree with the mode
// constants: AviPlay stands at index 14 and is compared with kModeAviPlay. A new name belongs
// where its constant says.
const std::array<const char*, kStateModeCount> StateModeNames = {
    "ToInventory",   "Click",           "ActiveAny",    "ActiveDrag",         "DialogActive",
    "PersDialog",    "GroupObj",        "AutoPlayGame", "CombineObjOnCreate", "NextLocationStart",
    "SwapSpriteStates", "WaitTime",     "MoviePlay",    "ScrollToBackScreen", "AviPlay",
    "CreatePalette", "ToBrush",         "ToPaint",      "CutScene",           "EarthQuake",
    "ToNotepad",     "Lantern",         "AcceptObject", "GiveMap",            "ToNotePadFly",
    "KorumMemory"};

// Looks for a mode name anywhere inside the text, with case respected, and the first table entry
// that matches wins. "ToNotePadFly" gives 24 and not 20, because its capital P keeps it from
// matching "ToNotepad". A name that contains an earlier one would never be reached. Text without a
// known name gives -1.
int GetStateModeNumber(const std::string& text) {
    for (int i = 0; i < kStateModeCount; ++i) {
        if (text.find(StateModeNames[i]) != std::string::npos) {
            return i;
        }
    }
    return -1;
}

namespace {

// Every live object, so that one releasing its description's states can reach the others
// made from the same description.
std::set<CWorldObject*>& LiveObjects() {
    // Built on first use, so an object constructed during static initialisation already finds the
    // set ready.
    static std::set<CWorldObject*> objects;
    return objects;
}

bool InConversation(CXDialog* dialog) {
    return dialog != nullptr && dialog->state != CXDialog::kClosed && dialog->IsConversation();
}

}  // namespace

// Switches an emitter between firing and waiting. The caller builds a new ParticleCycle for each
// step, so wait and fire must write through to countdowns that outlive it.
void ParticleCycle::Step(bool active, float dt) const {
    if (emitter == -1) {
        return;
    }
    // Sampled once, before the start and stop below. The step that starts the emitter therefore
    // takes nothing from fire: with fire drawn as 3 and dt 0.5, the six steps after the start use
    // it up.
    const bool playing = g_particleManager.IsPlaying(emitter);
    if (playing && !active) {
        g_particleManager.Stop(emitter, false);
    }
    if (!playing && active && wait <= 0.0f) {
        g_particleManager.Start(emitter);
        fire = RandomBetween(fireMin, fireMax);
    }
    // Runs down while the emitter plays as well. That does no harm in the cycle, since a new wait
    // is drawn when the firing time ends.
    wait -= dt;
    if (active && playing) {
        fire -= dt;
        if (fire <= 0.0f) {
            wait = RandomBetween(waitMin, waitMax);
            // A drawn wait of zero leaves the emitter playing, so limits of 0 and 0 give an
            // unbroken effect.
            if (wait > 0.0f) {
                g_particleManager.Stop(emitter, false);
            }
        }
    }
    g_particleManager.Update(dt, emitter);
}

CWorldObject::CWorldObject() {
    LiveObjects().insert(this);
}

CWorldObject::~CWorldObject() {
    // The kinds release their own resources in their destructors: a base destructor
    // cannot reach their overrides any more.
    CWorldObject::ReleaseResources();
    // The set holds plain pointers, and an entry left behind would dangle for the next
    // DropBorrowedOfSharers.
    LiveObjects().erase(this);
}

// Makes the other objects of the same description forget the transition movie, clip and emitter
// they borrowed from its states. Nothing is freed here. It has to come before those resources are
// released, or the others would go on using dead handles.
void CWorldObject::DropBorrowedOfSharers() const {
    for (CWorldObject* other : LiveObjects()) {
        if (other != this && other->descriptor == descriptor) {
            other->transitionMovie = nullptr;
            other->transitionVideo = nullptr;
            other->transitionEmitter = -1;
        }
    }
}

bool CWorldObject::LoadByName(const char*) {
    return false;
}

// Zero without a description, which makes ValidStateIndex false and GetCurrentStateIndex -1, so
// their callers need no null check of their own.
int CWorldObject::StateCount() const {
    return descriptor != nullptr ? static_cast<int>(descriptor->states.size()) : 0;
}

// Strict test, unlike GetCurrentStateIndex: an object that has passed its last state fails it.
// Code that starts sounds or transitions uses this one, so a finished object does not repeat its
// last state.
bool CWorldObject::ValidStateIndex() const {
    return stateIndex >= 0 && stateIndex < StateCount();
}

int CWorldObject::GetCurrentStateIndex() const {
    // Holds a finished object on its last state: with 3 states and stateIndex 3 the result is 2.
    // With no states it is -1, which GetCurrentState turns into null.
    return std::min(stateIndex, StateCount() - 1);
}

TStateHidingObjDesc* CWorldObject::GetCurrentState() const {
    const int index = GetCurrentStateIndex();
    return index >= 0 ? &descriptor->states[static_cast<size_t>(index)] : nullptr;
}

TStateHidingObjDesc* CWorldObject::GetPreviousState() const {
    const int count = StateCount();
    // Clamped in the same way. With 3 states, stateIndex 1 gives state 0, and stateIndex 3 gives
    // state 2, which is then also the current state. At stateIndex 0 there is no previous state
    // and the result is null.
    const int index = stateIndex - 1 >= count ? count - 1 : stateIndex - 1;
    return index >= 0 ? &descriptor->states[static_cast<size_t>(index)] : nullptr;
}

int CWorldObject::GetStateMode() const {
    const TStateHidingObjDesc* state = GetCurrentState();
    return state != nullptr ? state->mode_number : -1;
}

bool CWorldObject::IsScaleTranslate() const {
    const TStateHidingObjDesc* state = GetCurrentState();
    return state != nullptr && state->scale_translate;
}

bool CWorldObject::IsAutoPlay() const {
    const TStateHidingObjDesc* state = GetCurrentState();
    return state != nullptr && state->auto_play;
}

bool CWorldObject::IsActiveObj() const {
    const TStateHidingObjDesc* state = GetCurrentState();
    return state != nullptr && state->active_obj;
}

bool CWorldObject::IsIterateObj() const {
    const TStateHidingObjDesc* state = GetCurrentState();
    return state != nullptr && state->iterate_obj;
}

bool CWorldObject::IsAcceptObj() const {
    const TStateHidingObjDesc* state = GetCurrentState();
    return state != nullptr && state->accept_obj;
}

// False means there is no state, and cursor is then left as the caller had it. True can still come
// with an empty name.
bool CWorldObject::GetCursor(std::string& cursor) const {
    const TStateHidingObjDesc* state = GetCurrentState();
    if (state == nullptr) {
        return false;
    }
    cursor = state->cursor;
    return true;
}

std::string CWorldObject::GetFalseClickDialog() const {
    const TStateHidingObjDesc* state = GetCurrentState();
    return state != nullptr ? state->false_inventory_click_dialog : std::string();
}

std::string CWorldObject::GetInventoryCastObj() const {
    const TStateHidingObjDesc* state = GetCurrentState();
    return state != nullptr ? state->inventory_cast_obj : std::string();
}

// The index counts from 1 to 6, as the parameters are numbered. Anything outside that range, or an
// object without a state, gives an empty string.
std::string CWorldObject::GetModeParam(int index) const {
    const TStateHidingObjDesc* state = GetCurrentState();
    if (state == nullptr || index < 1 || index > 6) {
        return {};
    }
    const std::string* params[] = {&state->mode_param,  &state->mode_param2, &state->mode_param3,
                                   &state->mode_param4, &state->mode_param5, &state->mode_param6};
    return *params[index - 1];
}

// The sprite getters that ask this return null during loading, so callers must expect null even
// for an object with a valid state.
bool CWorldObject::SpritesUnavailable() const {
    return descriptor == nullptr || descriptor->sprites_loading;
}

hgeSprite* CWorldObject::GetStateSprite(bool byLookup) const {
    if (SpritesUnavailable()) {
        return nullptr;
    }
    // The override belongs to the description, so it replaces the sprite of whichever state is
    // current, but only once it has a texture.
    if (descriptor->override_sprite != nullptr && descriptor->override_sprite->GetTexture() != nullptr) {
        return descriptor->override_sprite;
    }
    const TStateHidingObjDesc* state = GetCurrentState();
    if (state == nullptr) {
        return nullptr;
    }
    // The lookup finds the sprite by name through the manager, while the slot is the pointer
    // already kept in the state.
    return byLookup ? g_worldObjectManager.GetObjectSprite(state->sprite.c_str()) : state->sprite_slot;
}

// Picks what to draw, in order: the video frame of an AviPlay state, the description's override,
// the state's mask sprite, then its plain sprite. The result may be null.
hgeSprite* CWorldObject::GetRenderSprite() const {
    if (SpritesUnavailable()) {
        return nullptr;
    }
    const TStateHidingObjDesc* state = GetCurrentState();
    // atoi gives 0 for empty or non-numeric text, so an AviPlay state shows its video here unless
    // the third parameter is a number other than 0. Until the video has a frame sprite, the choice
    // falls through to the still sprites.
    if (state != nullptr && state->mode_number == kModeAviPlay && std::atoi(state->mode_param3.c_str()) == 0 &&
        state->mode_video != nullptr && state->mode_video->GetFrameSprite() != nullptr) {
        return state->mode_video->GetFrameSprite();
    }
    if (descriptor->override_sprite != nullptr && descriptor->override_sprite->GetTexture() != nullptr) {
        return descriptor->override_sprite;
    }
    if (state == nullptr) {
        return nullptr;
    }
    if (state->mask_sprite_slot != nullptr && state->mask_sprite_slot->GetTexture() != nullptr) {
        return state->mask_sprite_slot;
    }
    return state->sprite_slot;
}

hgeSprite* CWorldObject::GetDragSprite() const {
    const TStateHidingObjDesc* state = GetCurrentState();
    if (state == nullptr) {
        return nullptr;
    }
    return state->drag_sprite != nullptr ? state->drag_sprite : state->sprite_slot;
}

hgeSprite* CWorldObject::GetOverSprite() const {
    const TStateHidingObjDesc* state = SpritesUnavailable() ? nullptr : GetCurrentState();
    return state != nullptr ? state->over_sprite_slot : nullptr;
}

hgeSprite* CWorldObject::GetWindowSprite() const {
    hgeSprite* sprite =
        descriptor != nullptr ? g_worldObjectManager.GetObjectSprite(descriptor->window_spt.c_str()) : nullptr;
    // Without a window sprite the window shows the state's own sprite, which can be null as well.
    return sprite != nullptr ? sprite : GetStateSprite(true);
}

hgeVector CWorldObject::GetWindowSpriteDelta() const {
    return descriptor != nullptr ? descriptor->window_spt_delta : hgeVector();
}

// Prepares the records of desc but does not store the pointer; the descriptor field is left
// untouched here.
bool CWorldObject::SetDescriptor(THidingObjectDesc* desc) {
    if (desc == nullptr) {
        return false;
    }
    for (TStateHidingObjDesc& state : desc->states) {
        const int mode = GetStateModeNumber(state.mode);
        // Text without a known mode name keeps the mode_number the record already had.
        if (mode != -1) {
            state.mode_number = mode;
        }
    }
    if (ValidStateIndex()) {
        TStateHidingObjDesc& state = desc->states[static_cast<size_t>(stateIndex)];
        particleWait = RandomBetween(state.particle_wait_min_limit, state.particle_wait_max_limit);
        for (TObjectParticles& entry : state.particles_array) {
            // These countdowns live in the record, so objects made from the same description share
            // them. particleWait above is the object's own.
            entry.wait_countdown = RandomBetween(entry.particle_wait_min_limit, entry.particle_wait_max_limit);
        }
    }
    return true;
}

// Makes transition movies and clips from the current state onward; states already passed get none.
// A missing description counts as success, as there is nothing to load.
bool CWorldObject::LoadResources() {
    if (descriptor == nullptr) {
        return true;
    }
    if (stateIndex < 0) {
        stateIndex = 0;
    }
    for (size_t i = static_cast<size_t>(stateIndex); i < descriptor->states.size(); ++i) {
        TStateHidingObjDesc& state = descriptor->states[i];
        // Another object of the same description may have filled the slot already, and its movie
        // is then kept. CreateMovie may also yield null, which leaves the state without a movie.
        if (state.transition_movie == nullptr) {
            state.transition_movie = g_movieLibrary.CreateMovie(state.translate_movie.c_str());
            if (state.transition_movie != nullptr) {
                state.transition_movie->Play();
            }
        }
        if (!state.translate_avi.empty()) {
            if (state.transition_clip == nullptr) {
                state.transition_clip = new CTheoraObject;
            }
            state.transition_clip->Open(state.translate_avi);
        }
    }
    return true;
}

void CWorldObject::SetPosition(float x, float y) {
    position = {x, y};
}

// The base object has no leaving effect and is unregistered at once; a kind with an animation
// overrides this.
void CWorldObject::Vanish() {
    Unregister();
}

void CWorldObject::Unregister() {
    g_worldObjectManager.UnregisterObject(this);
}

int CWorldObject::CreateEmitter(const char* name) {
    emitter = g_particleManager.CreateEmitter(name, nullptr, nullptr);
    return emitter;
}

void CWorldObject::StartEmitter() {
    // -1 means that there is no emitter, so starting or stopping before CreateEmitter does
    // nothing.
    if (emitter != -1) {
        g_particleManager.Start(emitter);
    }
}

void CWorldObject::StopEmitter() {
    if (emitter != -1) {
        g_particleManager.Stop(emitter, false);
    }
}

// The movie is known both to this object and to a state record. The record's slot is cleared
// first, otherwise ReleaseStateResources would later destroy the same movie again. Both callers
// here make sure there is a movie before calling.
void CWorldObject::DestroyTransitionMovie() {
    if (descriptor != nullptr) {
        for (TStateHidingObjDesc& state : descriptor->states) {
            if (state.transition_movie == transitionMovie) {
                state.transition_movie = nullptr;
            }
        }
    }
    DestroyLayeredMovie(transitionMovie);
    transitionMovie = nullptr;
}

// The transition of the state being left: its clip, movie, particle, sound and music.
void CWorldObject::EnterState(TStateHidingObjDesc* state) {
    if (transitionVideo != nullptr) {
        transitionVideo->Stop(false);
        // Only the borrowed pointer is dropped. The clip stays in its state record and can be
        // played again.
        transitionVideo = nullptr;
    }
    state->wait_timer = state->wait_timer_start;
    state->wait_timer_restart = true;
    if (transitionMovie != nullptr) {
        // Has to run before the slot test below: if the old movie came from this same state, its
        // slot is empty afterwards and a new movie is made.
        DestroyTransitionMovie();
    }
    if (state->transition_movie == nullptr) {
        state->transition_movie = g_movieLibrary.CreateMovie(state->translate_movie.c_str());
        if (state->transition_movie != nullptr) {
            state->transition_movie->Play();
        }
    }
    transitionMovie = state->transition_movie;
    if (!state->translate_avi.empty()) {
        if (state->transition_clip == nullptr) {
            state->transition_clip = new CTheoraObject;
        }
        transitionVideo = state->transition_clip;
        // A clip that LoadResources opened is used as it is, which avoids opening the file a
        // second time.
        if (transitionVideo->clip == nullptr) {
            transitionVideo->Open(state->translate_avi);
        }
        transitionVideo->Play();
        // The clip's place is the state's offset added to the object's position: an offset of (10,
        // 5) on an object at (100, 200) gives (110, 205). It is worked out only at this moment, so
        // a later SetPosition of the base does not move the clip.
        transitionVideo->x = state->avi_pos.x + position.x;
        transitionVideo->y = state->avi_pos.y + position.y;
        transitionVideo->Update(0.0f);
    }
    // Made once and then kept in the record, so entering the state again reuses the emitter.
    if (state->trans_emitter == -1 && !state->trans_particle.empty()) {
        state->trans_emitter = g_particleManager.CreateEmitter(state->trans_particle.c_str(), nullptr, nullptr);
    }
    // Assigned even when it is -1, so that an emitter from the previous transition is not carried
    // over.
    transitionEmitter = state->trans_emitter;
    transitionEmitterOffset = state->trans_particle_pos;
    if (transitionEmitter != -1) {
        g_particleManager.Start(transitionEmitter);
    }
    transitionEmitterTime = state->trans_particle_time;
    if (transitionMovie != nullptr && g_hge != nullptr) {
        transitionMovie->Update(g_hge->Timer_GetDelta());
    }
    // A looping sound is left out here because it belongs to the time spent in a state, and
    // AdvanceState or PlayLoopSound starts it. This one sounds once, on leaving.
    if (!state->loop_sound && !state->sound_fx.empty()) {
        oneShotChannels.insert(g_soundManager.PlaySoundByName(state->sound_fx, false, SoundVolume(), 1));
    }
    if (!state->damage_music.empty()) {
        g_soundManager.PlayMusic(state->damage_music, false, true);
    }
}

// Leaves the current state and enters the next. With 3 states and stateIndex 0, it plays the
// transition of state 0, moves to 1 and starts the loop of state 1. The third call brings the
// index to 3, where no state is valid and no loop starts.
void CWorldObject::AdvanceState(bool /*immediate*/) {
    g_soundManager.StopSound(loopChannel);
    // Forgotten once stopped: a state without a loop would otherwise keep the dead channel,
    // and the release would stop it again after the mixer gave it to another sound.
    loopChannel = -1;
    // Silences the state sounds while the index still points at the old state. After the increment
    // UpdateStateSounds no longer visits that state, so nothing there would stop them.
    PrepareStates();
    if (descriptor != nullptr) {
        g_hintIteratedObject = descriptor->type;
    }
    // The transition is taken from the state being left, so this must come before the increment.
    if (ValidStateIndex()) {
        EnterState(&descriptor->states[static_cast<size_t>(stateIndex)]);
    }
    ++stateIndex;
    if (ValidStateIndex()) {
        const TStateHidingObjDesc& next = descriptor->states[static_cast<size_t>(stateIndex)];
        if (next.loop_sound && !next.sound_fx.empty()) {
            loopChannel = g_soundManager.PlaySoundByName(next.sound_fx, true, SoundVolume(), 1);
        }
    }
    showingMainSprite = true;
}

// Called from Update or from UpdateStateSounds, depending on avi_always, so a frame that runs both
// steps the media once.
void CWorldObject::UpdateStateMedia(TStateHidingObjDesc* state, float dt) const {
    if (state->movie_instance != nullptr) {
        state->movie_instance->Update(dt);
    }
    if (state->mode_movie != nullptr) {
        state->mode_movie->Update(dt);
    }
    if (state->mode_video != nullptr) {
        state->mode_video->Update(dt);
    }
}

void CWorldObject::UpdateStateParticles(TStateHidingObjDesc* state, float dt) {
    // The initialisers go by position and must keep the order of the fields in ParticleCycle.
    // Swapped limits would still compile. This emitter uses the object's own countdowns, while the
    // entries below keep theirs in the record.
    ParticleCycle{state->particle_emitter,        particleWait,
                  particleFire,                   state->particle_wait_min_limit,
                  state->particle_wait_max_limit, state->particle_fire_min_limit,
                  state->particle_fire_max_limit}
        .Step(active, dt);
    for (TObjectParticles& entry : state->particles_array) {
        ParticleCycle{entry.emitter,
                      entry.wait_countdown,
                      entry.fire_countdown,
                      entry.particle_wait_min_limit,
                      entry.particle_wait_max_limit,
                      entry.particle_fire_min_limit,
                      entry.particle_fire_max_limit}
            .Step(active, dt);
    }
}

void CWorldObject::UpdateTransitionEmitter(float dt) {
    if (transitionEmitter != -1) {
        g_particleManager.Update(dt, transitionEmitter);
    }
    transitionEmitterTime -= dt;
    // Past its time the emitter is told to stop, and it stays borrowed until the manager reports
    // that it no longer plays. This lets it be updated in the meantime.
    if (transitionEmitterTime < 0.0f && transitionEmitter != -1) {
        g_particleManager.Stop(transitionEmitter, false);
    }
    if (transitionEmitter != -1 && !g_particleManager.IsPlaying(transitionEmitter)) {
        // Only forgotten, not released: the state record keeps the emitter for the next entry. An
        // emitter that ends before its time is dropped here too.
        transitionEmitter = -1;
    }
}

void CWorldObject::Update(float dt) {
    if (transitionMovie != nullptr) {
        transitionMovie->Update(dt);
        // A finished movie is destroyed at once, which also empties the state's slot, so
        // EnterState makes a new one if the state is entered again.
        if (transitionMovie->IsFinished()) {
            DestroyTransitionMovie();
        }
    }
    if (TStateHidingObjDesc* state = GetCurrentState()) {
        if (state->light_flash != nullptr) {
            g_lightning.UpdateFlash(state->light_flash, dt);
        }
        // With avi_always set, UpdateStateSounds steps the media instead. Stepping them here as
        // well would run them at double speed.
        if (!state->avi_always) {
            UpdateStateMedia(state, dt);
        }
        UpdateStateParticles(state, dt);
    }
    UpdateTransitionEmitter(dt);
}

// Suspends the state's playing sounds while either conversation dialog is open and resumes them
// afterwards. soundsPaused remembers that a pause took place, so the resuming is done once and not
// on every quiet frame.
void CWorldObject::PauseSoundsForConversation(TStateHidingObjDesc* state) {
    if (InConversation(g_conversationDialog) || InConversation(g_objectConversationDialog)) {
        for (TSoundDesc& sound : state->sound_desc.sounds) {
            if (IsSoundDescPlaying(sound)) {
                g_soundManager.SuspendChannel(sound.loop_channel);
            }
        }
        soundsPaused = true;
    } else if (soundsPaused) {
        for (TSoundDesc& sound : state->sound_desc.sounds) {
            if (!IsSoundDescPlaying(sound)) {
                g_soundManager.ResumeChannel(sound.loop_channel);
            }
        }
        soundsPaused = false;
    }
}

// Plays each sound of the state again and again with random pauses between, and steps the
// transition clip.
void CWorldObject::UpdateStateSounds(float dt) {
    TStateHidingObjDesc* state = GetCurrentState();
    if (state != nullptr) {
        TSoundArray& sounds = state->sound_desc;
        for (TSoundDesc& sound : sounds.sounds) {
            sound.fade_in = true;
            // Counts on while the sound plays, but a new pause is drawn at its end. A pause of 1
            // with dt 0.25 reaches 0 after four steps, and the sound starts on the fifth, as the
            // test is for below zero.
            sound.wait -= dt;
            if (sound.running) {
                UpdateSoundDesc(sound, dt);
                if (!IsSoundDescPlaying(sound)) {
                    sound.running = false;
                    sound.wait = RandomBetween(sounds.min_limit_time, sounds.max_limit_time);
                }
            } else if (sound.wait < 0.0f) {
                PlaySoundDesc(sound);
                sound.running = true;
            }
        }
        if (!sounds.sounds.empty()) {
            PauseSoundsForConversation(state);
        }
    }
    // Outside the state check, since the clip comes from the state already left. It stands still
    // while a conversation has the sounds paused.
    if (transitionVideo != nullptr && !soundsPaused) {
        transitionVideo->Update(dt);
        if (!transitionVideo->IsPlaying()) {
            transitionVideo = nullptr;
        }
    }
    if (state != nullptr && state->avi_always) {
        UpdateStateMedia(state, dt);
    }
}

// Stops the sounds of all states, not just the current one, and draws new pauses, so a state
// starts its sounds after a random wait.
void CWorldObject::PrepareStates() {
    if (descriptor == nullptr) {
        return;
    }
    for (TStateHidingObjDesc& state : descriptor->states) {
        for (TSoundDesc& sound : state.sound_desc.sounds) {
            StopSoundDescOnce(sound, true);
            StopSoundDesc(sound, true);
            sound.running = false;
            sound.wait = RandomBetween(state.sound_desc.min_limit_time, state.sound_desc.max_limit_time);
        }
    }
}

// Starts the loop of the state the object already stands in; AdvanceState does this for the states
// that follow. A channel other than -1 means a loop was started before, so repeated calls do not
// stack a second one.
void CWorldObject::PlayLoopSound() {
    if (!ValidStateIndex()) {
        return;
    }
    const TStateHidingObjDesc& state = descriptor->states[static_cast<size_t>(stateIndex)];
    if (state.loop_sound && loopChannel == -1 && !state.sound_fx.empty()) {
        loopChannel = g_soundManager.PlaySoundByName(state.sound_fx, true, SoundVolume(), 1);
    }
}
