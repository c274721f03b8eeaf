/*
 * Turns a match-3 description into a playable first board. LoadSceneFromGame reads the record and
 * BuildMatrices splits its texts into parallel per-cell arrays; Init then reads the game
 * parameters, builds the board and parks the tiles off screen and transparent. BuildBoard works in
 * passes: AssignInitialColours, then FillFreeColours for what is left, then PlaceInitialTile for
 * each usable cell. Arrays and tile maps share one index, x + y * width, and a colour is an index
 * into the description's random_objects, with -1 for none. The cell queries and look setters use
 * the same data for the running game.
 */
#include "minigames/match3.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "core/globals.h"
#include "core/media/animation_manager.h"
#include "core/media/sound_manager.h"
#include "core/profile_settings.h"
#include "core/services/camera.h"
#include "core/text.h"
#include "data/binding/document_loader.h"
#include "data/records/game_desc.h"
#include "data/records/scene_desc.h"
#include "data/records/world_object_desc.h"
#include "engine/hge.h"
#include "game/world_object_manager.h"
#include "gui/button.h"
#include "gui/gui_manager.h"
#include "hidden_object/globals.h"
#include "hidden_object/hiding_objects_game.h"
#include "minigames/globals.h"
#include "minigames/match3_tile.h"
#include "scenes/globals.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"

// The position of a name becomes m_goalKind, so the order is part of the meaning: "fallen_cells"
// gives 4. Reordering the list would change the goal of existing descriptions.
const std::array<const char*, 8> MatchAcceptTypes = {"scores",       "clear_cells",          "find_objects",
                                                     "accepted_cells_cnt", "fallen_cells", "pair_cells",
                                                     "find_bonus",   "solve_all_problems"};

namespace {

constexpr char kDescriptionRoot[] = "TWordsDesc";
constexpr int kHudLayer = 2;
// The mode buttons of modes 0 to 3 in mode order, and the names "skip_types" may hold.
constexpr std::array<const char*, 4> kModeButtons = {"classic_btn", "group_btn", "spend_btn", "stretch_btn"};
constexpr std::array<const char*, 4> kModeNames = {"classic", "group", "spend", "stretch"};
constexpr float kFirstSettleSpeed = 1000.0f;
// Tiles wait off screen for the pop-in: left or above the centre at -10, else at 1034.
constexpr float kOffBoardNear = -10.0f;
constexpr float kOffBoardFar = 1034.0f;

// The values go to a printf-style format, so strings have to be passed as C strings.
template <class... Values>
void Log(const char* format, Values... values) {
    if (g_hge != nullptr) {
        g_hge->System_Log(format, values...);
    }
}

// The count must be at least 1, since both ends of the engine's range are included; callers test
// for an empty list first. Without the engine the first entry is taken.
int RandomIndex(int count) {
    return g_hge != nullptr ? g_hge->Random_Int(0, count - 1) : 0;
}

float RandomBetween(float low, float high) {
    return g_hge != nullptr ? g_hge->Random_Float(low, high) : low;
}

// Gives -1 for an empty name or an animation that could not be made; the callers keep that value
// as "no animation".
int StartedAnimation(const std::string& name) {
    const int handle = name.empty() ? -1 : g_animationManager.Create(name.c_str());
    if (handle != -1) {
        g_animationManager.Start(handle, true, false, false);
    }
    return handle;
}

int IntParam(const CBaseGame& game, const char* key) {
    return std::atoi(game.GetGameParam(key).c_str());
}

// The value at position i of a matrix text, read the way atoi reads it from there.
int ValueAt(const std::string& text, size_t i) {
    // In "1 0 2" position 4 gives 2. Digits without a space between them run together: "12" gives
    // 12 at position 0 and 2 at position 1. A position past the end gives 0.
    return i < text.size() ? std::atoi(text.c_str() + i) : 0;
}

// The descriptor flag a special cell kind asks of its object.
bool FitsSpecialKind(const THidingObjectDesc& desc, int kind) {
    switch (kind) {
        case CMatch3::kBlock:
            return desc.blocked;
        case CMatch3::kHardBlock:
            return desc.hard_blocked;
        case CMatch3::kWall:
            return desc.wall;
        case CMatch3::kFallenStart:
            // An artefact that also falls belongs to kArtefactStart alone, so the two start kinds
            // do not share candidates.
            return desc.fallen_down && !desc.artefact;
        case CMatch3::kArtefactStart:
            return desc.artefact;
        default:
            return false;
    }
}

// Keep this in step with the cases of FitsSpecialKind: a kind listed here without a case there
// would find no candidates and get no colour in the first pass.
bool IsSpecialStartKind(int kind) {
    return kind == CMatch3::kBlock || kind == CMatch3::kHardBlock || kind == CMatch3::kWall ||
           kind == CMatch3::kFallenStart || kind == CMatch3::kArtefactStart;
}

// The tile base look of a cell kind.
int BaseLookOf(int kind) {
    if (kind == CMatch3::kBlock || kind == CMatch3::kWall) {
        return CMatch3WorldObject::kBaseBlock;
    }
    return kind == CMatch3::kHardBlock ? CMatch3WorldObject::kBaseBlockNoImage : CMatch3WorldObject::kBaseDefault;
}

// The location record's kept match-3 mode (-1 none).
int* SavedMode() {
    // The pointer leads into the profile's own record, so writing through it changes the kept
    // mode. It is null without a profile, and callers have to test for that.
    CProfile* profile = g_profileManager.GetCurrentProfile();
    return profile != nullptr ? &profile->progress.GetItemStore(g_currentLocationIndex).trailing3 : nullptr;
}

}  // namespace

