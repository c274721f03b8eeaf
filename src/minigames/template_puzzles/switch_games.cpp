/*
 * Runs four click puzzles on one pattern: Update runs the base update, turns the mouse into piece
 * states, and m_fieldSolved carries the verdict to IsSolved. A cell's mutex is a role number that
 * each game reads its own way: gate board, key or display place, half of the switches, or stage.
 * The gate and the locker work on their own lists, which LoadDescription has to fill before they
 * can be played. The locker reaches its verdict while drawing, the other three while updating.
 */
#include "minigames/template_puzzles/switch_games.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <ranges>

#include "core/engine/sprite.h"
#include "gui/gui_manager.h"
#include "gui/mouse_input.h"
#include "gui/palette.h"
#include "services/cursor_manager.h"
#include "services/media/sprite_drawing.h"

namespace {

constexpr int kBoard = 0;
constexpr int kJudgedTrio = 3;
constexpr int kFirstHalfSwitches = 0;
constexpr int kSecondHalfSwitches = 1;
constexpr int kResetCell = 2;
// The locker's one pattern, switch 0 first: eight switches off.
constexpr bool kLockerPattern[] = {true, true, true, false, true, false, false, true, false, true, true, true,
                                   true, false, false, true, true, true, true, true, true, false, false, true};

hgeVector HotSpot(hgeSprite* picture) {
    hgeVector hot;
    if (picture != nullptr) {
        picture->GetHotSpot(&hot.x, &hot.y);
    }
    return hot;
}

}  // namespace

// --- CBarnGate --------------------------------------------------------------------------

bool CBarnGate::LoadDescription(const char* path) {
    if (!CTemplatePuzzleGame::LoadDescription(path)) {
        return false;
    }
    if (m_boards.empty()) {
        // Boards are listed in cell order, and PatternRight matches them to the "points" entries
        // by index, so that order decides which entry belongs to which board.
        for (TSpriteStates& cell : Cells()) {
            if (cell.mutex == kBoard) {
                m_boards.push_back({&cell, kUp});
            }
        }
    }
    return true;
}

bool CBarnGate::Activate(TLocationState* record, bool flag) {
    const bool restored = CTemplatePuzzleGame::Activate(record, flag);
    // A save brings back positions only, so states are worked out from them once the base has
    // restored the cells. A board saved halfway counts as down.
    for (Board& board : m_boards) {
        board.state = board.cell->position != board.cell->home_position ? kDown : kUp;
    }
    return restored;
}

int CBarnGate::CountIn(int state) const {
    return static_cast<int>(std::ranges::count(m_boards, state, &Board::state));
}

// Boards go down one at a time, and only while at least three are up: of five boards, three down
// leave two up and further picks are refused.
void CBarnGate::Lower() {
    if (CountIn(kRising) > 0 || CountIn(kLowering) > 0 || CountIn(kUp) <= 2) {
        return;
    }
    const TSpriteStates* picked = PickCell(m_mouse, nullptr);
    auto board = std::ranges::find(m_boards, picked, &Board::cell);
    if (picked != nullptr && board != m_boards.end()) {
        board->state = kLowering;
        m_lastLowered = *board;
    }
}

void CBarnGate::Judge() {
    if (CountIn(kDown) != kJudgedTrio || CountIn(kRising) > 0 || CountIn(kLowering) > 0) {
        return;
    }
    if (PatternRight()) {
        m_fieldSolved = true;
    }
    // After a miss the last lowered board stays down as the first of the next trio and the other
    // two rise. After a right trio the states change as well, but Update then skips Raise, so the
    // boards stay put.
    for (Board& board : m_boards) {
        if (board.state == kDown && board.cell != m_lastLowered.cell) {
            board.state = kRising;
        }
    }
}

void CBarnGate::Raise() {
    for (Board& board : m_boards) {
        if (board.state != kRising) {
            continue;
        }
        TSpriteStates& cell = *board.cell;
        // The last step or less becomes a jump to the exact home position, because PatternRight
        // and Activate test for equality with it.
        if (cell.home_position.y < cell.position.y - m_step) {
            cell.position.y -= m_step;
        } else {
            board.state = kUp;
            cell.position = cell.home_position;
        }
    }
}

void CBarnGate::Update(float dt) {
    CTemplatePuzzleGame::Update(dt);
    m_mouse = MousePosition();
    if (Held()) {
        Lower();
    }
    for (Board& board : m_boards) {
        if (board.state != kLowering) {
            continue;
        }
        TSpriteStates& cell = *board.cell;
        // Steps are per Update and not scaled by dt. The test looks one step ahead: with home y at
        // 100, a drop of 50 and a step of 2, the board comes to rest at 148, not 150.
        if (cell.home_position.y + m_drop > cell.position.y + m_step) {
            cell.position.y += m_step;
        } else {
            board.state = kDown;
        }
    }
    // Judged after the boards have moved, so the verdict falls in the Update where the third
    // lands, and before Raise, which must not lift a right trio.
    Judge();
    if (!m_fieldSolved) {
        Raise();
    }
}

