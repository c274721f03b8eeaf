// The match-3 game's description and parameters, and its set-up: the mode, the buttons
// and the first board waiting off screen for the pop-in.
#include <algorithm>
#include <cstdlib>

#include "core/game_log.h"
#include "core/globals.h"
#include "core/profile_settings.h"
#include "data/binding/document_loader.h"
#include "data/records/game_desc.h"
#include "data/records/world_object_desc.h"
#include "dialogs/globals.h"
#include "engine/hge.h"
#include "game/world_object_manager.h"
#include "gui/button.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "minigames/framework/globals.h"
#include "minigames/match3/match3.h"
#include "minigames/match3/match3_tile.h"
#include "scenes/globals.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "services/camera.h"
#include "services/media/animation_manager.h"
#include "services/media/sound_manager.h"

namespace {

constexpr char kMatch3DescriptionRoot[] = "TWordsDesc";
// The mode buttons of modes 0 to 3 in mode order, and the names "skip_types" may hold.
constexpr std::array<const char*, 4> kDealModeButtons = {"classic_btn", "group_btn", "spend_btn", "stretch_btn"};
constexpr std::array<const char*, 4> kModeNames = {"classic", "group", "spend", "stretch"};
constexpr float kFirstSettleSpeed = 1000.0f;
// Tiles wait off screen for the pop-in: left or above the centre at -10, else at 1034.
constexpr float kOffBoardNear = -10.0f;
constexpr float kOffBoardFar = 1034.0f;

float RandomBetween(float low, float high) {
    return g_hge != nullptr ? g_hge->Random_Float(low, high) : low;
}

int StartedAnimation(const std::string& name) {
    const int handle = name.empty() ? -1 : g_animationManager.Create(name.c_str());
    if (handle != -1) {
        g_animationManager.Start(handle, true, false, false);
    }
    return handle;
}

int Match3IntParam(const CBaseGame& game, const char* key) {
    return std::atoi(game.GetGameParam(key).c_str());
}

// The location record's kept match-3 mode (-1 none).
int* SavedMode() {
    CProfile* profile = g_profileManager.GetCurrentProfile();
    return profile != nullptr ? &profile->progress.GetItemStore(g_currentLocationIndex).trailing3 : nullptr;
}

}  // namespace

// Without the description lock: the read shares nothing with the template games' (the file
// system keeps its own lock) and fills only this game's record.
bool CMatch3::ReadDescription(const char* path) {
    TWordsDesc desc;
    if (path == nullptr || *path == '\0' || !LoadXmlWithPackFallback(path, kMatch3DescriptionRoot, &desc)) {
        GameLog("Match-3: no description \"%s\" with the root \"%s\"", path != nullptr ? path : "", kMatch3DescriptionRoot);
        return false;
    }
    m_desc = std::move(desc);
    return true;
}

bool CMatch3::LoadDescription(const char* path) {
    if (!ReadDescription(path)) {
        return false;
    }
    m_specialCounterTypes.clear();
    for (const TSpecialCounter& counter : m_desc.special_counters_pos) {
        if (!counter.random) {
            m_specialCounterTypes.insert(counter.type_name);
        }
    }
    // The cell texts are digits and spaces, the same in every code page: they are read as
    // they are.
    BuildMatrices(m_desc.words, m_desc.iterations_matrix, m_desc.bonus_matrix, m_desc.alpha_matrix,
                  m_desc.spec_obj_matrix, m_desc.matrix_fill);
    if (CellCount() != m_desc.width * m_desc.height) {
        GameLog("Match-3: \"%s\" gives %d cells for a board of %d by %d", path, CellCount(), m_desc.width,
            m_desc.height);
    }
    m_puzzleDesc = m_desc.Puzzle;
    m_dividerTimer = RandomBetween(m_desc.divide_min_lim, m_desc.divide_max_lim);
    m_promptTimer = RandomBetween(m_desc.prompt_time_min_limit, m_desc.prompt_time_max_limit);
    m_resourcesPending = !OnMainThread();
    if (!m_resourcesPending) {
        CreateDescriptionResources();
    }
    m_spawnTimer = m_desc.time_spawn_period;
    return true;
}

// Animations and sprites belong to the main thread: a description read on the loading
// thread gets them at Init.
void CMatch3::StartCounterAnimation(const std::string& name, const THidingObjectDesc& desc) {
    if (m_counterAnims.contains(name)) {
        return;
    }
    const auto binding = std::find_if(desc.animation_descs.begin(), desc.animation_descs.end(),
                                      [](const TWorldAnimBind& entry) { return entry.name == "base_default"; });
    const bool found = binding != desc.animation_descs.end() && !binding->states.empty();
    m_counterAnims[name] = found ? StartedAnimation(binding->states.front()) : -1;
}

void CMatch3::CreateDescriptionResources() {
    ReleaseAnimations();
    m_hintAnim = StartedAnimation(m_desc.hint_anim);
    m_dividerAnim = StartedAnimation(m_desc.divide_anim_arroy);
    m_gunAnim = StartedAnimation(m_desc.gun_anim);
    m_trapAnim = StartedAnimation(m_desc.trap_anim);
    m_activeImage = g_worldObjectManager.GetObjectSprite(m_desc.Puzzle.active_image.c_str());
    if (m_activeImage == nullptr && !m_desc.Puzzle.active_image.empty()) {
        GameLog("Match-3: the board picture \"%s\" is missing", m_desc.Puzzle.active_image.c_str());
    }
    RestartPromptBlink(g_worldObjectManager.GetObjectSprite("spt_prompt_cell"));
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
    m_restoring = false;
    m_saved = {};
    return record != nullptr && LoadDescription(record->path.c_str());
}