CMatch3::CMatch3() = default;

CMatch3::~CMatch3() {
    ReleaseTiles();
    ReleaseAnimations();
}

void CMatch3::ReleaseTiles() {
    for (auto* map : {&m_tiles, &m_overlays}) {
        for (auto& [cell, tile] : *map) {
            // A tile can already have gone by itself, as it asks the manager to destroy it after
            // its accept run, so it is looked up before being unregistered.
            if (g_worldObjectManager.IsRegisteredObject(tile)) {
                g_worldObjectManager.UnregisterObject(tile);
            }
        }
        map->clear();
    }
    // These point at tiles from the maps just emptied and would otherwise dangle.
    m_selected = m_hovered = m_swapA = m_swapB = nullptr;
    m_moved.clear();
    m_leaving.clear();
}

void CMatch3::ReleaseAnimations() {
    // The "arrow_spend" animation is released here as well, although CreateDescriptionResources
    // does not start it again; Init does that.
    for (int* handle : {&m_hintAnim, &m_dividerAnim, &m_gunAnim, &m_trapAnim, &m_arrowSpendAnim}) {
        g_animationManager.Release(*handle, false);
    }
    for (auto& [bonus, handle] : m_bonusAnimations) {
        g_animationManager.Release(handle, false);
    }
    m_bonusAnimations.clear();
}

// Cells and their arrays.

int CMatch3::CellIndex(int x, int y, bool unchecked) const {
    // The check keeps x from wrapping into another row: on a board 8 wide, x = -1 and y = 1 would
    // give 7, the last cell of the row above. With unchecked set the caller has to keep the range.
    if (!unchecked && (x < 0 || y < 0 || x >= m_desc.width || y >= m_desc.height)) {
        return -1;
    }
    return x + y * m_desc.width;
}

// The kind that counts in play, as opposed to the described one in m_cellKinds. A block or wall
// whose hits are used up acts as plain, and the fallen and artefact start kinds act as plain from
// the start, since they matter just for choosing the first object.
int CMatch3::EffectiveKind(int cell) const {
    if (cell < 0 || cell >= CellCount()) {
        return -1;
    }
    const int kind = m_cellKinds[cell];
    if ((kind >= kBlock && kind <= kWall && RemainingHits(cell) == 0) ||
        (kind >= kFallenStart && kind <= kArtefactStart)) {
        return kPlain;
    }
    return kind;
}

int CMatch3::RemainingHits(int cell) const {
    if (cell < 0 || cell >= CellCount() || m_cellKinds[cell] <= kNoCell || m_cellKinds[cell] == kHole) {
        return 0;
    }
    // A cell without a record of hits counts as untouched. With 3 hits required and 1 done, 2
    // remain; more hits than required still give 0.
    const int done = cell < static_cast<int>(m_doneHits.size()) ? m_doneHits[cell] : 0;
    return std::max(m_requiredHits[cell] - done, 0);
}

