/*
 * Runs a wiring puzzle in which sources switch links on and displays light by counting their lit
 * links. Init works out once which links count for which display; after that Update turns mouse
 * input into link states and derives the display states from them. IsSolved reads those display
 * states, so it depends on Update having run. With no power switch, PowerOn and PowerOff are both
 * false, so wiring stays open and the displays still show.
 */
#include "minigames/press_games/change_display_game.h"

#include <algorithm>

#include "core/globals.h"
#include "core/mouse.h"
#include "engine/hge.h"

namespace {

constexpr float kSolveDelaySeconds = 1.0f;

// A link has two ends, and either may match. A source with third_mutex 7 reaches links with the
// pair 7, 9 or 2, 7, but not 2, 9.
bool Reaches(const TSpriteStates& source, const TSpriteStates& link) {
    return link.second_mutex == source.third_mutex || link.third_mutex == source.third_mutex;
}

bool Lit(const TSpriteStates* cell) {
    return cell->current_state != 0;
}

}  // namespace

bool CChangeDisplayGame::Init() {
    CPressButtonsGame::Init();
    static_cast<void>(CollectCellsByMutex(kSource, &m_sources));
    static_cast<void>(CollectCellsByMutex(kLink, &m_links));
    std::vector<TSpriteStates*> displays;
    static_cast<void>(CollectCellsByMutex(kDisplay, &displays));
    m_displayMap.clear();
    for (TSpriteStates* display : displays) {
        // The lookup creates the entry even if no link is found, so such a display still counts in
        // IsSolved. The set keeps a link reached by two sources from being counted twice.
        std::set<TSpriteStates*>& links = m_displayMap[display];
        for (const TSpriteStates* source : m_sources) {
            if (source->second_mutex != display->second_mutex) {
                continue;
            }
            for (TSpriteStates* link : m_links) {
                if (Reaches(*source, *link)) {
                    links.insert(link);
                }
            }
        }
    }
    static_cast<void>(FindCellByMutex(kPowerSwitch, &m_powerSwitch));
    return true;
}

void CChangeDisplayGame::Update(float dt) {
    CPressButtonsGame::Update(dt);
    const bool down = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    // Only the frame in which the button goes down is a click; holding it does not repeat the
    // action.
    const bool click = down && !m_leftWasDown;
    const hgeVector mouse = MousePosition();
    // The switch goes first, so a click that turns the power on already blocks wiring in the same
    // frame.
    UpdatePowerSwitch(click, mouse);
    // The wiring is frozen while the power is on.
    if (!PowerOn()) {
        UpdateWiring(click, mouse);
    }
    m_leftWasDown = down;
    UpdateDisplays();
}

void CChangeDisplayGame::UpdatePowerSwitch(bool click, const hgeVector& mouse) {
    if (m_powerSwitch == nullptr) {
        return;
    }
    m_powerSwitch->highlight = Hit(m_powerSwitch, mouse);
    if (m_powerSwitch->highlight && click) {
        m_powerSwitch->current_state = m_powerSwitch->current_state == 0 ? 1 : 0;
    }
}

void CChangeDisplayGame::UpdateWiring(bool click, const hgeVector& mouse) {
    for (TSpriteStates* link : m_links) {
        link->half_fade = false;
    }
    const TSpriteStates* kept = nullptr;
    // The preview lasts one frame unless clicked, and is withdrawn before the new search so the
    // same link can be found again. With links A and B both dark, hovering previews A; a click
    // keeps A and previews B at once.
    if (m_previewedLink != nullptr) {
        if (click) {
            kept = m_previewedLink;
            PlayCellSound(m_previewedLink->user_sound1);
        } else {
            m_previewedLink->current_state = 0;
        }
        m_previewedLink = nullptr;
    }
    PreviewLink(mouse);
    if (click) {
        // Passing the link just kept stops the click that fixed it from also putting it out.
        SwitchOffLink(mouse, kept);
    }
    UpdateHover(mouse);
}

void CChangeDisplayGame::PreviewLink(const hgeVector& mouse) {
    for (TSpriteStates* source : m_sources) {
        if (!Hit(source, mouse)) {
            continue;
        }
        const auto free = std::find_if(m_links.begin(), m_links.end(), [&](const TSpriteStates* link) {
            return !Lit(link) && link != m_previewedLink && Reaches(*source, *link);
        });
        if (free != m_links.end()) {
            m_previewedLink = *free;
            m_previewedLink->current_state = 1;
            m_previewedLink->alpha = 0.0f;
            m_previewedLink->half_fade = true;
            return;
        }
    }
}

void CChangeDisplayGame::SwitchOffLink(const hgeVector& mouse, const TSpriteStates* kept) {
    // Searching from the back makes the last of several overlapping links win, and one click puts
    // out at most one.
    for (auto link = m_links.rbegin(); link != m_links.rend(); ++link) {
        if (Lit(*link) && *link != kept && Hit(*link, mouse)) {
            (*link)->current_state = 0;
            PlayCellSound((*link)->user_sound1);
            return;
        }
    }
}

void CChangeDisplayGame::UpdateHover(const hgeVector& mouse) {
    if (m_hoveredLink != nullptr && !Lit(m_hoveredLink)) {
        m_hoveredLink->highlight = false;
    }
    // The current link keeps the hover while the mouse is on it, so an overlapping link cannot
    // take it over.
    if (m_hoveredLink != nullptr && Hit(m_hoveredLink, mouse)) {
        return;
    }
    TSpriteStates* hovered = nullptr;
    for (auto link = m_links.rbegin(); link != m_links.rend() && hovered == nullptr; ++link) {
        if (Lit(*link) && *link != m_hoveredLink && *link != m_previewedLink && Hit(*link, mouse)) {
            hovered = *link;
        }
    }
    if (m_hoveredLink != nullptr) {
        m_hoveredLink->highlight = false;
    }
    m_hoveredLink = hovered;
    if (m_hoveredLink != nullptr) {
        m_hoveredLink->highlight = true;
    }
}

void CChangeDisplayGame::UpdateDisplays() {
    for (auto& [display, links] : m_displayMap) {
        const auto lit = std::count_if(links.begin(), links.end(), Lit);
        // The count must match exactly: with third_mutex 2, two lit links light the display and
        // three leave it dark.
        display->current_state = !PowerOff() && lit == display->third_mutex ? 1 : 0;
    }
}

bool CChangeDisplayGame::IsSolved() {
    // An empty map is refused because all_of would return true for it.
    if (m_displayMap.empty() || PowerOff()) {
        return false;
    }
    const bool allLit = std::all_of(m_displayMap.begin(), m_displayMap.end(),
                                    [](const auto& entry) { return Lit(entry.first); });
    if (allLit && !m_armed) {
        m_armed = true;
        m_solveDelay = kSolveDelaySeconds;
    }
    // Time is taken off on every call, so this expects one call per frame. At 0.25 seconds a
    // frame, the arming call leaves 0.75, the fourth leaves 0, which is not yet below zero, and
    // the fifth solves.
    m_solveDelay -= g_hge->Timer_GetDelta();
    m_fieldSolved = allLit && m_solveDelay < 0.0f;
    return m_fieldSolved;
}