void CMatch3::ReadParameters() {
    const std::string accept = GetGameParam("game_accept");
    const auto kind = std::ranges::find_if(MatchAcceptTypes, [&accept](const char* name) { return accept == name; });
    m_goalKind = kind != MatchAcceptTypes.end() ? static_cast<int>(kind - MatchAcceptTypes.begin()) : -1;
    m_goalNumber = Match3IntParam(*this, "game_accept_param");
    g_hintLevelAccepted = false;
    m_mode = Match3IntParam(*this, "game_type");
    if (int* saved = SavedMode()) {
        if (*saved == -1) {
            *saved = m_mode;
        } else {
            m_mode = *saved;
        }
    }
    m_noSpawn = Match3IntParam(*this, "no_spawn") != 0;
    m_clickLimit = Match3IntParam(*this, "click_limit");
    m_bonusArtefact = GetGameParam("bonus_artefact");
    for (auto [key, value] : {std::pair{"bonus_score_coeff", &m_bonusScoreCoeff},
                              std::pair{"one_counter_score", &m_oneCounterScore},
                              std::pair{"retry_score_coeff", &m_retryScoreCoeff}}) {
        if (const int read = Match3IntParam(*this, key); read != 0) {
            *value = read;
        }
    }
    m_rotationDisabled = Match3IntParam(*this, "disable_rotate") != 0;
}

// The buttons of "skip_types" are disabled; a mode whose button is not enabled gives way to
// a random enabled one, which the location keeps.
void CMatch3::ChooseMode() {
    const std::string skipped = GetGameParam("skip_types");
    std::vector<int> allowed;
    for (int mode = kClassic; mode <= kStretch; ++mode) {
        CBaseGui* button = g_guiManager.FindGui(kHiddenObjectLayer, kDealModeButtons[mode]);
        if (button == nullptr) {
            continue;
        }
        if (skipped.find(kModeNames[mode]) != std::string::npos) {
            button->SetEnabled(false);
        }
        if (button->enable) {
            allowed.push_back(mode);
        }
    }
    if (!allowed.empty() && std::ranges::find(allowed, m_mode) == allowed.end()) {
        m_mode = allowed[RandomIndex(static_cast<int>(allowed.size()))];
        if (int* saved = SavedMode()) {
            *saved = m_mode;
        }
    }
    // A greyed button is not lit: a checked box the board disabled keeps its light through a
    // click on another mode (a group unchecks only its enabled boxes), so the gun board, played
    // in the kept classic mode until its Gun is clicked, showed Classic and Gun both chosen.
    if (m_mode >= kClassic && m_mode <= kStretch) {
        auto* box = dynamic_cast<CCheckBox*>(g_guiManager.FindGui(kHiddenObjectLayer, kDealModeButtons[m_mode]));
        if (box != nullptr && box->enable) {
            box->SetChecked(true);
        }
    }
}

// The goal's words stand where a find game's list does, as the puzzle base shows them in its
// frames; the board's own frame never does. Every frame: the map closed over a resumed board
// hides the HUD's description after the board has started.
void CMatch3::ShowGoalWords() {
    if (const auto* goal = dynamic_cast<const CText*>(m_placeDescControl); goal != nullptr && !goal->text.empty()) {
        m_placeDescControl->SetVisible(true);
    }
}

bool CMatch3::Init() {
    CPuzzleGame::Init();
    ShowGoalWords();
    m_fallSpeed = kFirstSettleSpeed;
    ReadParameters();
    // The mode is settled before the board is dealt: a board dealt in the location's gun mode
    // and then drawn another mode would stand empty, as the gun fills a board by its shots.
    if (g_hidingObjectsGame != nullptr) {
        g_hidingObjectsGame->ShowMatch3ModeButtons(true);
    }
    ChooseMode();
    if (m_resourcesPending) {
        m_resourcesPending = false;
        CreateDescriptionResources();
    }
    if (auto* splash = g_guiManager.FindGui(kHiddenObjectLayer, "exit_splash")) {
        if (CBaseGui* ok = splash->FindChild("button_ok")) {
            ok->SetEnabled(m_owner == nullptr || !m_owner->no_active_continue);
        }
    }
    g_animationManager.Release(m_arrowSpendAnim, false);
    m_arrowSpendAnim = StartedAnimation("arrow_spend");
    for (const char* name : {"left_rotate_btn", "right_rotate_btn"}) {
        if (CBaseGui* button = g_guiManager.FindGui(kHiddenObjectLayer, name)) {
            button->SetVisible(m_mode != kGun);
            button->SetEnabled(false);
        }
    }
    // Always read: the counters are built from the search list this fills, so reading it
    // only for a game without counters would leave every counter out.
    ParseFindList(GetGameParam("finds"));
    SetUpGauges();
    BuildBoard();
    // The centre column and row of an odd board are not left of or above the centre.
    const int centreX = m_desc.width / 2;
    const int centreY = m_desc.height / 2;
    for (auto& [cell, tile] : m_tiles) {
        const int x = cell % std::max(m_desc.width, 1);
        const int y = cell / std::max(m_desc.width, 1);
        tile->position = hgeVector(x < centreX ? kOffBoardNear : kOffBoardFar, y < centreY ? kOffBoardNear : kOffBoardFar);
        tile->alpha = 0.0f;
    }
    m_boardAlpha = 0.0f;
    m_gunStrings = m_desc.gun_default_strings - 1;
    SubscribeModeButtons();
    if (CProfile* profile = g_profileManager.GetCurrentProfile()) {
        static_cast<void>(profile->SerializeProgress(true));
    }
    g_soundManager.PlaySoundByName("level_start", false, SoundVolume(), 0);
    RaiseGoalTutorial();
    g_camera.offsetX = m_desc.start_origin.x;
    g_camera.offsetY = -m_desc.start_origin.y;
    return true;
}
