/*
 * Drives one board tile through its named looks. BuildAnimations sorts the bound animations by
 * state kind; after that SetTileState filters each request through RefusesRequest and hands it to
 * SetLayers, which picks the two layer animations by kind and counter. Update advances both layers
 * and calls EndRun once they have finished, which returns the tile to its base look, frees one
 * blocked layer or hands an accepted tile over for destruction. These steps share m_currentState,
 * m_baseKind, m_idleVariant and m_hoverLatch, so the order in which they change matters.
 */
#include "minigames/match3/match3_tile.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/globals.h"
#include "core/profile_settings.h"
#include "data/records/world_object_desc.h"
#include "engine/hge.h"
#include "game/world_object_manager.h"
#include "services/camera.h"
#include "services/media/animation_manager.h"
#include "services/media/approach.h"
#include "services/media/particle_manager.h"
#include "services/media/sound_manager.h"

namespace {

// A name's position is its TileKind value, as StateKindFromName returns the index: "fall" stands
// sixth and gives 5, kFall.
constexpr std::array<const char*, CMatch3WorldObject::kTileKindCount> kStateNames = {
    "base_default", "base_block", "base_block_no_image", "idle", "over", "fall", "over_artefact",
    "selected", "blocked", "blocked_free", "blocked_no_image", "blocked_no_image_free", "accepted"};
constexpr char kDefaultMoveParticle[] = "TeleportFX";
// A request for this kind stands for the default base look.
constexpr int kDefaultBaseAlias = 13;
constexpr float kHoverZoom = 1.1f;
constexpr float kZoomSpeed = 2.0f;

bool IsBaseKind(int kind) {
    return kind >= CMatch3WorldObject::kBaseDefault && kind <= CMatch3WorldObject::kBaseBlockNoImage;
}

bool IsIdleVariant(int kind) {
    return kind == CMatch3WorldObject::kIdle || kind == CMatch3WorldObject::kBlocked ||
           kind == CMatch3WorldObject::kBlockedNoImage;
}

// The idle variant of a base kind (0, 1, 2 -> 3, 8, 10).
int IdleVariantOf(int baseKind) {
    constexpr int kVariants[] = {CMatch3WorldObject::kIdle, CMatch3WorldObject::kBlocked,
                                 CMatch3WorldObject::kBlockedNoImage};
    // There is no bounds check: SetLayers calls this for the kinds 0 to 2 alone.
    return kVariants[baseKind];
}

// The states that end the tile's part in play: nothing but their run's end changes them.
bool IsLeavingState(int state) {
    return state == CMatch3WorldObject::kAccepted || state == CMatch3WorldObject::kBlockedFree ||
           state == CMatch3WorldObject::kBlockedNoImageFree;
}

void PlayTileSound(const char* name) {
    g_soundManager.PlaySoundByName(name, false, SoundVolume(), 0);
}

void RestartFromFirstFrame(int handle) {
    if (handle != -1) {
        g_animationManager.Stop(handle);
        g_animationManager.Start(handle, true, true, true);
    }
}

}  // namespace

CMatch3WorldObject::~CMatch3WorldObject() {
    g_particleManager.ReleaseEmitter(m_moveEmitter);
    m_kindAnimations.clear();
    g_particleManager.ReleaseEmitter(m_specialEmitter);
}

int CMatch3WorldObject::StateKindFromName(const std::string& name) {
    const auto found = std::ranges::find(kStateNames, name);
    return found != kStateNames.end() ? static_cast<int>(found - kStateNames.begin()) : -1;
}

void CMatch3WorldObject::BuildAnimations() {
    CAnimWorldObject::BuildAnimations();
    // Cleared first, so mainAnim is still -1 after the loop when "base_default" has no layer-one
    // animation. SetDescriptor refuses a tile left that way.
    mainAnim = -1;
    secondAnim = -1;
    m_baseKind = -1;
    for (const auto& [name, layers] : bindings) {
        const int kind = StateKindFromName(name);
        if (kind == -1) {
            continue;
        }
        m_kindAnimations[kind] = layers;
        if (kind == kBaseDefault && !layers.first.empty()) {
            mainAnim = layers.first.front();
            m_baseKind = kBaseDefault;
        }
    }
}

void CMatch3WorldObject::FreeEmitters() {
    CAnimWorldObject::FreeEmitters();
    m_kindAnimations.clear();
}

bool CMatch3WorldObject::SetDescriptor(THidingObjectDesc* desc) {
    if (desc == nullptr || !CAnimWorldObject::SetDescriptor(desc) || mainAnim == -1) {
        return false;
    }
    const char* particle = desc->move_particle.empty() ? kDefaultMoveParticle : desc->move_particle.c_str();
    m_moveEmitter = g_particleManager.CreateEmitter(particle, nullptr, nullptr);
    return true;
}

