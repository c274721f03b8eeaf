// The word search's frame: a line from a first click to a second, the word it spells, the
// list of words left; and its drawing.
#include <algorithm>
#include <cmath>

#include "core/engine/number_format.h"
#include "core/globals.h"
#include "core/profile_settings.h"
#include "core/text.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "gui/globals.h"
#include "gui/list_box.h"
#include "gui/text.h"
#include "hidden_object/controller/globals.h"
#include "minigames/words/find_words.h"
#include "scenes/score_keeper.h"
#include "services/media/sound_manager.h"
#include "services/media/sprite_drawing.h"

namespace {

// The line end while the pointer is over no cell.
const hgeVector kNoLineEnd(-100.0f, -100.0f);

// Replaces the top byte, the alpha, and keeps the colour: 0x80FF0000 at a window alpha of 64
// becomes 0x40FF0000.
uint32_t WithSceneAlpha(uint32_t colour) {
    return (colour & 0x00FFFFFFu) | (static_cast<uint32_t>(g_subGameWindowAlpha) << 24);
}

}  // namespace

// With a side of 50, the cell in column 2, row 1 has its centre at (125, 75) from the field's
// position.
hgeVector CFindWords::CellCentre(int cell) const {
    const FieldGeometry grid = FieldGeometry::Of(m_puzzleDesc.field_data);
    const GridCell place = grid.CellOf(cell);
    const float half = static_cast<float>(grid.side) / 2.0f;
    return m_puzzleDesc.field_data.position + hgeVector(static_cast<float>(place.column * grid.side) + half,
                                                        static_cast<float>(place.row * grid.side) + half);
}

// The line begins at the pointer itself; from the next frame FollowLine moves its start to the
// centre of the start cell.
void CFindWords::StartLine(int cell, const hgeVector& mouse) {
    m_startCell = cell;
    m_lineState = 1;
    m_selection = {cell};
    m_lineStart = mouse;
    m_lineEnd = mouse;
}

// Rebuilds the line from m_startCell on every frame, so nothing stays selected from where the
// pointer was before. The start cell must be valid, which Update checks first. Off the field the
// selection is left empty and the end at kNoLineEnd, which RenderBackground takes as no line to
// draw.
void CFindWords::FollowLine(const hgeVector& mouse) {
    m_lineStart = CellCentre(m_startCell);
    m_selection.clear();
    m_lineEnd = kNoLineEnd;
    const TMiniGameField& field = m_puzzleDesc.field_data;
    const GridCell over = CellAtPoint(mouse.x, mouse.y, field);
    if (over.column < 0) {
        return;
    }
    m_lineEnd = CellCentre(FieldGeometry::Of(field).IndexOf(over.column, over.row));
    const hgeVector direction = m_lineEnd - m_lineStart;
    // A line at any other angle keeps its end and is still drawn, but it selects no cells.
    if (IsWordDirection(std::atan2(direction.y, direction.x))) {
        m_selection = CellsAlongLine(m_letterShapes, m_lineStart, m_lineEnd);
    }
}

// Calls CBaseGame::Update directly and so bypasses CPuzzleGame::Update, whose hover, selection and
// swaps have no place in a word search. The line then goes through m_lineState: one press starts
// it, a second tests it, and the frame after that returns to idle.
void CFindWords::Update(float dt) {
    AttachPendingResources();
    CBaseGame::Update(dt);
    const bool pressed = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    // m_lineButtonWasDown starts as true, so a button already held on the first frame starts no
    // line until it is released and pressed again.
    const bool newPress = pressed && !m_lineButtonWasDown;
    if (m_listBox != nullptr) {
        m_listBox->SetVisible(true);
        // BuildSearchList lists only words not yet found, so an empty list box means there is
        // nothing left to look for.
        m_fieldSolved = m_listBox->ItemCount() == 0;
        if (m_fieldSolved) {
            CheckEndAchievements();
            m_fieldSolved = g_modalDialogs.empty();
        }
    }
    if (m_placeDescControl != nullptr) {
        m_placeDescControl->SetVisible(false);
    }
    const hgeVector mouse = MousePosition();
    if (m_lineState == 0) {
        const GridCell over = CellAtPoint(mouse.x, mouse.y, m_puzzleDesc.field_data);
        if (newPress && m_cells.count({over.column, over.row}) != 0) {
            StartLine(FieldGeometry::Of(m_puzzleDesc.field_data).IndexOf(over.column, over.row), mouse);
        }
    } else if (m_lineState == 1) {
        if (m_startCell == -1) {
            m_lineState = 0;
        } else {
            // The line is brought up to date before the press is tested, so the word is read up to
            // the cell under the pointer in this frame.
            FollowLine(mouse);
            if (newPress) {
                CheckSelectedWord();
                m_lineState = 2;
            }
        }
    } else {
        m_lineState = 0;
    }
    if (auto* counter = dynamic_cast<CText*>(m_remainingCounter); counter != nullptr && m_listBox != nullptr) {
        // Counts against the whole search list, which can be longer than the rows the list box
        // shows.
        counter->SetText(FormatTextW(L"%d", static_cast<int>(m_searchList.size() - m_foundWords.size())));
    }
    m_lineButtonWasDown = pressed;
}

