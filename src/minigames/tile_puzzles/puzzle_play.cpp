// The puzzle's frame: the piece under the pointer, the selection, swaps and their score.
#include <cstdio>

#include "core/globals.h"
#include "core/mouse.h"
#include "core/profile_settings.h"
#include "data/records/game_desc.h"
#include "engine/hge.h"
#include "gui/globals.h"
#include "gui/list_box.h"
#include "gui/text.h"
#include "minigames/tile_puzzles/puzzle_game.h"
#include "scenes/score_keeper.h"
#include "services/media/sound_manager.h"

// Advances one frame. The solved state is worked out afresh from the cells each time, then the
// piece under the pointer is found, and a click on it goes through ClickPiece to SwapCells and the
// score. A swap that completes the picture is therefore seen here on the next frame.
void CPuzzleGame::Update(float dt) {
    CFieldMiniGame::Update(dt);
    const bool down = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    ShowPuzzleHud();
    m_fieldSolved = AllPiecesHome();
    if (m_fieldSolved) {
        ReleaseMovingPieces();
        m_movingPieces.clear();
        CheckEndAchievements();
        // An open modal dialog holds the solved flag back. As the flag is recomputed each frame,
        // it comes true on the first frame without a dialog.
        m_fieldSolved = g_modalDialogs.empty();
    }
    m_hoverId = -1;
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    const GridCell cell = CellAtPoint(mouse.x, mouse.y, m_puzzleDesc.field_data);
    const auto found = m_cells.find({cell.column, cell.row});
    if (found != m_cells.end()) {
        const FieldGeometry geometry = FieldGeometry::Of(m_puzzleDesc.field_data);
        const int pieceId = found->second.pieceId;
        if (CellsDiffer(geometry.IndexOf(cell.column, cell.row), pieceId)) {
            m_hoverId = pieceId;
            // A release is the click.
            if (m_fieldButtonWasDown && !down) {
                ClickPiece(pieceId);
            }
        }
    }
    ShowPuzzleHud();
    m_clickTimer -= dt;
    if (m_clickTimer <= 0.0f) {
        m_clickMultiplier = 1;
    }
    // Stored after the click test, which needs the previous frame's state to tell a release from a
    // button that was up all along.
    m_fieldButtonWasDown = down;
    if (m_remainingCounter != nullptr && m_listBox != nullptr) {
        if (auto* text = dynamic_cast<CText*>(m_remainingCounter)) {
            wchar_t remaining[16];
            std::swprintf(remaining, 16, L"%d", m_puzzleDesc.field_data.segments - CountPiecesInPlace());
            text->SetText(remaining);
        }
    }
}

void CPuzzleGame::ShowPuzzleHud() {
    if (m_listBox != nullptr) {
        m_listBox->SetVisible(false);
    }
    if (m_placeDescControl != nullptr) {
        m_placeDescControl->SetVisible(true);
    }
}

// With nothing selected, the click selects the piece; on the selected piece, it clears the
// selection. CTag answers true to HasOtherSelection, so there every click goes straight to
// SwapCells, even with m_selectedId at -1.
void CPuzzleGame::ClickPiece(int pieceId) {
    if (!HasOtherSelection(pieceId)) {
        m_selectedId = m_selectedId == pieceId ? -1 : pieceId;
        return;
    }
    if (!m_puzzleDesc.user_sound1.empty()) {
        g_soundManager.PlaySoundByName(m_puzzleDesc.user_sound1, false, SoundVolume(), 0);
    }
    const int homeCount = SwapCells(m_selectedId, pieceId, m_puzzleDesc.field_data);
    if (homeCount > 0) {
        ScoreSwap(homeCount);
        if (IsCompleted()) {
            PayTimeBonus();
            CheckEndAchievements();
        }
    }
    m_selectedId = -1;
}

// With multiplier 1, click score 100 and double bonus 50, a homeCount of 1 pays 100 and leaves the
// multiplier at 2. A homeCount of 2 raises it first, pays 2 * 100 + 50 = 250 and leaves it at 3.
void CPuzzleGame::ScoreSwap(int homeCount) {
    if (homeCount > 1) {
        ++m_clickMultiplier;
    }
    if (ScoresSwaps()) {
        const int bonus = homeCount > 1 ? m_doubleSwapBonus : 0;
        g_scoreKeeper.AddPoints(m_clickMultiplier * m_clickScore + bonus, false);
    }
    ++m_clickMultiplier;
    m_clickTimer = m_timePerClick;
}

void CPuzzleGame::PayTimeBonus() {
    const int seconds = GetPlayTime();
    int points = m_noBonus;
    // Both limits are exclusive: with 60 and 120 seconds, 59 earns m_bestBonus, 60 earns
    // m_secondBestBonus and 120 earns m_noBonus.
    if (seconds < m_bestTime) {
        points = m_bestBonus;
    } else if (seconds < m_secondBestTime) {
        points = m_secondBestBonus;
    }
    g_scoreKeeper.AddPoints(points, false);
}