bool CMatch3::IsUsable(int cell) const {
    const int kind = EffectiveKind(cell);
    return kind > kNoCell && kind != kHole;
}

bool CMatch3::IsBlockKind(int cell) const {
    // Asks for the effective kind, so a block stops counting as one once its last hit is done.
    // Walls do not count here.
    const int kind = EffectiveKind(cell);
    return kind == kBlock || kind == kHardBlock;
}

CMatch3WorldObject* CMatch3::TileAt(int cell) const {
    const auto found = m_tiles.find(cell);
    return found != m_tiles.end() ? found->second : nullptr;
}

int CMatch3::ColourAt(int x, int y) const {
    // An off-board position becomes cell -1, which holds no tile, so neighbours may be asked for
    // without a range test.
    const CMatch3WorldObject* tile = TileAt(CellIndex(x, y));
    return tile != nullptr ? tile->m_colour : -1;
}

// Each character of words that is not a space makes one cell, and the other texts are read at the
// same character position, not at the same cell number. With words "1 2" and iterations "0 3", the
// second cell is read at position 2 and gets kind 2 with 3 required hits. The texts therefore need
// the same spacing.
void CMatch3::BuildMatrices(const std::string& words, const std::string& iterations, const std::string& bonus,
                            const std::string& alpha, const std::string& special, const std::string& fill) {
    for (auto* array : {&m_cellKinds, &m_requiredHits, &m_bonus, &m_hidden, &m_specialObjects, &m_fill}) {
        array->clear();
    }
    // Hits done and bonus states are progress, not description: during a restore the values
    // already held are kept, otherwise each cell starts at 0.
    if (!m_restoring) {
        m_doneHits.clear();
        m_bonusState.clear();
    }
    bool fillKept = true;
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i] == ' ') {
            continue;
        }
        m_cellKinds.push_back(ValueAt(words, i));
        m_requiredHits.push_back(ValueAt(iterations, i));
        m_hidden.push_back(ValueAt(alpha, i));
        m_specialObjects.push_back(ValueAt(special, i));
        // Once the fill text has run out the flag stays false, and the partly read fill is thrown
        // away after the loop.
        fillKept = fillKept && i < fill.size();
        if (fillKept) {
            m_fill.push_back(ValueAt(fill, i));
        }
        if (!m_restoring) {
            m_doneHits.push_back(0);
        }
        m_bonus.push_back(ValueAt(bonus, i));
        if (!m_restoring) {
            m_bonusState.push_back(0);
        }
    }
    // A fill text shorter than the board fills nothing.
    if (!fillKept) {
        m_fill.clear();
    }
}

// The description.

bool CMatch3::ReadDescription(const char* path) {
    std::lock_guard lock(g_descriptionLock);
    // Read into a local record first, so a failed load leaves the current description as it was.
    TWordsDesc desc;
    if (path == nullptr || *path == '\0' || !LoadXmlWithPackFallback(path, kDescriptionRoot, &desc)) {
        Log("Match-3: no description \"%s\" with the root \"%s\"", path != nullptr ? path : "", kDescriptionRoot);
        return false;
    }
    // The window offset is added once, here, and CellCentre later builds its positions on the
    // shifted value.
    desc.Puzzle.field_data.position += m_windowPos;
    m_desc = std::move(desc);
    return true;
}

