/*
 * Pours units between vessels with two clicks: one takes a filled vessel, the next names a vessel
 * with room. A vessel's current_state is both its level and the index of its picture, so a pour is
 * a transfer between two such numbers. OnCellAction leaves idle; Update then steps through taken,
 * lift, pour, clip, after and finish, one state function per frame, while a separate fade blends
 * the destination's old level into the new one. IsSolved compares levels with the targets, and
 * both the start levels and the targets are matched to vessels by their order of collection.
 */
#include "minigames/click_games/beer_mix_game.h"

#include <algorithm>
#include <cmath>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "data/records/minigame_save.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "minigames/framework/int_lists.h"
#include "minigames/save/mini_game_serialize.h"
#include "services/media/approach.h"
#include "services/media/sprite_drawing.h"
#include "services/media/theora_object.h"

namespace {

enum Interaction { kInteractionIdle = 0, kInteractionReset = 5 };

constexpr int kGlowAlpha = 60;
constexpr float kBeerOpaque = 255.0f;
constexpr float kSourceFadeIn = 700.0f;
constexpr float kSourceFadeOut = 1000.0f;
constexpr float kLevelFadeSpeed = 170.0f;
constexpr float kLevelFadeDelay = 0.2f;
constexpr float kSolveDelay = 0.7f;
// Idle frames during which a vessel that was just put back cannot be taken again.
constexpr int kPickLockFrames = 3;
constexpr int kPouringPictureState = 1;

// The blank-separated integers of the text; none for a blank text (the list parser would give
// a 0 there, a target an empty vessel meets at once).
std::vector<int> IntegersOf(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    std::vector<int> out;
    if (first != std::string::npos) {
        ParseIntListByWords(text.substr(first, text.find_last_not_of(' ') - first + 1), &out);
    }
    return out;
}

// Accepts null, so callers need not check for a missing destination or picture. Setting the state
// a cell already has leaves its alpha alone instead of starting it from 0 again.
void SetInteraction(TSpriteStates* cell, int state) {
    if (cell != nullptr && cell->display_mode != state) {
        cell->previous_display_mode = cell->display_mode;
        cell->display_mode = state;
        cell->alpha = 0.0f;
    }
}

// A level without a picture gives null, which DrawWithAlpha skips.
hgeSprite* LevelSprite(const TSpriteStates& vessel, int level) {
    const auto& sprites = vessel.state_sprites;
    return level >= 0 && static_cast<size_t>(level) < sprites.size() ? sprites[static_cast<size_t>(level)] : nullptr;
}

void DrawWithAlpha(hgeSprite* sprite, const hgeVector& at, const TSpriteStates& cell, float alpha) {
    if (sprite == nullptr) {
        return;
    }
    // The fainter of the two alphas wins: 200 in a window at 120 gives 120, colour 0x78FFFFFF.
    // Clamping comes before the cast, because converting a negative float to an unsigned type is
    // undefined.
    const float capped = std::clamp(std::round(std::min(alpha, g_subGameWindowAlpha)), 0.0f, kBeerOpaque);
    const uint32_t colour = (static_cast<uint32_t>(capped) << 24) | 0x00FFFFFFu;
    DrawSpriteAt(sprite, at, cell.current_angle, cell.scale, cell.scale, &colour);
}

// The source owns the list of clips, keyed by the destination's second_mutex; the returned pointer
// refers into that list.
const TUniVec* ClipEntryFor(const TSpriteStates& source, const TSpriteStates& destination) {
    const auto found = std::ranges::find(source.int_vec_array, destination.second_mutex, &TUniVec::int_value);
    return found != source.int_vec_array.end() ? &*found : nullptr;
}

}  // namespace

CBeerMixGame::CBeerMixGame() = default;
CBeerMixGame::~CBeerMixGame() = default;

