// The word rows' frame: the letter under the pointer, the two clicks of a swap, the glide
// of the two letters, the fade of a found row and the HUD list of the words left.
#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <string>
#include <utility>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/mouse.h"
#include "core/profile_settings.h"
#include "core/text.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "gui/base_gui.h"
#include "gui/globals.h"
#include "gui/list_box.h"
#include "gui/text.h"
#include "hidden_object/controller/game_frame.h"
#include "minigames/words/read_words.h"
#include "scenes/score_keeper.h"
#include "scenes/wide_text.h"
#include "services/media/approach.h"
#include "services/media/particle_manager.h"
#include "services/media/sound_manager.h"
#include "services/media/sprite_drawing.h"

namespace {

constexpr char kLetterSwapSound[] = "mini_games_operations";

std::wstring LowerText(const std::wstring& text) {
    std::wstring lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return lower;
}

void PlaySound(const std::string& name) {
    if (!name.empty()) {
        g_soundManager.PlaySoundByName(name, false, SoundVolume(), 0);
    }
}

}  // namespace

bool CReadWords::Init() {
    CFieldMiniGame::Init();
    // The rows already solved must be recorded first, because BuildSearchList erases rows by
    // looking them up in m_foundWords.
    if (IsGameOnPlayFrame(this)) {
        CollectSolvedRows();
        BuildSearchList();
        // A missing or non-numeric parameter gives 0, and found words then add no points.
        m_charScore = std::atoi(GetGameParam("char_score").c_str());
        // Without the parameter the fade keeps its own speed: a speed of 0 would leave a found
        // row on the board for good.
        const std::string fade = GetGameParam("fade_out_coeff");
        if (!fade.empty()) {
            m_fadeSpeed = static_cast<float>(std::atof(fade.c_str()));
        }
    }
    return true;
}

void CReadWords::BuildSearchList() {
    // The HUD list of a game opened over another is that game's own: a child keeps its
    // words to itself.
    if (m_isSubGame) {
        // A sub-game needs this too: erasing the found rows is what moves the lower ones up and
        // lets Update see an empty board.
        std::erase_if(m_rows, [this](const Row& row) { return IsWordFound(row.word); });
        return;
    }
    if (!IsGameOnPlayFrame(this)) {
        CBaseGame::BuildSearchList();
        return;
    }
    if (m_listBox == nullptr) {
        return;
    }
    m_listBox->ClearItems();
    // The found rows go before the list is filled, so the items follow the board's order. The list
    // stops at GetListCapacity, the same limit that HitLetter and RenderBackground put on the
    // rows.
    std::erase_if(m_rows, [this](const Row& row) { return IsWordFound(row.word); });
    for (const Row& row : m_rows) {
        if (m_listBox->ItemCount() >= GetListCapacity()) {
            break;
        }
        m_listBox->AddItem(row.word, 0, nullptr);
    }
}

std::string CReadWords::GetProgressText() {
    const int found = static_cast<int>(m_foundWords.size());
    // The total is made of the words found and the rows left, as found rows are erased: 2 found
    // and 5 left read "(2/7)".
    return FormatText("(%d/%d)", found, found + static_cast<int>(m_rows.size()));
}

// The reverse of LetterPosition, with the same centring, so the two must change together. With a
// width of 400 and five letters 40 wide, a row starts 100 from the left; a pointer at 190 is 90
// into the row and hits column 2.
CReadWords::Spot CReadWords::HitLetter(float x, float y) {
    const hgeVector origin = m_desc.position;
    // The cell sizes stay 0 until a letter has been loaded, and the divisions below need them
    // positive.
    if (m_letterHeight <= 0.0f || m_letterWidth <= 0.0f || y < origin.y || x < origin.x ||
        x > origin.x + m_desc.width || y > origin.y + m_desc.height) {
        return {};
    }
    const int row = static_cast<int>((y - origin.y) / m_letterHeight);
    if (row >= static_cast<int>(m_rows.size()) || row >= GetListCapacity()) {
        return {};
    }
    const auto count = static_cast<float>(m_rows[static_cast<size_t>(row)].letters.size());
    const float fromLeft = x - (origin.x + (m_desc.width - count * m_letterWidth) / 2.0f);
    const int column = static_cast<int>(fromLeft / m_letterWidth);
    // The sign has to be tested on its own: the cast rounds towards zero, so a pointer 10 to the
    // left of a row of 40-wide letters would otherwise count as column 0.
    if (fromLeft < 0.0f || column >= static_cast<int>(count)) {
        return {};
    }
    return {row, column};
}