bool CMatch3::LoadDescription(const char* path) {
    if (!ReadDescription(path)) {
        return false;
    }
    m_specialCounterTypes.clear();
    // Types with a fixed place are collected so that RandomColours leaves them out; they reach the
    // board through their own cells.
    for (const TSpecialCounter& counter : m_desc.special_counters_pos) {
        if (!counter.random) {
            m_specialCounterTypes.insert(counter.type_name);
        }
    }
    std::string words;
    std::string iterations;
    // Both texts are converted or neither is. BuildMatrices matches them by character position, so
    // mixing a converted text with an unconverted one could shift the hits against the cells.
    if (!Utf8ToAnsi(m_desc.words, words) || !Utf8ToAnsi(m_desc.iterations_matrix, iterations)) {
        words = m_desc.words;
        iterations = m_desc.iterations_matrix;
    }
    BuildMatrices(words, iterations, m_desc.bonus_matrix, m_desc.alpha_matrix, m_desc.spec_obj_matrix,
                  m_desc.matrix_fill);
    // A wrong cell count is just logged here and loading goes on; BuildBoard later refuses to
    // build such a board.
    if (CellCount() != m_desc.width * m_desc.height) {
        Log("Match-3: \"%s\" gives %d cells for a board of %d by %d", path, CellCount(), m_desc.width,
            m_desc.height);
    }
    m_puzzleDesc = m_desc.Puzzle;
    m_dividerTimer = RandomBetween(m_desc.divide_min_lim, m_desc.divide_max_lim);
    m_promptTimer = RandomBetween(m_desc.prompt_time_min_limit, m_desc.prompt_time_max_limit);
    if (OnMainThread()) {
        CreateDescriptionResources();
    }
    m_spawnTimer = m_desc.time_spawn_period;
    return true;
}

// Animations and sprites belong to the main thread: a description read on the loading
// thread gets them at Init.
void CMatch3::CreateDescriptionResources() {
    // Releasing first allows repeated calls: without it the handles of an earlier description
    // would be overwritten and lost.
    ReleaseAnimations();
    m_hintAnim = StartedAnimation(m_desc.hint_anim);
    m_dividerAnim = StartedAnimation(m_desc.divide_anim_arroy);
    m_gunAnim = StartedAnimation(m_desc.gun_anim);
    m_trapAnim = StartedAnimation(m_desc.trap_anim);
    // One entry is added per bonus cell, so two cells with bonus 3 give two entries with that
    // number. A bonus without a description gets the handle -1, which AssignInitialColours treats
    // as not shown.
    for (int bonus : m_bonus) {
        if (bonus == 0) {
            continue;
        }
        const auto entry = std::ranges::find(m_desc.bonuses_desc_array, bonus, &TBonusDesc::index);
        m_bonusAnimations.emplace_back(
            bonus, entry != m_desc.bonuses_desc_array.end() ? StartedAnimation(entry->animation) : -1);
    }
}

bool CMatch3::LoadSceneFromGame(TGame* record) {
    // Has to precede LoadDescription, because BuildMatrices resets the hits and bonus states just
    // when this flag is off.
    m_restoring = false;
    return record != nullptr && LoadDescription(record->path.c_str());
}

bool CMatch3::Activate(TLocationState* record, bool /*flag*/) {
    static_cast<void>(record);
    return false;
}

// Set-up.

void CMatch3::ReadParameters() {
    const std::string accept = GetGameParam("game_accept");
    const auto kind = std::ranges::find_if(MatchAcceptTypes, [&accept](const char* name) { return accept == name; });
    // An unknown or missing goal name gives -1, which matches no entry of the list.
    m_goalKind = kind != MatchAcceptTypes.end() ? static_cast<int>(kind - MatchAcceptTypes.begin()) : -1;
    m_goalNumber = IntParam(*this, "game_accept_param");
    m_mode = IntParam(*this, "game_type");
    if (int* saved = SavedMode()) {
        // On the first visit the location takes over the mode of the game's parameters; after that
        // the kept mode wins over "game_type".
        if (*saved == -1) {
            *saved = m_mode;
        } else {
            m_mode = *saved;
        }
    }
    m_noSpawn = IntParam(*this, "no_spawn") != 0;
    m_clickLimit = IntParam(*this, "click_limit");
    m_bonusArtefact = GetGameParam("bonus_artefact");
    for (auto [key, value] : {std::pair{"bonus_score_coeff", &m_bonusScoreCoeff},
                              std::pair{"one_counter_score", &m_oneCounterScore},
                              std::pair{"retry_score_coeff", &m_retryScoreCoeff}}) {
        // A missing, unreadable or zero parameter leaves the value the field already has.
        if (const int read = IntParam(*this, key); read != 0) {
            *value = read;
        }
    }
    m_rotationDisabled = IntParam(*this, "disable_rotate") != 0;
}

