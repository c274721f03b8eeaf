/*
 * Collects pressed keys as cell indices in m_input and judges them against m_target only when the
 * enter key is pressed. A press changes just that list; Update sets the display from it each
 * frame, so the places never need clearing on their own. Init must fill m_display first, and
 * ShowEntry skips places that are null.
 */
#include "minigames/click_games/terminal_game.h"

#include <algorithm>

#include "core/globals.h"
#include "engine/hge.h"

bool CTerminalGame::Init() {
    CPressButtonsGame::Init();
    m_display.fill(nullptr);
    for (size_t place = 0; place < m_display.size(); ++place) {
        const int role = kFirstDisplay + static_cast<int>(place);
        if (!FindCellByMutex(role, &m_display[place])) {
            if (g_hge != nullptr) {
                g_hge->System_Log("Terminal game: \"%s\" has no display place %d; the game is not started",
                                  m_owner != nullptr ? m_owner->path.c_str() : "", role);
            }
            return false;
        }
    }
    return true;
}

void CTerminalGame::OnCellAction(int index) {
    if (TakeDemoPress(index) || index < 0 || static_cast<size_t>(index) >= Cells().size()) {
        return;
    }
    switch (Cells()[static_cast<size_t>(index)].mutex) {
        case kClearKey: m_input.clear(); break;
        case kEnterKey: Enter(); break;
        default:
            // A full entry makes room for a new one that starts with this key.
            if (m_input.size() >= m_target.size()) {
                m_input.clear();
            }
            m_input.push_back(index);
            break;
    }
}

void CTerminalGame::Enter() {
    // A wrong or incomplete entry is emptied before the base test runs, while a right one stays on
    // the display. The base answer is dropped because IsSolved here reports m_fieldSolved.
    if (m_input.size() != m_target.size() || !std::ranges::equal(m_input, m_target)) {
        m_input.clear();
    }
    static_cast<void>(CPressButtonsGame::IsSolved());
}

void CTerminalGame::Update(float dt) {
    CPressButtonsGame::Update(dt);
    ShowEntry();
}

// Place i shows the i-th entered key's value + 1, or state 0 while it is empty.
void CTerminalGame::ShowEntry() {
    for (size_t place = 0; place < m_display.size(); ++place) {
        if (m_display[place] == nullptr) {
            continue;
        }
        const bool typed = place < m_input.size() && m_input[place] >= 0 &&
                           static_cast<size_t>(m_input[place]) < Cells().size();
        // The + 1 keeps key 0 apart from an empty place: keys 7 and 0 give states 8, 1, 0, 0.
        m_display[place]->current_state = typed ? Cells()[static_cast<size_t>(m_input[place])].mutex + 1 : 0;
    }
}
