// When a match-3 board is won: the goal kinds, the counters of the objects the level asks
// for and their gauges, the click limit.
#include <algorithm>
#include <optional>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "data/records/world_object_desc.h"
#include "engine/hge.h"
#include "game/world_object_manager.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "minigames/match3/match3.h"
#include "minigames/match3/match3_tile.h"
#include "scenes/score_keeper.h"
#include "services/media/animation_manager.h"

bool CMatch3::ClearCellsTest() const {
    for (int cell = 0; cell < CellCount(); ++cell) {
        if (RemainingHits(cell) > 0 && (IsBlockKind(cell) || EffectiveKind(cell) == kTrap)) {
            return false;
        }
    }
    return true;
}

bool CMatch3::FindBonusTest() const {
    for (int cell = 0; cell < CellCount(); ++cell) {
        if (HasActiveBonus(cell) || (m_bonus[cell] != 0 && m_bonusState[cell] == 0)) {
            return false;
        }
    }
    return true;
}

bool CMatch3::CountersComplete() const {
    return std::ranges::all_of(m_counters, [](const auto& entry) { return entry.second.first >= entry.second.second; });
}

bool CMatch3::BoardHoldsTile(bool (*test)(const THidingObjectDesc&)) const {
    return std::ranges::any_of(m_tiles, [test](const auto& entry) {
        const THidingObjectDesc* desc = entry.second->GetDescriptor();
        return desc != nullptr && test(*desc);
    });
}

bool CMatch3::NoFallenTile() const {
    return !BoardHoldsTile([](const THidingObjectDesc& desc) { return desc.fallen_down; });
}

bool CMatch3::NoPairOrArtefact() const {
    return !BoardHoldsTile([](const THidingObjectDesc& desc) { return desc.artefact || desc.mutex != 0; });
}

// Never won while lines are still to go or a move runs. The same test tells whether the
// board has come to rest with the player's last move played out.
void CMatch3::CheckGoal() {
    const bool linesWait = (m_mode == kClassic || m_mode == kStretch) && FindMatches();
    const bool playerMoves = !m_chain.empty() || m_dragState != kNotDragging;
    m_judgedAtRest = m_moveState == kIdleState && !linesWait && !playerMoves && !m_tilesMoving;
    if (m_debugSolve) {
        return;
    }
    const std::optional<bool> met = GoalMet();
    if (met.has_value()) {
        m_fieldSolved = *met && !linesWait && m_moveState == kIdleState;
    }
}

// Whether the board meets its goal; none for a goal kind of no table entry.
std::optional<bool> CMatch3::GoalMet() const {
    switch (m_goalKind) {
        case kGoalScores:
            return m_goalNumber <= g_scoreKeeper.score;
        case kGoalClearCells:
            return ClearCellsTest();
        case kGoalFindObjects:
            return CountersComplete();
        case kGoalAcceptedCells:
            return m_goalNumber <= m_acceptedCounter;
        case kGoalFallenCells:
            return NoFallenTile();
        case kGoalPairCells:
            return NoPairOrArtefact();
        case kGoalFindBonus:
            return FindBonusTest();
        case kGoalSolveAll:
            return ClearCellsTest() && FindBonusTest() && NoPairOrArtefact() && NoFallenTile() && CountersComplete();
        default:
            return std::nullopt;
    }
}

// Mend: out of moves is told to the owner only once the last move has played out and the
// board was judged at rest. Told as soon as the last click counts, the owner takes the board
// for lost in the frame its winning line starts to go: it stops updating it, so the line's
// cells stay empty, nothing falls and the goal is never met.
bool CMatch3::IsInputLocked() {
    return m_inputLocked && m_judgedAtRest && !m_fieldSolved;
}

// The objects the level asks for, each counted from its saved count.
void CMatch3::BuildSearchList() {
    m_counters.clear();
    for (const auto* list : {&m_findListStarred, &m_findListPlain}) {
        for (const SearchEntry& entry : *list) {
            m_counters[entry.type] = {SavedCount(entry.type), entry.quantity};
        }
    }
}

void CMatch3::CountObject(const std::string& type) {
    if (const auto counter = m_counters.find(type); counter != m_counters.end()) {
        ++counter->second.first;
    }
}

void CMatch3::CountTile(const CMatch3WorldObject* tile) {
    if (const THidingObjectDesc* desc = tile != nullptr ? tile->GetDescriptor() : nullptr) {
        CountObject(desc->type);
    }
}

void CMatch3::SetUpGauges() {
    m_gauges.assign(m_desc.find_counters_interface_pos.size(), Gauge{});
    for (const auto& [name, counts] : m_counters) {
        const THidingObjectDesc* desc = g_worldObjectManager.FindObjectDesc(name.c_str());
        if (desc == nullptr) {
            desc = g_worldObjectManager.FindObjectDescByType(name.c_str());
        }
        if (desc == nullptr) {
            continue;
        }
        StartCounterAnimation(name, *desc);
        for (size_t i = 0; i < m_gauges.size(); ++i) {
            TCellCounterGui& place = m_desc.find_counters_interface_pos[i];
            if (place.counter_type != name) {
                continue;
            }
            m_gauges[i] = {g_worldObjectManager.GetObjectSprite(desc->left_gui_back_spt.c_str()),
                           g_worldObjectManager.GetObjectSprite(desc->left_gui_norm_spt.c_str()), name};
            hgeVector anchor;
            if (GetCircleAnchor(place.index, &anchor)) {
                place.position = anchor;
            }
        }
    }
}

void CMatch3::CollectObjects(std::set<int>& out) {
    out.clear();
    for (const TCellCounterGui& place : m_desc.find_counters_interface_pos) {
        if (place.index != -1) {
            out.insert(place.index);
        }
    }
}

namespace {

// The sprite drawn in the colour, its own colour kept: the gauges' sprites are the objects'.
void RenderTinted(hgeSprite* sprite, float x, float y, uint32_t colour) {
    const uint32_t own = sprite->GetColor();
    sprite->SetColor(colour);
    sprite->Render(x, y);
    sprite->SetColor(own);
}

}  // namespace

// Each gauge fills from the bottom by the share of its counter done.
void CMatch3::RenderGauges(uint32_t colour) const {
    for (size_t i = 0; i < m_gauges.size(); ++i) {
        const Gauge& gauge = m_gauges[i];
        const auto counter = m_counters.find(gauge.counter);
        if (counter == m_counters.end() || gauge.fill == nullptr) {
            continue;
        }
        const hgeVector at = m_desc.find_counters_interface_pos[i].position;
        const auto [count, required] = counter->second;
        const float share = required > 0 ? std::min(100.0f, 100.0f * static_cast<float>(count) / static_cast<float>(required))
                                         : 100.0f;
        if (gauge.back != nullptr) {
            RenderTinted(gauge.back, at.x, at.y, colour);
        }
        float x = 0.0f;
        float y = 0.0f;
        float w = 0.0f;
        float h = 0.0f;
        gauge.fill->GetTextureRect(&x, &y, &w, &h);
        const float cut = h * (100.0f - share) / 100.0f;
        gauge.fill->SetTextureRect(x, y + cut, w, h - cut);
        RenderTinted(gauge.fill, at.x, at.y + cut, colour);
        gauge.fill->SetTextureRect(x, y, w, h);
    }
}