// The buttons of "skip_types" are disabled; a mode whose button is not enabled gives way to
// a random enabled one, which the location keeps.
void CMatch3::ChooseMode() {
    const std::string skipped = GetGameParam("skip_types");
    std::vector<int> allowed;
    for (int mode = kClassic; mode <= kStretch; ++mode) {
        CBaseGui* button = g_guiManager.FindGui(kHudLayer, kModeButtons[mode]);
        if (button == nullptr) {
            continue;
        }
        // A plain substring search, so the text may hold several names with any separator:
        // "group,spend" disables both buttons.
        if (skipped.find(kModeNames[mode]) != std::string::npos) {
            button->SetEnabled(false);
        }
        // Tested after the skip above, so a button disabled a moment ago, or one already disabled
        // before, does not enter the list.
        if (button->enable) {
            allowed.push_back(mode);
        }
    }
    // A mode outside 0 to 3 is not in the list either and is replaced as well. If no button is
    // enabled, the mode stays as it is.
    if (!allowed.empty() && std::ranges::find(allowed, m_mode) == allowed.end()) {
        m_mode = allowed[RandomIndex(static_cast<int>(allowed.size()))];
        if (int* saved = SavedMode()) {
            *saved = m_mode;
        }
    }
    // The range test protects the index into kModeButtons, since m_mode can come unchecked from a
    // parameter or the profile.
    if (m_mode >= kClassic && m_mode <= kStretch) {
        if (auto* box = dynamic_cast<CCheckBox*>(g_guiManager.FindGui(kHudLayer, kModeButtons[m_mode]))) {
            box->SetChecked(true);
        }
    }
}

bool CMatch3::Init() {
    CPuzzleGame::Init();
    m_fallSpeed = kFirstSettleSpeed;
    ReadParameters();
    // A hint handle of -1 is taken to mean that the resources were not made at loading. A
    // description without a hint animation also ends up here, which costs a second creation but
    // leaks nothing, as the old handles are released first.
    if (m_hintAnim == -1) {
        CreateDescriptionResources();
    }
    if (auto* splash = g_guiManager.FindGui(kHudLayer, "exit_splash")) {
        if (CBaseGui* ok = splash->FindChild("button_ok")) {
            ok->SetEnabled(m_owner == nullptr || !m_owner->no_active_continue);
        }
    }
    // Comes after CreateDescriptionResources, which releases this handle too and would end an
    // animation started earlier.
    g_animationManager.Release(m_arrowSpendAnim, false);
    m_arrowSpendAnim = StartedAnimation("arrow_spend");
    for (const char* name : {"left_rotate_btn", "right_rotate_btn"}) {
        if (CBaseGui* button = g_guiManager.FindGui(kHudLayer, name)) {
            button->SetVisible(m_mode != kGun);
            button->SetEnabled(false);
        }
    }
    BuildBoard();
    const float centreX = static_cast<float>(m_desc.width) / 2.0f;
    const float centreY = static_cast<float>(m_desc.height) / 2.0f;
    for (auto& [cell, tile] : m_tiles) {
        const float x = static_cast<float>(cell % std::max(m_desc.width, 1));
        const float y = static_cast<float>(cell / std::max(m_desc.width, 1));
        // On a board 8 wide the centre is 4, so columns 0 to 3 wait at -10 and columns 4 to 7 at
        // 1034; rows are split the same way. This replaces the cell position CreateTile gave the
        // tile.
        tile->position = hgeVector(x < centreX ? kOffBoardNear : kOffBoardFar, y < centreY ? kOffBoardNear : kOffBoardFar);
        tile->alpha = 0.0f;
    }
    m_boardAlpha = 0.0f;
    m_gunStrings = m_desc.gun_default_strings - 1;
    if (g_hidingObjectsGame != nullptr) {
        g_hidingObjectsGame->ShowMatch3ModeButtons(true);
    }
    ChooseMode();
    if (CProfile* profile = g_profileManager.GetCurrentProfile()) {
        // Follows ChooseMode, which may have changed the kept mode in the profile's progress.
        static_cast<void>(profile->SerializeProgress(true));
    }
    g_soundManager.PlaySoundByName("level_start", false, SoundVolume(), 0);
    g_camera.offsetX = m_desc.start_origin.x;
    // The camera's y offset is stored negated, and the tiles add it where they subtract the x
    // offset.
    g_camera.offsetY = -m_desc.start_origin.y;
    return true;
}