bool CBarnGate::PatternRight() {
    if (PointCount() != m_boards.size()) {
        return false;
    }
    for (size_t j = 0; j < m_boards.size(); ++j) {
        const TSpriteStates& cell = *m_boards[j].cell;
        // The two answers must agree: for an entry of 1 and a lowered board both are false, so the
        // board passes.
        if ((cell.position == cell.home_position) != (PointAt(j).x == 0.0f)) {
            return false;
        }
    }
    return true;
}

// --- CKeys ------------------------------------------------------------------------------

bool CKeys::LoadDescription(const char* path) {
    if (!CTemplatePuzzleGame::LoadDescription(path)) {
        return false;
    }
    // There is one display cell for each place of the code, so displays 101, 102 and 103 make a
    // code of three keys.
    m_codeLength = static_cast<int>(
        std::ranges::count_if(Cells(), [](const TSpriteStates& cell) { return cell.mutex > kDisplayBase; }));
    return true;
}

void CKeys::JudgeCode() {
    const auto length = static_cast<size_t>(m_codeLength);
    // With fewer "points" entries than displays no code is right; the check also keeps the loop
    // inside both lists.
    bool right = PointCount() >= length && m_entered.size() >= length;
    for (size_t j = 0; right && j < length; ++j) {
        right = m_entered[j] == static_cast<int>(std::trunc(PointAt(j).x));
    }
    if (right) {
        m_fieldSolved = true;
        return;
    }
    // Only a wrong code gets this far and starts again at place 1. A right one leaves m_entry past
    // the end, so Update keeps judging and takes no more keys.
    for (TSpriteStates& cell : Cells()) {
        if (cell.mutex > kDisplayBase) {
            cell.current_state = 0;
        }
    }
    m_entry = 1;
    m_entered.clear();
}

void CKeys::Enter(const TSpriteStates& key) {
    m_entered.push_back(key.mutex);
    for (TSpriteStates& cell : Cells()) {
        // Place n belongs to the display with mutex 100 + n, which moves on by one state whichever
        // key was pressed.
        if (cell.mutex == kDisplayBase + m_entry) {
            const int states = std::max(1, static_cast<int>(cell.States.size()));
            cell.current_state = (cell.current_state + 1) % states;
        }
    }
    ++m_entry;
}

void CKeys::Update(float dt) {
    CTemplatePuzzleGame::Update(dt);
    if (m_entry > m_codeLength) {
        JudgeCode();
        return;
    }
    if (!Pressed()) {
        return;
    }
    const TSpriteStates* key = PickCell(MousePosition(), nullptr);
    if (key != nullptr && key->mutex < kDisplayBase) {
        Enter(*key);
    }
}

// --- CLocker ----------------------------------------------------------------------------

bool CLocker::LoadDescription(const char* path) {
    if (!CTemplatePuzzleGame::LoadDescription(path)) {
        return false;
    }
    if (m_switches.empty()) {
        for (size_t j = 0; j < PointCount(); ++j) {
            m_switches.push_back({PointAt(j), nullptr, nullptr, true});
        }
    }
    // Of 24 switches, 0 to 11 take their picture and mask from one cell and 12 to 23 from the
    // other; an odd one out falls in the second half.
    const size_t half = m_switches.size() / 2;
    for (const TSpriteStates& cell : Cells()) {
        if (cell.mutex == kFirstHalfSwitches || cell.mutex == kSecondHalfSwitches) {
            const size_t from = cell.mutex == kFirstHalfSwitches ? 0 : half;
            const size_t to = cell.mutex == kFirstHalfSwitches ? half : m_switches.size();
            for (size_t j = from; j < to; ++j) {
                m_switches[j].picture = FirstPicture(cell);
                m_switches[j].hit = cell.mask_sprite;
            }
        } else if (cell.mutex == kResetCell) {
            m_resetButton.position = cell.position;
            m_resetButton.picture = FirstPicture(cell);
        }
    }
    return true;
}

bool CLocker::Hit(const Switch& item, hgeSprite* picture, const hgeVector& point) const {
    // A position marks where the picture's hot spot goes, while OpaqueAt wants its corner.
    return OpaqueAt(picture, FieldOrigin() + item.position - HotSpot(picture), point);
}

void CLocker::Toggle(Switch* item) {
    // With kMostOff switches off, one must be switched back on before another can go off. The
    // pattern itself has eight off, so it lies just within the limit.
    const auto off = std::ranges::count(m_switches, false, &Switch::on);
    if (!item->on) {
        item->on = true;
    } else if (off < kMostOff) {
        item->on = false;
    }
}