// The empty level takes one of the states: six states mean levels 0 to 5 and a capacity of 5. A
// vessel without states gets -1 and so can never be a destination.
int CBeerMixGame::Capacity(const TSpriteStates& vessel) {
    return static_cast<int>(vessel.States.size()) - 1;
}

bool CBeerMixGame::Init() {
    CPressButtonsGame::Init();
    return true;
}

bool CBeerMixGame::LoadDescription(const char* path) {
    const bool loaded = CPressButtonsGame::LoadDescription(path);
    // "words" holds the levels here, not an order to press: nothing is demonstrated.
    m_target.clear();
    m_vessels.clear();
    static_cast<void>(CollectCellsByMutex(kVessel, &m_vessels));
    // Entry i belongs to the i-th vessel: "3 0 5" starts the first with 3 units, the second empty
    // and the third with 5. Vessels past the end of the list keep the state they already have.
    m_initialLevels = IntegersOf(m_wordsDesc.words);
    m_targets = IntegersOf(m_wordsDesc.matrix_fill);
    for (size_t i = 0; i < m_vessels.size(); ++i) {
        TSpriteStates* vessel = m_vessels[i];
        vessel->highlight_max = static_cast<float>(kGlowAlpha);
        if (i >= m_initialLevels.size()) {
            continue;
        }
        // A reference, so a corrected level is also the one Restart goes back to.
        int& level = m_initialLevels[i];
        if (level < 0 || level > Capacity(*vessel)) {
            if (g_hge != nullptr) {
                g_hge->System_Log("Pouring game: \"%s\": vessel %zu cannot start with %d units; it starts empty", path,
                                  i, level);
            }
            level = 0;
        }
        vessel->current_state = level;
    }
    return loaded;
}

// Can interrupt a pour at any point: the clip is dropped, the pour's pointers are cleared and the
// listed start levels return.
void CBeerMixGame::Restart() {
    StopClip();
    m_fadeAlpha = 0.0f;
    m_pourState = kIdle;
    // The cells go back to idle while the pointers still name them; after they are cleared nothing
    // could find these cells.
    for (TSpriteStates* cell : {m_source, m_destination, m_picture}) {
        SetInteraction(cell, kInteractionIdle);
    }
    if (m_picture != nullptr) {
        m_picture->manual_render = false;
        m_picture->current_state = 0;
    }
    m_source = m_destination = m_picture = nullptr;
    m_fadeVessel = nullptr;
    m_oldLevelSprite = m_newLevelSprite = nullptr;
    m_sourceAlpha = kBeerOpaque;
    m_framesSinceLock = 0;
    m_solveArmed = false;
    for (size_t i = 0; i < m_vessels.size() && i < m_initialLevels.size(); ++i) {
        m_vessels[i]->current_state = m_initialLevels[i];
    }
}

// Vessels and pouring pictures are reported as hidden because RenderBackground draws them itself,
// in its own order.
bool CBeerMixGame::IsCellVisible(int index) {
    const TSpriteStates& cell = Cells()[static_cast<size_t>(index)];
    return cell.mutex != kVessel && cell.mutex != kPouringPicture;
}

bool CBeerMixGame::ClipPlaying() const {
    return m_clip != nullptr && m_clip->IsPlaying();
}

// An empty vessel sets the cursor only as the current destination; during a clip no cell does.
bool CBeerMixGame::CellSetsCursor(TSpriteStates* cell) {
    if (ClipPlaying()) {
        return false;
    }
    return (cell->mutex == kVessel && cell->current_state > 0) || cell == m_destination;
}