// Compares the selection with the words still in the list box. A found word has left that list, so
// it cannot score twice.
void CFindWords::CheckSelectedWord() {
    if (m_listBox != nullptr) {
        std::wstring words;
        ToWide(m_wordsDesc.words, words);
        const std::wstring candidate = LettersOfCells(words, m_selection);
        for (const CListBoxBaseElement& item : m_listBox->items) {
            if (!IsWordSpelled(item.text, candidate)) {
                continue;
            }
            std::string narrow;
            ToNarrow(candidate, narrow);
            // The key is the text as read along the line, which may be the listed word backwards.
            // It must be stored before BuildSearchList runs, because IsFound looks for it there.
            m_foundWords[narrow] = std::set<int>(m_selection.begin(), m_selection.end());
            // Pays by the cell: five cells at a letter score of 10 give 50 points.
            g_scoreKeeper.AddPoints(static_cast<int>(m_selection.size()) * m_letterScore, false);
            // Clears and refills the list that this loop is walking, so neither item nor the loop
            // may be used afterwards; the break below ensures that.
            BuildSearchList();
            g_soundManager.PlaySoundByName(m_wordsDesc.user_sound1, false, SoundVolume(), 1);
            break;
        }
    }
    // Cells of a failed line go dark again, while those of a found word stay lit through
    // m_foundWords.
    m_selection.clear();
}

bool CFindWords::IsLit(int cell) const {
    if (std::find(m_selection.begin(), m_selection.end(), cell) != m_selection.end()) {
        return true;
    }
    return std::any_of(m_foundWords.begin(), m_foundWords.end(),
                       [cell](const auto& word) { return word.second.count(cell) != 0; });
}

void CFindWords::DrawLetters() {
    const FieldGeometry grid = FieldGeometry::Of(m_puzzleDesc.field_data);
    const uint32_t colour = SceneDrawColour();
    for (const auto& [key, cell] : m_cells) {
        const bool moving = std::any_of(m_movingPieces.begin(), m_movingPieces.end(),
                                        [&cell](const MovingPiece& piece) { return piece.id == cell.pieceId; });
        // Layer 0 is the lit picture of a letter and layer 1 the ordinary one; a cell without the
        // layer it needs is not drawn.
        const auto layer = cell.layers.find(IsLit(grid.IndexOf(key.first, key.second)) ? 0 : 1);
        if (moving || layer == cell.layers.end() || layer->second == nullptr) {
            continue;
        }
        const hgeVector at = m_puzzleDesc.field_data.position +
                             hgeVector(static_cast<float>(key.first * grid.side), static_cast<float>(key.second * grid.side));
        DrawSpriteAt(layer->second.get(), at, 0.0f, 1.0f, 1.0f, &colour);
    }
}

void CFindWords::DrawFoundLines(uint32_t colour) {
    const FieldGeometry grid = FieldGeometry::Of(m_puzzleDesc.field_data);
    // user_data_position shifts the lines only; DrawLetters places the letters without it.
    const hgeVector origin = m_puzzleDesc.field_data.position + m_puzzleDesc.field_data.user_data_position;
    const auto centre = [&grid, &origin](int cell) {
        const GridCell place = grid.CellOf(cell);
        const int half = grid.side / 2;
        return origin + hgeVector(static_cast<float>(place.column * grid.side + half),
                                  static_cast<float>(place.row * grid.side + half));
    };
    for (const auto& [word, cells] : m_foundWords) {
        if (cells.empty()) {
            continue;
        }
        // The set is sorted, so the first cell has the lowest index. Each segment starts there:
        // cells 3, 4 and 5 give 3-3, 3-4 and 3-5, the last spanning the whole word.
        const hgeVector first = centre(*cells.begin());
        for (int cell : cells) {
            DrawSpriteAlongSegment(m_lineSprite, first, centre(cell), &colour);
        }
    }
}

void CFindWords::RenderBackground() {
    if (m_lineSprite == nullptr) {
        return;
    }
    CFieldMiniGame::RenderBackground();
    DrawLetters();
    // m_lineEnd only decides whether the line is shown. The line is drawn to the pointer itself,
    // not to the cell centre used for the selection.
    if (m_lineState == 1 && m_lineEnd.x != kNoLineEnd.x) {
        const uint32_t colour = WithSceneAlpha(m_lineColour);
        DrawSpriteAlongSegment(m_lineSprite, m_lineStart + m_puzzleDesc.field_data.user_data_position,
                               MousePosition(), &colour);
    }
    // Drawn last, so found words' lines lie over the letters and over the line in progress.
    DrawFoundLines(WithSceneAlpha(m_foundColour));
}