void CLocker::Update(float dt) {
    CTemplatePuzzleGame::Update(dt);
    if (!Released()) {
        return;
    }
    const hgeVector mouse = MousePosition();
    auto hit = std::ranges::find_if(m_switches, [&](const Switch& item) { return Hit(item, item.hit, mouse); });
    if (hit != m_switches.end()) {
        Toggle(&*hit);
    }
    // Tested after the switches, so where the button overlaps one, the reset also undoes that
    // toggle.
    if (Hit(m_resetButton, m_resetButton.picture, mouse)) {
        for (Switch& item : m_switches) {
            item.on = true;
        }
    }
}

void CLocker::RenderBackground() {
    RenderBack();
    for (const Switch& item : m_switches) {
        if (item.on && item.picture != nullptr) {
            DrawSpriteAt(item.picture, FieldOrigin() + item.position, 0.0f, 1.0f, 1.0f);
        }
    }
    if (m_resetButton.picture != nullptr) {
        DrawSpriteAt(m_resetButton.picture, FieldOrigin() + m_resetButton.position, 0.0f, 1.0f, 1.0f);
    }
    // Worked out at each drawing, so the flag falls again when a right pattern is disturbed.
    m_fieldSolved = PatternRight();
}

bool CLocker::PatternRight() const {
    if (m_switches.size() < std::size(kLockerPattern)) {
        return false;
    }
    return std::ranges::equal(m_switches | std::views::take(std::size(kLockerPattern)), kLockerPattern, {},
                              &Switch::on);
}

// --- CFlower ----------------------------------------------------------------------------

void CFlower::Pick(TSpriteStates* element) {
    element->current_state = kPicked;
    // m_pickCount is both the number of picks that stand and the sequence expected next, counted
    // from 0.
    if (element->sequence != m_pickCount) {
        for (TSpriteStates& cell : Cells()) {
            if (cell.mutex == m_stage && &cell != element) {
                cell.current_state = kNormal;
            }
        }
        // The element that broke the order stays picked and counts as the first: after 0 and 1,
        // picking 0 again makes 1 the next one expected.
        m_pickCount = 1;
        return;
    }
    if (++m_pickCount < kPicksPerStage || m_stage >= kStages) {
        return;
    }
    for (TSpriteStates& cell : Cells()) {
        if (cell.mutex == m_stage) {
            cell.current_state = kDone;
        }
    }
    ++m_stage;
    m_pickCount = 0;
    if (m_stage == kStages) {
        m_fieldSolved = true;
    }
}

void CFlower::PlayWithPalette(const hgeVector& paletteAt) {
    const hgeVector point = MousePosition() - paletteAt;
    g_cursorManager.SetCursorKind(0);
    for (TSpriteStates& cell : Cells()) {
        const bool element = cell.mutex == 0 || cell.mutex == 1;
        // The state is an index into state_sprites and kDone is 4, so an element of either stage
        // with fewer than five pictures stops all picking.
        if (element && cell.state_sprites.size() < static_cast<size_t>(kPictures)) {
            return;
        }
        // Hover lasts one Update: elements not yet picked go back to normal here, and the one
        // under the mouse is marked again below.
        if (cell.mutex == m_stage && cell.current_state != kPicked) {
            cell.current_state = kNormal;
        }
    }
    for (TSpriteStates& cell : Cells()) {
        if (cell.mutex != m_stage || PickCell(point, &cell) == nullptr) {
            continue;
        }
        if (cell.current_state != kPicked) {
            cell.current_state = kHovered;
        }
        if (Pressed()) {
            Pick(&cell);
        }
        // Pick may have moved m_stage on, and continuing the loop would offer the same click to
        // the next stage's elements.
        return;
    }
}

void CFlower::BrowseWithoutPalette() {
    TSpriteStates* cell = PickCell(MousePosition(), nullptr);
    if (cell == nullptr || cell->mutex >= kStages) {
        return;
    }
    SetCellCursor(cell);
    if (Pressed()) {
        static_cast<void>(ShowCellDialog(cell));
    }
}

void CFlower::Update(float dt) {
    CTemplatePuzzleGame::Update(dt);
    // The cast gives null for a panel of another type too, and the flag then keeps palette->pos
    // from being read.
    auto* palette = dynamic_cast<CXPalette*>(g_guiManager.FindGui(kHiddenObjectLayer, "main_palette"));
    m_paletteFlag = palette != nullptr && palette->brush != nullptr;
    if (m_paletteFlag) {
        PlayWithPalette(palette->pos);
    } else {
        BrowseWithoutPalette();
    }
}

void CFlower::RenderBackground() {
    RenderBack();
    for (TSpriteStates& cell : Cells()) {
        const bool shown = cell.current_state >= 0 && static_cast<size_t>(cell.current_state) < cell.state_sprites.size();
        if (shown) {
            DrawSpriteAt(cell.state_sprites[static_cast<size_t>(cell.current_state)], cell.position, 0.0f, 1.0f, 1.0f);
        }
    }
}