// Takes a vessel only from idle and outside the put-back lock, and refuses empty ones, which have
// nothing to pour.
void CBeerMixGame::OnCellAction(int index) {
    if (m_pickLock || m_pourState != kIdle || index < 0 || static_cast<size_t>(index) >= Cells().size()) {
        return;
    }
    TSpriteStates* vessel = &Cells()[static_cast<size_t>(index)];
    if (vessel->mutex != kVessel || vessel->current_state <= 0) {
        return;
    }
    if (m_picture != nullptr) {
        m_picture->manual_render = false;  // the last source still fading back in
    }
    m_source = vessel;
    SetInteraction(vessel, kInteractionReset);
    m_pourState = kTaken;
    // Kept for UpdateAfter, which returns the vessel here when no destination is chosen.
    m_sourceHome = vessel->position;
    // The picture that belongs to a vessel shares its second_mutex; there may be none, so later
    // steps test for null.
    m_picture = PouringPictureOf(*vessel);
    if (m_picture != nullptr) {
        m_picture->manual_render = true;
    }
}

TSpriteStates* CBeerMixGame::PouringPictureOf(const TSpriteStates& vessel) {
    const auto found = std::ranges::find_if(Cells(), [&vessel](const TSpriteStates& cell) {
        return cell.mutex == kPouringPicture && cell.second_mutex == vessel.second_mutex;
    });
    return found != Cells().end() ? &*found : nullptr;
}

// The first match in collection order wins where vessels overlap. The cheap test runs before the
// pick, so unsuitable vessels are never hit-tested.
template <class Test>
TSpriteStates* CBeerMixGame::VesselUnder(const hgeVector& point, Test test) {
    for (TSpriteStates* vessel : m_vessels) {
        if (test(*vessel) && PickCell(point, vessel) != nullptr) {
            return vessel;
        }
    }
    return nullptr;
}

// The glow of `spare` is left as it stands; a null `vessel` just turns the others off.
void CBeerMixGame::GlowOnly(TSpriteStates* vessel, const TSpriteStates* spare) {
    for (TSpriteStates* other : m_vessels) {
        if (other != spare) {
            other->highlight = false;
        }
    }
    if (vessel != nullptr) {
        vessel->highlight = true;
    }
}

void CBeerMixGame::Update(float dt) {
    CPressButtonsGame::Update(dt);
    const bool down = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    const hgeVector mouse = MousePosition();
    // Runs in every state, so the level blend can go on after the pour itself has finished.
    UpdateFade(dt);
    switch (m_pourState) {
        case kIdle: UpdateIdle(mouse); break;
        case kTaken: UpdateTaken(mouse, down && !m_buttonWasDown); break;
        case kLift: UpdateLift(); break;
        case kPour: Pour(); break;
        case kClip: UpdateClip(dt); break;
        case kAfter: UpdateAfter(); break;
        case kFinish: Finish(); break;
        default: break;
    }
    // Stored after the switch, so that UpdateTaken sees a press just once, on the frame the button
    // goes down.
    m_buttonWasDown = down;
}

void CBeerMixGame::UpdateFade(float dt) {
    m_fadeDelay -= dt;
    if (m_fadeDelay > 0.0f) {
        return;
    }
    if (m_newLevelSprite != nullptr) {
        // First half: the alpha falls from 255 to 0 while RenderVessel exchanges the old level's
        // picture for the new one.
        if (!ApproachValue(&m_fadeAlpha, 0.0f, m_fadeSpeed)) {
            m_newLevelSprite = nullptr;
        }
    } else if (m_oldLevelSprite != nullptr) {
        // Second half: the alpha climbs back to 255 and the extra empty picture fades out;
        // clearing the old sprite ends the blend.
        if (!ApproachValue(&m_fadeAlpha, kBeerOpaque, m_fadeSpeed)) {
            m_oldLevelSprite = nullptr;
        }
    }
}