// The board.

std::vector<int> CMatch3::RandomColours() const {
    // The colours an ordinary cell may draw. Objects with a role of their own are left out, as are
    // names without a descriptor and the types of fixed counters. The result holds indices into
    // random_objects, so if entry 0 is an artefact and 1 and 2 are ordinary, it is 1 and 2.
    std::vector<int> colours;
    for (size_t i = 0; i < m_desc.random_objects.size(); ++i) {
        const std::string& name = m_desc.random_objects[i];
        const THidingObjectDesc* desc = g_worldObjectManager.FindObjectDesc(name.c_str());
        if (desc == nullptr || desc->artefact || desc->fallen_down || desc->wall || desc->hard_blocked ||
            m_specialCounterTypes.contains(name)) {
            continue;
        }
        colours.push_back(static_cast<int>(i));
    }
    return colours;
}

// The first colour pass. Ordinary cells draw from RandomColours and special start cells from the
// objects whose flags fit the kind. The draw does not look at neighbours; cells left at -1,
// because they show a bonus or had no candidate, go on to FillFreeColours.
void CMatch3::AssignInitialColours(std::vector<int>& colours, std::vector<int>& kinds) const {
    const std::vector<int> randomColours = RandomColours();
    for (int cell = 0; cell < CellCount(); ++cell) {
        const int kind = kinds[cell];
        // Just bonuses with a working animation count. A bonus number without one leaves the cell
        // to be coloured like the others.
        const bool bonusShown = std::ranges::any_of(m_bonusAnimations, [this, cell](const auto& entry) {
            return entry.second != -1 && entry.first == m_bonus[cell];
        });
        if (kind <= kNoCell || kind == kHole || bonusShown) {
            continue;
        }
        std::vector<int> candidates;
        if (!IsSpecialStartKind(kind)) {
            candidates = randomColours;
        } else {
            for (size_t i = 0; i < m_desc.random_objects.size(); ++i) {
                const THidingObjectDesc* desc = g_worldObjectManager.FindObjectDesc(m_desc.random_objects[i].c_str());
                if (desc != nullptr && FitsSpecialKind(*desc, kind)) {
                    candidates.push_back(static_cast<int>(i));
                }
            }
        }
        if (!candidates.empty()) {
            colours[cell] = candidates[RandomIndex(static_cast<int>(candidates.size()))];
        }
        // A block that needs no hits counts as plain for the later passes, so a hard block of that
        // sort is not entered in m_hardBlocks. The colour drawn above for its original kind stays.
        if (kind >= kBlock && kind <= kWall && kind != kTrap && RemainingHits(cell) == 0) {
            kinds[cell] = kPlain;
        }
    }
    // Runs last so that placed counters override whatever was drawn for their cells. Positions off
    // the board and unknown type names are skipped.
    for (const TSpecialCounter& counter : m_desc.special_counters_pos) {
        const int cell = CellIndex(counter.x, counter.y);
        const auto name = std::ranges::find(m_desc.random_objects, counter.type_name);
        if (cell != -1 && name != m_desc.random_objects.end()) {
            colours[cell] = static_cast<int>(name - m_desc.random_objects.begin());
        }
    }
}

// Tells whether this colour at x, y would make three in a row or column. For each axis it looks at
// the two cells before, the two after and one on either side: with 5 5 _ in a row, colour 5 in the
// third cell matches through the two before it.
bool CMatch3::CompletesLine(const std::vector<int>& colours, int x, int y, int colour) const {
    const auto at = [&](int cx, int cy) {
        const int cell = CellIndex(cx, cy);
        // Off-board and empty cells both read as -1, so they cannot match a real colour, which is
        // 0 or more.
        return cell != -1 ? colours[cell] : -1;
    };
    const auto same = [&](int cx, int cy) { return at(cx, cy) == colour; };
    for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
        if ((same(x - dx, y - dy) && same(x - 2 * dx, y - 2 * dy)) || (same(x + dx, y + dy) && same(x + 2 * dx, y + 2 * dy)) ||
            (same(x - dx, y - dy) && same(x + dx, y + dy))) {
            return true;
        }
    }
    return false;
}