int CMatch3WorldObject::GetStateAnimation(int kind, int counter, bool layerTwo) {
    // Set even when the kind has no animation, so the tile enters the state anyway. SetLayers and
    // EndRun read it afterwards.
    m_currentState = kind;
    const auto entry = m_kindAnimations.find(kind);
    if (entry == m_kindAnimations.end()) {
        return -1;
    }
    const std::vector<int>& list = layerTwo ? entry->second.second : entry->second.first;
    if (list.empty()) {
        return -1;
    }
    // A counter past the end takes the last animation and a negative one the first: with three
    // animations, 5 gives index 2 and -1 gives index 0.
    return list[std::min(static_cast<size_t>(std::max(counter, 0)), list.size() - 1)];
}

bool CMatch3WorldObject::RefusesRequest(int kind) {
    // A fall may interrupt anything but a leaving state, even a selection or an earlier fall, and
    // it returns before the hover latch is touched.
    if (kind == kFall) {
        return IsLeavingState(m_currentState);
    }
    // A selected tile keeps its look through these two requests. The test stands before the
    // sounds, so the refusal is silent.
    if (m_currentState == kSelected && (kind == kOverArtefact || kind == kIdle)) {
        return true;
    }
    if (kind == kAccepted && m_currentState != kAccepted) {
        PlayTileSound("accepted_counter");
    } else if (kind == kOver && !m_hoverLatch) {
        PlayTileSound("over_counter");
    } else if ((kind == kSelected || kind == kOverArtefact) && m_currentState != kind) {
        PlayTileSound("select_counter");
    }
    if (IsLeavingState(m_currentState) || (m_currentState == kFall && kind != kAccepted)) {
        return true;
    }
    // The first hover request sets the latch and later ones are refused until another accepted
    // request clears it or ClearHover is called. Otherwise a request repeated each frame would
    // keep restarting the hover look.
    if (kind == kOver) {
        if (m_hoverLatch) {
            return true;
        }
        m_hoverLatch = true;
    } else {
        m_hoverLatch = false;
    }
    return false;
}

void CMatch3WorldObject::SetTileState(int kind, int counter, bool keepLayerTwo, bool keepLayerOne) {
    if (RefusesRequest(kind)) {
        return;
    }
    m_counter = std::max(counter, 0);
    if (kind == kAccepted) {
        m_accepted = true;
    }
    // Translated before SetLayers, which drops 13 as out of range.
    if (kind == kDefaultBaseAlias) {
        kind = kBaseDefault;
    }
    SetLayers(kind, m_counter, keepLayerTwo, keepLayerOne);
    m_layerOneFinished = false;
    m_layerTwoFinished = false;
}

void CMatch3WorldObject::SetLayers(int kind, int counter, bool keepLayerTwo, bool keepLayerOne) {
    if (kind < 0 || kind >= kTileKindCount || IsIdleVariant(kind)) {
        return;
    }
    const bool base = IsBaseKind(kind);
    // The idle looks cannot be requested directly. A base request shows one while m_idleVariant is
    // set: kBaseBlock (1) then shows kBlocked (8).
    const int shown = base && m_idleVariant ? IdleVariantOf(kind) : kind;
    if (!keepLayerOne) {
        mainAnim = GetStateAnimation(shown, counter, false);
        if (!base) {
            m_idleVariant = false;
        }
        if (kind == kAccepted) {
            StartEmitter();
        }
    }
    // GetStateAnimation has already moved m_currentState on, so this tests the new state when
    // layer one was replaced.
    if (m_currentState == kFall) {
        RestartFromFirstFrame(mainAnim);
    }
    if (!keepLayerTwo) {
        secondAnim = GetStateAnimation(shown, counter, true);
        if (!base) {
            m_idleVariant = false;
        }
    }
    // Remembers the look to return to after a fall, an idle run or a freed layer. Kinds that are
    // not base kinds leave it alone.
    if (base && !keepLayerOne) {
        m_baseKind = kind;
    }
}

void CMatch3WorldObject::PickRandomDelay() {
    m_idleTimer = g_hge != nullptr ? g_hge->Random_Float(m_idleDelayMin, m_idleDelayMax) : m_idleDelayMin;
}

void CMatch3WorldObject::OnMatch3Event(float delay) {
    m_armed = true;
    m_armTimer = delay;
}

void CMatch3WorldObject::StartEmitter() {
    CWorldObject::StartEmitter();
    if (m_specialEmitter != -1) {
        g_particleManager.Stop(m_specialEmitter, true);
        g_particleManager.ReleaseEmitter(m_specialEmitter);
    }
}