hgeVector CReadWords::LetterPosition(int row, int column, int count) const {
    return {(m_desc.width - static_cast<float>(count) * m_letterWidth) * 0.5f +
                m_letterWidth * static_cast<float>(column),
            m_letterHeight * static_cast<float>(row)};
}

void CReadWords::SwapLetters(int row, int column1, int column2) {
    PlaySound(kLetterSwapSound);
    std::vector<const Letter*>& letters = m_rows[static_cast<size_t>(row)].letters;
    std::swap(letters[static_cast<size_t>(column1)], letters[static_cast<size_t>(column2)]);
}

// Runs once per click, on the letter that Update has just put in m_hovered. A click beside the
// letters or on the selected one clears the selection, a click in another row moves it there, and
// a second letter of the same row makes the swap.
void CReadWords::TrySwap() {
    const Spot hovered = m_hovered;
    if (!hovered.Valid()) {
        m_selected = {};
    } else if (!m_selected.Valid() || m_selected.row != hovered.row) {
        m_selected = hovered;
    } else if (m_selected == hovered) {
        m_selected = {};
    } else {
        StartGlide(hovered.row, m_selected.column, hovered.column);
        m_selected = {};
        const Row& row = m_rows[static_cast<size_t>(hovered.row)];
        // The row can be judged at once because StartGlide has already exchanged the letters; only
        // their drawing lags behind.
        if (LowerText(RowText(row)) == LowerText(row.word)) {
            FoundRow(hovered.row);
        }
    }
}

// Swaps the letters in the row immediately and then sends two pictures across to show it. An
// earlier glide still under way is cut short, as only the newest pair stays in m_movingPieces.
void CReadWords::StartGlide(int row, int column1, int column2) {
    ReleaseMovingPieces();
    m_movingPieces.clear();
    PlaySound(m_desc.user_sound1);
    SwapLetters(row, column1, column2);
    const Row& letters = m_rows[static_cast<size_t>(row)];
    const int count = static_cast<int>(letters.letters.size());
    // For columns 1 and 3 the first piece travels from 1 to 3 and the second from 3 to 1.
    const std::pair<int, int> glides[] = {{column1, column2}, {column2, column1}};
    for (const auto& [from, to] : glides) {
        MovingPiece piece;
        // After the swap the letter that left "from" stands at "to".
        piece.sprite = letters.letters[static_cast<size_t>(to)]->normal;
        piece.start = piece.position = m_desc.position + LetterPosition(row, from, count);
        piece.target = m_desc.position + LetterPosition(row, to, count);
        piece.emitter = m_particleName.empty()
                            ? -1
                            : g_particleManager.CreateEmitter(m_particleName.c_str(), nullptr, nullptr);
        if (piece.emitter != -1) {
            g_particleManager.Start(piece.emitter);
        }
        m_movingPieces.push_back(piece);
    }
    // While this is set, RenderBackground leaves the two cells empty and UpdateFade waits.
    // OnPiecesArrived resets it.
    m_gliding = {row, column1, column2};
}

// Scores by word length: at 10 points a character, "apple" gives 50. The row itself stays in
// m_rows until its fade ends, so its index remains usable for m_fadingRow.
void CReadWords::FoundRow(int row) {
    const std::wstring& word = m_rows[static_cast<size_t>(row)].word;
    g_scoreKeeper.AddPoints(m_charScore * static_cast<int>(word.size()), false);
    m_fadingRow = row;
    m_fadeAlpha = 255.0f;
    PlaySound(m_desc.user_sound2);
    // Entered before the fade, so a save made meanwhile already has the word, and BuildSearchList
    // can find the row to erase when the fade is over.
    m_foundWords.insert(EncodeUtf8(word));
}