// Colours the leftover cells in index order, each one seeing the colours set before it. If every
// colour would complete a line the cell stays at -1, and PlaceInitialTile then makes no tile for
// it.
void CMatch3::FillFreeColours(std::vector<int>& colours, const std::vector<int>& kinds) const {
    const std::vector<int> randomColours = RandomColours();
    for (int cell = 0; cell < CellCount(); ++cell) {
        if (colours[cell] != -1 || kinds[cell] <= kNoCell || kinds[cell] == kHole) {
            continue;
        }
        const int x = cell % m_desc.width;
        const int y = cell / m_desc.width;
        std::vector<int> candidates;
        std::ranges::copy_if(randomColours, std::back_inserter(candidates),
                             [&](int colour) { return !CompletesLine(colours, x, y, colour); });
        if (!candidates.empty()) {
            colours[cell] = candidates[RandomIndex(static_cast<int>(candidates.size()))];
        }
    }
}

void CMatch3::BuildBoard() {
    TWorldField area;
    area.rect = {0, 0, 1024, 768};
    m_tileField = g_worldObjectManager.AddField(area, this);
    ReleaseTiles();
    m_hardBlocks.clear();
    // The passes below index all arrays by cell and divide by the width, so a board whose size
    // does not match its texts is left empty. The old tiles are already gone by then.
    if (m_desc.width <= 0 || CellCount() != m_desc.width * m_desc.height) {
        return;
    }
    std::vector<int> colours(CellCount(), -1);
    // A working copy: AssignInitialColours may turn spent blocks into plain cells here while
    // m_cellKinds keeps the described kinds.
    std::vector<int> kinds(m_cellKinds.begin(), m_cellKinds.end());
    AssignInitialColours(colours, kinds);
    FillFreeColours(colours, kinds);
    for (int cell = 0; cell < CellCount(); ++cell) {
        if (m_cellKinds[cell] > kNoCell && m_cellKinds[cell] != kHole) {
            PlaceInitialTile(cell, colours[cell], kinds[cell]);
        }
    }
}

void CMatch3::PlaceInitialTile(int cell, int colour, int kind) {
    // In gun mode no tiles, overlays or hard-block entries are made at set-up.
    if (m_mode == kGun) {
        return;
    }
    if (kind == kHardBlock) {
        m_hardBlocks.insert(cell);
    }
    // m_fill is empty when its text was too short, and then no cell gets a starting tile.
    const bool filled = cell < static_cast<int>(m_fill.size()) && m_fill[cell] != 0;
    if (filled && colour != -1) {
        CreateTile(cell, colour);
    }
    // An overlay stands over a cell that still needs hits and names a special object. It lives in
    // m_overlays, apart from the tile, so a cell can have either, both or neither.
    if (RemainingHits(cell) <= 0 || m_specialObjects[cell] == 0) {
        return;
    }
    const auto entry = std::ranges::find(m_desc.special_objects_up, m_specialObjects[cell], &TSpecialObjectUp::index);
    if (entry == m_desc.special_objects_up.end()) {
        return;
    }
    CWorldObject* object = g_worldObjectManager.CreateObject(entry->name.c_str(), CWorldObject::kMatch3Tile,
                                                             m_tileField, 0, 1);
    if (auto* overlay = dynamic_cast<CMatch3WorldObject*>(object)) {
        overlay->position = CellCentre(cell);
        overlay->alpha = 0.0f;
        // The counter is an animation index, one less than the hits left: 3 hits show index 2 and
        // the last hit shows index 0.
        overlay->SetTileState(BaseLookOf(m_cellKinds[cell]), RemainingHits(cell) - 1, false, false);
        m_overlays[cell] = overlay;
    }
}