void CMatch3WorldObject::Update(float dt) {
    if (m_specialEmitter != -1) {
        g_particleManager.Update(dt, m_specialEmitter);
    }
    m_armTimer -= dt;
    if (m_armed && m_armTimer < 0.0f && m_specialEmitter != -1 && !g_particleManager.IsPlaying(m_specialEmitter)) {
        g_particleManager.Start(m_specialEmitter);
    }
    CAnimWorldObject::Update(dt);
    if (m_moveEmitter != -1) {
        g_particleManager.Update(dt, m_moveEmitter);
    }
    if (animPhase != 1) {
        return;
    }
    // Layer one was advanced by the base just now, unless it had finished already.
    if (!m_layerOneFinished && !started && (mainAnim == -1 || g_animationManager.HasRunEnded())) {
        m_layerOneFinished = true;
    }
    // HasRunEnded takes no handle, so it has to be asked straight after the update of the layer in
    // question; layer one was asked above for the same reason.
    if (!m_layerTwoFinished) {
        g_animationManager.Update(secondAnim, dt);
        // A tile without a second layer counts that layer as finished together with the first.
        if (!started && (secondAnim == -1 ? m_layerOneFinished : g_animationManager.HasRunEnded())) {
            m_layerTwoFinished = true;
        }
    }
    // While the mouse is over the tile its finished run is held, and EndRun waits until the latch
    // is cleared.
    if (m_layerOneFinished && m_layerTwoFinished && !m_hoverLatch) {
        EndRun();
    }
    if (!m_idleVariant) {
        m_idleTimer -= dt;
        if (m_idleTimer <= 0.0f && m_currentState != kOver) {
            PickRandomDelay();
            // Must be set before the request, because SetLayers turns the base kind into its idle
            // look by this flag.
            m_idleVariant = true;
            SetTileState(m_baseKind, m_counter, false, false);
        }
    }
    started = false;
    UpdateHoverZoom();
}

void CMatch3WorldObject::EndRun() {
    RestartFromFirstFrame(mainAnim);
    RestartFromFirstFrame(secondAnim);
    animParamB = animParamA;
    m_layerOneFinished = false;
    m_layerTwoFinished = false;
    animPhase = 0;
    if (m_idleVariant) {
        // Cleared before the request, so that SetLayers shows the base look and not the idle one
        // again.
        m_idleVariant = false;
        SetTileState(m_baseKind, m_counter, false, false);
    }
    switch (m_currentState) {
    case kAccepted:
        StopEmitter();
        // Destruction is deferred because the tile is still inside its own Update here.
        g_worldObjectManager.DeferDestroy(this);
        break;
    case kBlockedFree:
    case kBlockedNoImageFree:
        // One blocked layer has gone: a counter of 2 becomes 1, and 0 stays 0.
        m_counter = std::max(m_counter - 1, 0);
        mainAnim = -1;
        // Leave the freed state by hand first: RefusesRequest turns down a base request from a
        // leaving state, and the tile would stay stuck.
        m_currentState = m_baseKind;
        SetTileState(m_baseKind, m_counter, false, false);
        break;
    case kFall:
        // As above, a falling tile refuses a base request, so the state is changed before asking.
        m_currentState = kBaseDefault;
        SetTileState(m_baseKind, m_counter, false, false);
        break;
    default:
        break;
    }
}

void CMatch3WorldObject::UpdateHoverZoom() {
    // Zoom values are handled in thousandths, so the 0.01 threshold below means a zoom difference
    // of 0.00001.
    float zoom = m_hoverZoom * 1000.0f;
    const float target = (m_hoverLatch ? kHoverZoom : drawScale) * 1000.0f;
    if (std::abs(target - zoom) >= 0.01f) {
        static_cast<void>(ApproachValueSnap(&zoom, &target, kZoomSpeed * 1000.0f));
        m_hoverZoom = zoom / 1000.0f;
    }
}

float CMatch3WorldObject::GetDrawScale() const {
    // The hover zoom can only enlarge a tile at full scale or more: 1.1 applies at a drawScale of
    // 1, while a tile shrunk to 0.5 stays at 0.5.
    return m_hoverZoom > 1.0f && drawScale >= 1.0f ? m_hoverZoom : drawScale;
}

void CMatch3WorldObject::DrawEmitterAt(int handle, float offsetX, float offsetY) const {
    if (handle == -1) {
        return;
    }
    // The camera's y offset is kept with the opposite sign to x, hence the plus; CMatch3::Init
    // stores it negated.
    const float at[2] = {position.x + offsetX - g_camera.offsetX, position.y + offsetY + g_camera.offsetY};
    g_particleManager.MoveTo(handle, at, true);
    g_particleManager.Render(handle, nullptr, false, nullptr, nullptr);
}

void CMatch3WorldObject::Render() {
    if (!m_hideThisFrame || m_forceDraw) {
        CAnimWorldObject::Render();
        if (IsLeavingState(m_currentState)) {
            g_worldObjectManager.drawOnce.insert(this);
        }
    }
    m_hiddenLastFrame = false;
    // A forced draw leaves the hide request standing, so the next ordinary draw still honours it
    // and uses it up.
    if (!m_forceDraw) {
        m_hiddenLastFrame = m_hideThisFrame;
        m_hideThisFrame = false;
    }
    if (m_framesOnly) {
        return;
    }
    DrawEmitterAt(m_specialEmitter, m_specialOffsetX, m_specialOffsetY);
    DrawEmitterAt(m_moveEmitter, 0.0f, 0.0f);
}