// The fade back runs with or without a source: a vessel taken during the last one's fade-in
// and put back leaves the alpha where it stood, and the next vessel taken is drawn with it.
void CBeerMixGame::UpdateIdle(const hgeVector& mouse) {
    // After a pour the source is still set here with alpha 0; it is let go once it is fully
    // visible again.
    if (!ApproachValue(&m_sourceAlpha, kBeerOpaque, kSourceFadeIn)) {
        m_source = nullptr;
        if (m_picture != nullptr) {
            m_picture->manual_render = false;
        }
        m_picture = nullptr;
    }
    // The equality makes the unlock happen once, on the third idle frame after the counter was
    // reset.
    if (++m_framesSinceLock == kPickLockFrames) {
        m_pickLock = false;
        SetInteraction(m_destination, kInteractionIdle);
    }
    m_clipMirrored = false;
    GlowOnly(VesselUnder(mouse, [](const TSpriteStates& vessel) { return vessel.current_state > 0; }), m_source);
}

void CBeerMixGame::UpdateTaken(const hgeVector& mouse, bool newPress) {
    if (m_source == nullptr) {
        m_pourState = kIdle;
        return;
    }
    // Chosen afresh each frame from where the mouse is: any vessel but the source that still has
    // room. A full one is passed over.
    m_destination = VesselUnder(mouse, [this](const TSpriteStates& vessel) {
        return &vessel != m_source && vessel.current_state < Capacity(vessel);
    });
    GlowOnly(m_destination, nullptr);
    if (!newPress) {
        return;
    }
    SetInteraction(m_destination, kInteractionReset);
    // A press away from a usable vessel goes straight to kAfter, which puts the source back.
    m_pourState = m_destination != nullptr ? kLift : kAfter;
}

void CBeerMixGame::UpdateLift() {
    // The approach reports true while it still moves, so the sound and the pour wait until the
    // source has vanished.
    if (ApproachValue(&m_sourceAlpha, 0.0f, kSourceFadeOut)) {
        return;
    }
    PlayCellSound(m_source->user_sound1);
    m_pourState = kPour;
}

// Reached only through kLift, which requires a destination, so both vessels are set here.
void CBeerMixGame::Pour() {
    if (m_picture != nullptr) {
        m_picture->current_state = kPouringPictureState;
    }
    m_source->highlight = m_destination->highlight = false;
    const int before = m_destination->current_state;
    // Limited by the room left: 5 units poured into a vessel holding 3 of 5 move 2, leaving 3 and
    // 5. The total stays the same.
    const int amount = std::min(m_source->current_state, Capacity(*m_destination) - before);
    m_source->current_state -= amount;
    m_destination->current_state += amount;
    m_fadeVessel = m_destination;
    // Needs the level from before the transfer, as current_state already holds the new one.
    m_oldLevelSprite = LevelSprite(*m_destination, before);
    m_newLevelSprite = LevelSprite(*m_destination, m_destination->current_state);
    m_fadeDelay = kLevelFadeDelay;
    m_fadeAlpha = kBeerOpaque;
    m_fadeSpeed = kLevelFadeSpeed;
    StartClip();
    m_pourState = kClip;
    m_clipStarted = false;
}

void CBeerMixGame::StartClip() {
    // The destination's position as described, without the field's place: the entry's offset
    // brings the clip onto the field.
    m_clipPosition = m_destination->position;
    m_clipOffset = hgeVector();
    const TUniVec* entry = ClipEntryFor(*m_source, *m_destination);
    // Without an entry there is no clip, and UpdateClip moves on to kAfter on its first call.
    if (entry == nullptr) {
        return;
    }
    m_clipPosition += entry->vec_value;
    m_clipMirrored = entry->bool_value;
    // The source is mirrored together with the clip; UpdateClip turns it back at the end.
    m_source->flip_x = entry->bool_value;
    m_clipOffset = entry->vec_value2;
    auto clip = std::make_unique<CTheoraObject>();
    // The member takes the clip only after it has opened, so a failure leaves it null and the pour
    // continues as if none were described.
    if (clip->Open(entry->string_value)) {
        m_clip = std::move(clip);
    } else if (g_hge != nullptr) {
        g_hge->System_Log("Pouring game: the clip \"%s\" does not open; the pour goes on without it",
                          entry->string_value.c_str());
    }
}