CMatch3WorldObject* CMatch3::CreateTile(int cell, int colour) {
    // A colour of -1, as SpawnTile passes when it finds no fitting object, ends here without a
    // tile.
    if (m_tileField == nullptr || colour < 0 || colour >= static_cast<int>(m_desc.random_objects.size())) {
        return nullptr;
    }
    const std::string& name = m_desc.random_objects[colour];
    auto* tile = dynamic_cast<CMatch3WorldObject*>(
        g_worldObjectManager.CreateObject(name.c_str(), CWorldObject::kMatch3Tile, m_tileField, 0, 1));
    if (tile == nullptr) {
        Log("Match-3: the tile \"%s\" could not be made", name.c_str());
        return nullptr;
    }
    tile->m_colour = colour;
    tile->m_idleDelayMin = m_desc.min_time_limit;
    tile->m_idleDelayMax = m_desc.max_time_limit;
    tile->alpha = 0.0f;
    tile->position = CellCentre(cell);
    // Needs the two idle limits set above; with the tile's defaults of 0 the first delay would run
    // out at once.
    tile->PickRandomDelay();
    if (!m_desc.accept_particle.empty()) {
        tile->CreateEmitter(m_desc.accept_particle.c_str());
    }
    // The cell has to be empty beforehand: an earlier tile would drop out of the map without being
    // unregistered. The entry must also exist before SetBaseLook, which finds the tile through
    // this map.
    m_tiles[cell] = tile;
    SetBaseLook(cell);
    return tile;
}

// Refills one cell during play. A cell with a fixed special counter gets that type again, while
// others draw from RandomColours without a test for ready lines.
void CMatch3::SpawnTile(int cell) {
    const auto fixed = std::ranges::find_if(m_desc.special_counters_pos, [this, cell](const TSpecialCounter& counter) {
        return !counter.random && CellIndex(counter.x, counter.y) == cell;
    });
    int colour = -1;
    if (fixed != m_desc.special_counters_pos.end()) {
        const auto name = std::ranges::find(m_desc.random_objects, fixed->type_name);
        colour = name != m_desc.random_objects.end() ? static_cast<int>(name - m_desc.random_objects.begin()) : -1;
    } else if (const std::vector<int> colours = RandomColours(); !colours.empty()) {
        colour = colours[RandomIndex(static_cast<int>(colours.size()))];
    }
    static_cast<void>(CreateTile(cell, colour));
}

// Places a cell by scaling and turning its offset about the board's centre, so all cells move as
// one. On an 8 by 8 board with 64-pixel segments, cell 9 has the offset (96, 96), which is (-160,
// -160) from the centre at (256, 256). At scale 1 and angle 0 it lies at the field position plus
// (96, 96); a quarter turn gives (160, -160) from the centre, so plus (416, 96). The angle is in
// radians.
hgeVector CMatch3::CellCentre(int cell) const {
    const int width = std::max(m_desc.width, 1);
    const float segmentW = static_cast<float>(m_desc.width_segment);
    const float segmentH = static_cast<float>(m_desc.height_segment);
    const hgeVector half(static_cast<float>(m_desc.width) * segmentW / 2.0f,
                         static_cast<float>(m_desc.height) * segmentH / 2.0f);
    const hgeVector offset(static_cast<float>(cell % width) * segmentW + segmentW / 2.0f,
                           static_cast<float>(cell / width) * segmentH + segmentH / 2.0f);
    const hgeVector fromCentre = (offset - half) * m_boardScale;
    const float c = std::cos(m_angle);
    const float s = std::sin(m_angle);
    const hgeVector rotated(fromCentre.x * c - fromCentre.y * s, fromCentre.x * s + fromCentre.y * c);
    return m_desc.Puzzle.field_data.position + half + rotated;
}

// Tile and overlay get the same look and counter, so they show the same number of layers. A null
// tile is allowed, as a cell may have an overlay alone.
void CMatch3::SetCellTileLook(int cell, CMatch3WorldObject* tile, int tileKind, int counter) {
    if (tile != nullptr) {
        tile->SetTileState(tileKind, counter, false, false);
    }
    const auto overlay = m_overlays.find(cell);
    if (overlay != m_overlays.end() && overlay->second != nullptr) {
        overlay->second->SetTileState(tileKind, counter, false, false);
    }
}

void CMatch3::SetBaseLook(int cell) {
    if (cell < 0 || cell >= CellCount()) {
        return;
    }
    // Uses the effective kind, so a block with no hits left goes back to the default look. The
    // counter is then -1, which SetTileState raises to 0.
    SetCellTileLook(cell, TileAt(cell), BaseLookOf(EffectiveKind(cell)), RemainingHits(cell) - 1);
}