bool CReadWords::IsGliding(int row, int column) const {
    return row == m_gliding.row && (column == m_gliding.column1 || column == m_gliding.column2);
}

// The fade waits for the glide to end, so the player sees the finished word before it vanishes.
void CReadWords::UpdateFade() {
    if (m_fadingRow < 0 || m_gliding.row >= 0) {
        return;
    }
    const float target = 0.0f;
    m_fadeAlpha = std::max(0.0f, m_fadeAlpha);
    if (!ApproachValueSnap(&m_fadeAlpha, &target, m_fadeSpeed)) {
        // The index is dropped before BuildSearchList erases the row, since the next row moves up
        // into that place and would be drawn as the fading one.
        m_fadingRow = -1;
        BuildSearchList();
    }
}

void CReadWords::Update(float dt) {
    CFieldMiniGame::Update(dt);
    // The game base keeps the play time that the "speed" achievement judges.
    CBaseGame::Update(dt);
    // Worked out anew each frame. A sub-game is judged by its rows and another game by its list
    // box; both are emptied by BuildSearchList, so the last word has to fade out first.
    m_completed = false;
    if (m_isSubGame) {
        m_completed = m_rows.empty();
    } else if (m_listBox != nullptr) {
        m_listBox->SetVisible(false);
        m_completed = m_listBox->ItemCount() == 0;
    }
    if (m_completed) {
        CheckEndAchievements();
        // An open modal dialog holds completion back. The test follows CheckEndAchievements, so a
        // dialog opened during that call counts as well.
        m_completed = g_modalDialogs.empty();
    }
    if (m_placeDescControl != nullptr) {
        m_placeDescControl->SetVisible(true);
    }
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    // The hovered letter must be fresh before the click is handled, because TrySwap takes it as
    // the letter clicked.
    m_hovered = HitLetter(mouse.x, mouse.y);
    const bool left = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    // A click counts when the button goes up: down in the last frame and up in this one. Holding
    // the button does nothing more.
    if (m_leftWasDown && !left) {
        TrySwap();
    }
    m_leftWasDown = left;
    UpdateFade();
    // The cast gives null when the counter is not a CText. A sub-game leaves the counter alone, as
    // it does the list.
    if (auto* counter = dynamic_cast<CText*>(m_remainingCounter);
        m_listBox != nullptr && counter != nullptr && !m_isSubGame) {
        counter->SetText(FormatTextW(L"%d", static_cast<int>(m_rows.size())));
    }
}

void CReadWords::RenderBackground() {
    CFieldMiniGame::RenderBackground();
    const auto scene = static_cast<float>(SceneDrawColour() >> 24);
    for (size_t r = 0; r < m_rows.size() && static_cast<int>(r) < GetListCapacity(); ++r) {
        const int row = static_cast<int>(r);
        // The smaller alpha wins, so a fading row is never more opaque than the scene: at a scene
        // alpha of 128 and a fade of 200 it is drawn with 128.
        const float alpha = row == m_fadingRow ? std::min(scene, m_fadeAlpha) : scene;
        const uint32_t colour = (static_cast<uint32_t>(alpha) << 24) | 0x00FFFFFFu;
        const std::vector<const Letter*>& letters = m_rows[r].letters;
        for (size_t c = 0; c < letters.size(); ++c) {
            const int column = static_cast<int>(c);
            // These two letters are drawn by their moving pieces; drawing them here as well would
            // show them already in place.
            if (IsGliding(row, column)) {
                continue;
            }
            const Spot spot{row, column};
            hgeSprite* picture =
                spot == m_hovered || spot == m_selected ? letters[c]->highlighted : letters[c]->normal;
            const hgeVector at =
                m_desc.position + LetterPosition(row, column, static_cast<int>(letters.size()));
            DrawSpriteAt(picture, at, 0.0f, 1.0f, 1.0f, &colour);
        }
    }
    // Drawn after the rows, so the gliding letters pass over the standing ones.
    DrawMovingPieces();
}