void CBeerMixGame::UpdateClip(float dt) {
    // The first call starts the clip and later ones advance it, so playback begins at its start.
    if (m_clip != nullptr && !m_clipStarted) {
        m_clip->Play();
        m_clipStarted = true;
    } else if (m_clip != nullptr) {
        m_clip->Update(dt);
    }
    if (ClipPlaying()) {
        return;
    }
    StopClip();
    m_source->flip_x = false;
    if (m_picture != nullptr) {
        m_picture->current_state = 0;
    }
    m_pourState = kAfter;
}

void CBeerMixGame::UpdateAfter() {
    StopClip();
    // With a destination the pour is done and Finish closes it; the rest puts an unused source
    // back.
    if (m_destination != nullptr) {
        m_pourState = kFinish;
        return;
    }
    m_source->position = m_sourceHome;
    m_source->current_angle = 0.0f;
    if (m_picture != nullptr) {
        m_picture->current_state = 0;
        m_picture->manual_render = false;
    }
    m_picture = nullptr;
    m_source = nullptr;
    // Holds OnCellAction off for a few idle frames, so the put-back click does not take the vessel
    // again.
    m_pickLock = true;
    m_framesSinceLock = 0;
    m_pourState = kIdle;
}

// Leaves m_source and m_picture set on purpose: UpdateIdle still needs them to fade the source
// back in.
void CBeerMixGame::Finish() {
    m_source->flip_x = false;
    SetInteraction(m_source, kInteractionIdle);
    SetInteraction(m_destination, kInteractionIdle);
    m_pourState = kIdle;
}

void CBeerMixGame::StopClip() {
    m_clip.reset();
}

// Has side effects: it runs its own countdown with the frame time, so a second call in one frame
// would shorten the delay.
bool CBeerMixGame::IsSolved() {
    m_fieldSolved = false;
    if (ClipPlaying() || m_vessels.empty()) {
        return false;
    }
    bool matched = false;
    for (size_t i = 0; i < m_vessels.size() && i < m_targets.size(); ++i) {
        // One matching vessel is enough, and -1 marks a vessel without a target: with "-1 4 -1"
        // the second vessel has to hold exactly 4.
        matched = matched || (m_targets[i] != -1 && m_vessels[i]->current_state == m_targets[i]);
    }
    if (!matched) {
        return false;
    }
    if (!m_solveArmed) {
        m_solveArmed = true;
        m_solveDelay = kSolveDelay;
    }
    m_solveDelay -= g_hge->Timer_GetDelta();
    if (m_solveDelay >= 0.0f) {
        return false;
    }
    // Update has no case for this state and OnCellAction needs idle, so nothing can be poured
    // until Restart.
    m_pourState = kSolved;
    m_fieldSolved = true;
    return true;
}

// Writes three parallel lists with one entry per cell in field order. Pour changes the levels
// before the clip starts, so a save made during the clip already holds the result.
std::string CBeerMixGame::Serialize() {
    TSerializeBeerGame record;
    for (const TSpriteStates& cell : Cells()) {
        record.array1.int_array.push_back(cell.current_state);
        record.array3.int_array.push_back(cell.flip_x ? 1 : 0);
        record.array4.int_array.push_back(cell.manual_render ? 1 : 0);
    }
    return WriteSaveRecord(record);
}

