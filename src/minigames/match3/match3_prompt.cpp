// The prompt: after a while without a move the board shows one that would make a line (in
// classic mode, only at the easiest difficulty) or a group that would go (group and spend
// modes); with none to show it asks for the restart offer.
#include <algorithm>

#include "core/globals.h"
#include "engine/hge.h"
#include "minigames/match3/match3.h"
#include "minigames/match3/match3_tile.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"

namespace {

constexpr int kNone = -1;
// The prompt's cells blink between these alphas at this speed per second.
constexpr float kBlinkAlphaLow = 0.0f;
constexpr float kBlinkAlphaHigh = 255.0f;
constexpr float kBlinkSpeed = 300.0f;

}  // namespace

void CMatch3::UpdatePrompt(float dt) {
    m_promptTimer -= dt;
    if (m_promptShowing && (m_moveState != kIdleState || m_promptLife - dt <= 0.0f)) {
        EndPrompt();
        return;
    }
    if (m_promptShowing) {
        m_promptLife -= dt;
        m_restartOffer = false;
        return;
    }
    if (m_promptTimer <= 0.0f && m_moveState == kIdleState) {
        m_promptLife = m_desc.prompt_life_time;
        ComputePrompt();
        m_promptShowing = true;
        RestartPromptBlink(m_promptWink.sprite);
    }
}

void CMatch3::RestartPromptBlink(hgeSprite* sprite) {
    m_promptWink = CWinkingEffect(sprite, kBlinkAlphaLow, kBlinkAlphaHigh, kBlinkSpeed);
}

void CMatch3::EndPrompt() {
    m_promptTimer = g_hge != nullptr ? g_hge->Random_Float(m_desc.prompt_time_min_limit, m_desc.prompt_time_max_limit)
                                     : m_desc.prompt_time_min_limit;
    m_suggested = {kNone, kNone, kNone, kNone};
    m_promptShowing = false;
    m_promptList.clear();
}

bool CMatch3::IsPassable(int x, int y) const {
    const int kind = EffectiveKind(CellIndex(x, y));
    return kind != kBlock && kind != kWall && kind != kFallenStart && kind != kArtefactStart && kind != 10;
}

void CMatch3::ComputePrompt() {
    const CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr) {
        return;
    }
    m_suggested = {kNone, kNone, kNone, kNone};
    m_restartOffer = false;
    const int minimum = profile->settings.gameMode + 3;
    if (m_mode == kGroup || m_mode == kSpend) {
        PromptGroup(minimum);
    } else if (m_mode == kClassic && profile->settings.gameMode == 0) {
        PromptSwap();
    }
}

// A random group as long as a line, or the restart offer when there is none.
void CMatch3::PromptGroup(int minimum) {
    m_promptList.clear();
    std::vector<int> candidates;
    for (const auto& [cell, tile] : m_tiles) {
        const int kind = EffectiveKind(cell);
        if (kind == kPlain || kind == kTrap || kind == kHardBlock) {
            candidates.push_back(cell);
        }
    }
    while (!candidates.empty()) {
        const auto pick = candidates.begin() + RandomIndex(static_cast<int>(candidates.size()));
        std::vector<int> group = ConnectedGroup(*pick, true);
        std::erase_if(group, [this](int cell) { return !IsPassable(cell % m_desc.width, cell / m_desc.width); });
        candidates.erase(pick);
        if (static_cast<int>(group.size()) >= minimum) {
            for (int cell : group) {
                m_promptList.push_back({cell % m_desc.width, kNone, cell / m_desc.width, kNone});
            }
            return;
        }
    }
    m_restartOffer = true;
}

// A tile of the colour next to (a, b) in the direction may move there.
void CMatch3::TryPrompt(int a, int b, int dx, int dy, int colour, std::vector<Move>& found) const {
    const int from = CellIndex(a + dx, b + dy);
    const int to = CellIndex(a, b);
    const CMatch3WorldObject* tile = TileAt(from);
    if (tile == nullptr || TileAt(to) == nullptr || tile->m_colour != colour || IsPinnedTile(tile)) {
        return;
    }
    const auto open = [this](int cell) { return EffectiveKind(cell) == kPlain || EffectiveKind(cell) == kTrap; };
    if (open(from) && open(to)) {
        found.push_back({a, a + dx, b, b + dy});
    }
}

// One scan along rows (or columns): gaps of one in x x and ends of runs that a single
// move could fill.
void CMatch3::ScanForMoves(bool columns, std::vector<Move>& found) const {
    const int lines = columns ? m_desc.width : m_desc.height;
    const int length = columns ? m_desc.height : m_desc.width;
    // (along, across) to (x, y), and a step along or across the line.
    const auto at = [columns](int along, int across) { return columns ? std::pair{across, along} : std::pair{along, across}; };
    const auto colourAt = [&](int along, int across) {
        const auto [x, y] = at(along, across);
        return ColourAt(x, y);
    };
    const auto tryAt = [&](int along, int across, int stepAlong, int stepAcross, int colour) {
        const auto [x, y] = at(along, across);
        const auto [dx, dy] = at(stepAlong, stepAcross);
        TryPrompt(x, y, dx, dy, colour, found);
    };
    for (int line = 0; line < lines; ++line) {
        int run = 0;
        int previous = kNone;
        for (int i = 0; i <= length; ++i) {
            const int c = colourAt(i, line);
            const auto [x, y] = at(i, line);
            if (c == previous && c != kNone && IsPassable(x, y)) {
                ++run;
                continue;
            }
            if (run == 0 && c != kNone && colourAt(i + 2, line) == c) {
                tryAt(i + 1, line, 0, -1, c);
                tryAt(i + 1, line, 0, 1, c);
            } else if (run > 0) {
                const int before = i - run - 2;
                tryAt(before, line, -1, 0, previous);
                tryAt(before, line, 0, -1, previous);
                tryAt(before, line, 0, 1, previous);
                tryAt(i, line, 1, 0, previous);
                tryAt(i, line, 0, -1, previous);
                tryAt(i, line, 0, 1, previous);
            }
            run = 0;
            previous = c;
        }
    }
}

void CMatch3::PromptSwap() {
    std::vector<Move> found;
    ScanForMoves(false, found);
    ScanForMoves(true, found);
    if (found.empty()) {
        m_restartOffer = true;
        return;
    }
    m_suggested = found[RandomIndex(static_cast<int>(found.size()))];
}
