/*
 * Runs two click-driven games on the base of the press game without its demonstration. The choice
 * game keeps its whole state in the cells: a click writes current_state across one group, and the
 * solved test reads it back against m_target. The notebook keeps only a page index. Its Init has
 * to run first, because it gathers the pointers to the pages and the two buttons that the click,
 * visibility and drawing methods use. Those pointers lead into the cell list, so the list must not
 * be rebuilt without another Init.
 */
#include "minigames/press_games/tatoo_game.h"

#include <algorithm>

#include "core/globals.h"
#include "data/records/game_desc.h"
#include "engine/hge.h"

namespace {

constexpr int kTatooIdle = 0;
constexpr int kTatooLocked = 3;
constexpr float kTatooOpaque = 255.0f;

void SetLocked(TSpriteStates* button, bool locked) {
    if (button != nullptr) {
        button->display_mode = locked ? kTatooLocked : kTatooIdle;
    }
}

}  // namespace

void CTatooGame::OnCellAction(int index) {
    if (index < 0 || index >= static_cast<int>(Cells().size())) {
        return;
    }
    const TSpriteStates& chosen = Cells()[static_cast<size_t>(index)];
    // A click on the current choice ends here, so a group can change its choice but never loses it
    // through a click.
    if (chosen.mutex != kVariant || chosen.current_state == kChosen) {
        return;
    }
    const int group = chosen.second_mutex;
    const int variant = chosen.third_mutex;
    for (size_t j = 0; j < Cells().size(); ++j) {
        TSpriteStates& cell = Cells()[j];
        if (cell.second_mutex != group) {
            continue;
        }
        if (cell.mutex == kVariant) {
            // Variants are matched by index and previews by id. Clicking a variant with id 7 in
            // group 2 sets that cell to 1, the other variants of group 2 to 0, and of its previews
            // only those with id 7 to 1.
            cell.current_state = static_cast<int>(j) == index ? kChosen : 0;
        } else if (cell.mutex == kPreview) {
            cell.current_state = cell.third_mutex == variant ? kChosen : 0;
        }
    }
}

bool CTatooGame::IsSolved() {
    // Looks for a listed variant that is not chosen; the order of m_target plays no part. With ids
    // 5 and 8 listed, both must be chosen, so they have to belong to different groups. An id that
    // no variant carries is ignored, and an empty list leaves nothing missing.
    const bool missing = std::any_of(Cells().begin(), Cells().end(), [this](const TSpriteStates& cell) {
        return cell.mutex == kVariant && cell.current_state != kChosen &&
               std::find(m_target.begin(), m_target.end(), cell.third_mutex) != m_target.end();
    });
    if (missing) {
        return false;
    }
    m_fieldSolved = true;
    return true;
}

bool CNotePadGame::Init() {
    CPressButtonsGame::Init();
    // Loading the description paused the sequence game; the notebook takes clicks at once.
    m_state = kPlayerTurn;
    m_page = 0;
    static_cast<void>(CollectCellsByMutex(kPage, &m_pages));
    // Cleared first so that a second Init keeps no pointer from the first when the description
    // lacks a button. If several cells share a button's number, the last one in the list is used.
    m_previousButton = m_nextButton = nullptr;
    for (TSpriteStates& cell : Cells()) {
        if (cell.mutex == kPreviousButton) {
            m_previousButton = &cell;
        } else if (cell.mutex == kNextButton) {
            m_nextButton = &cell;
        }
    }
    if (m_pages.empty() && g_hge != nullptr) {
        g_hge->System_Log("Notepad: \"%s\" has no pages; its buttons stay locked",
                          m_owner != nullptr ? m_owner->path.c_str() : "");
    }
    UpdateButtons();
    return true;
}

// The reset of the small window starts the sequence game's demonstration, which the
// notebook never runs: left there, the book would take no click again. It stays on the
// player's turn and opens at its first page, its buttons locked as there.
void CNotePadGame::Restart() {
    m_state = kPlayerTurn;
    m_page = 0;
    UpdateButtons();
}

// With three pages last is 2: page 0 locks the previous button and page 2 the next one. Without
// pages last is -1 and page 0 meets both conditions, so both are locked.
void CNotePadGame::UpdateButtons() {
    const int last = static_cast<int>(m_pages.size()) - 1;
    SetLocked(m_previousButton, m_page <= 0);
    SetLocked(m_nextButton, m_page >= last);
}

void CNotePadGame::OnCellAction(int index) {
    if (index < 0 || index >= static_cast<int>(Cells().size())) {
        return;
    }
    const TSpriteStates* cell = &Cells()[static_cast<size_t>(index)];
    const int last = static_cast<int>(m_pages.size()) - 1;
    if (cell == m_previousButton) {
        m_page = std::max(m_page - 1, 0);
    } else if (cell == m_nextButton) {
        // The outer max matters for a book without pages: min(1, -1) gives -1, which is lifted
        // back to 0. At either end the clamps leave the page where it is, so a click on a locked
        // button turns nothing.
        m_page = std::max(std::min(m_page + 1, last), 0);
    }
    UpdateButtons();
}

bool CNotePadGame::IsCellVisible(int index) {
    if (index < 0 || index >= static_cast<int>(Cells().size())) {
        return false;
    }
    const TSpriteStates* cell = &Cells()[static_cast<size_t>(index)];
    if (cell->mutex != kPage) {
        return true;
    }
    return m_page >= 0 && m_page < static_cast<int>(m_pages.size()) && m_pages[static_cast<size_t>(m_page)] == cell;
}

void CNotePadGame::RenderBackground() {
    // The buttons switch looks at once: a locked button never fades in.
    for (TSpriteStates* button : {m_previousButton, m_nextButton}) {
        if (button != nullptr) {
            button->alpha = kTatooOpaque;
        }
    }
    CTemplateMiniGame::RenderBackground();
}