// A shorter list restores the first cells and extra entries are ignored; a level a vessel
// cannot hold refuses the whole text.
bool CBeerMixGame::Deserialize(const std::string& text) {
    TSerializeBeerGame record;
    if (!ReadSaveRecord(text, &record)) {
        return false;
    }
    const std::vector<int>& states = record.array1.int_array;
    const std::vector<int>& flips = record.array3.int_array;
    const std::vector<int>& ownDrawing = record.array4.int_array;
    const size_t count = std::min(Cells().size(), states.size());
    // A vessel's level outside its capacity would make a pour move a negative amount; another
    // cell's state only picks its picture, and one it has no picture for shows the first.
    for (size_t j = 0; j < count; ++j) {
        // All levels are checked before the first cell is written, so a refused text changes
        // nothing. The floor of 0 lets a vessel without states, whose capacity is -1, keep level
        // 0.
        if (Cells()[j].mutex == kVessel && (states[j] < 0 || states[j] > std::max(Capacity(Cells()[j]), 0))) {
            LogRefusedSave("a vessel's level is out of range", std::to_string(states[j]).c_str());
            return false;
        }
    }
    // Each list is held against its own length, since the three may differ.
    for (size_t j = 0; j < Cells().size(); ++j) {
        TSpriteStates& cell = Cells()[j];
        if (j < states.size()) {
            cell.current_state = states[j];
        }
        if (j < flips.size()) {
            cell.flip_x = flips[j] != 0;
        }
        if (j < ownDrawing.size()) {
            cell.manual_render = ownDrawing[j] != 0;
        }
    }
    return true;
}

void CBeerMixGame::RenderBackground() {
    CPressButtonsGame::RenderBackground();
    if (m_clip != nullptr && m_source != nullptr) {
        const hgeVector at = m_clipPosition + m_clipOffset + (m_clipMirrored ? m_source->flip_x_vec : hgeVector());
        m_clip->x = at.x;
        m_clip->y = at.y;
        // The mirror flag is global, so it must be cleared right after the clip or later drawing
        // would be mirrored too.
        g_mirrorDrawing = m_clipMirrored;
        m_clip->Render();
        g_mirrorDrawing = false;
    }
    for (TSpriteStates* vessel : m_vessels) {
        if (vessel != m_source && vessel != m_destination) {
            RenderVessel(vessel);
        }
    }
    // The last pour's destination may have just been taken as the new source; the second test
    // keeps it from being drawn twice.
    if (m_destination != nullptr && m_destination != m_source) {
        RenderVessel(m_destination);
    }
    RenderSource();
}

void CBeerMixGame::RenderVessel(TSpriteStates* vessel) {
    if (vessel != m_fadeVessel || m_oldLevelSprite == nullptr) {
        RenderCellAlways(vessel);
        return;
    }
    hgeVector at;
    GetCellDrawPosition(vessel, &at, false);
    hgeSprite* empty = LevelSprite(*vessel, 0);
    // At alpha 155 the old level is drawn with 155 and the new one with 100, both over an opaque
    // empty vessel that keeps the glass from turning transparent.
    if (m_newLevelSprite != nullptr) {
        DrawWithAlpha(empty, at, *vessel, kBeerOpaque);
        DrawWithAlpha(m_oldLevelSprite, at, *vessel, m_fadeAlpha);
        DrawWithAlpha(m_newLevelSprite, at, *vessel, kBeerOpaque - m_fadeAlpha);
        return;
    }
    // The empty picture thins out beneath the normally drawn vessel, so ending the blend causes no
    // jump.
    DrawWithAlpha(empty, at, *vessel, kBeerOpaque - m_fadeAlpha);
    RenderCellAlways(vessel);
}

void CBeerMixGame::RenderSource() {
    if (m_source == nullptr) {
        return;
    }
    if (m_picture != nullptr) {
        RenderCellAlways(m_picture);
    }
    // RenderCell mirrors a flipped cell; a mirrored vessel also turns the other way.
    const float angle = m_source->current_angle;
    if (m_source->flip_x) {
        m_source->current_angle = -angle;
    }
    const float windowAlpha = g_subGameWindowAlpha;
    // The window's alpha is lowered for this one draw and then restored. Taking the minimum fades
    // the source without making it more solid than a window that is itself fading.
    g_subGameWindowAlpha = std::min(windowAlpha, m_sourceAlpha);
    RenderCellAlways(m_source);
    g_subGameWindowAlpha = windowAlpha;
    m_source->current_angle = angle;
}
