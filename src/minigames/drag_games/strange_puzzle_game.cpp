/*
 * Runs a carry as a small state machine: one click picks a piece, mouse movement shifts it, and
 * the next click decides where it ends up. The outcome of a drop is put together from virtual
 * switches, so a derived game changes single decisions and keeps the sequence. m_carrying and
 * m_selectedCell belong together and are set by PickPiece and cleared by EndCarry; CarriedPiece,
 * drawing and the solved test rely on them. Hints and the save text work on the same cell list,
 * whose order may change after a drop, so saved entries find their pieces by name and not by
 * index.
 */
#include "minigames/drag_games/strange_puzzle_game.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "data/records/minigame_save.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "hidden_object/controller/game_frame.h"
#include "minigames/save/mini_game_serialize.h"
#include "services/media/alpha_overlap.h"
#include "services/media/particle_manager.h"
#include "services/media/sprite_drawing.h"

namespace {

// A cell with this mutex cannot be picked up. It still counts in IsSolved and is saved like the
// others.
constexpr int kFixedCell = 666;
constexpr int kStrangeLocked = 3;
constexpr int kStrangeSelected = 5;
constexpr float kOnTarget = 0.01f;
constexpr float kOverlapThreshold = 0.2f;
constexpr float kHintSeconds = 3.0f;
// Saved places are trusted only within the widest logical screen.
constexpr float kScreenWidth = 1280.0f;
constexpr float kScreenHeight = 800.0f;
constexpr int kAdditiveBlend = 0;
constexpr int kAlphaBlend = 2;

hgeSprite* First(const std::vector<hgeSprite*>& pictures) {
    return pictures.empty() ? nullptr : pictures.front();
}

hgeSprite* At(const std::vector<hgeSprite*>& pictures, int index) {
    return index >= 0 && static_cast<size_t>(index) < pictures.size() ? pictures[static_cast<size_t>(index)] : nullptr;
}

uint32_t SceneWhite() {
    // Clamped first so the value fits the top byte once shifted: 300 becomes 255, and 127.5 is cut
    // to 127, giving 0x7FFFFFFF.
    const float alpha = std::clamp(g_subGameWindowAlpha, 0.0f, 255.0f);
    return (static_cast<uint32_t>(alpha) << 24) | 0x00FFFFFFu;
}

// While the pointer holds a piece, the piece may stick out of the screen by as much as its
// picture, turned or not. False for a point not a number as well.
bool WithinReach(const hgeVector& point, const TSpriteStates& piece) {
    const hgeSprite* picture = First(piece.state_sprites);
    // The longer side serves both axes, which covers a piece turned on its side. A picture of 200
    // by 80 gives a margin of 200, so x may run from -200 to 1480 and y from -200 to 1000.
    const float margin = picture != nullptr ? std::max(picture->GetWidth(), picture->GetHeight()) : 0.0f;
    return point.x >= -margin && point.y >= -margin && point.x <= kScreenWidth + margin &&
           point.y <= kScreenHeight + margin;
}

const std::string& FirstName(const TSpriteStates& cell) {
    static const std::string kNone;
    return cell.States.empty() ? kNone : cell.States.front();
}

}  // namespace

bool CStrangePuzzleGame::Init() {
    AttachPendingResources();
    CFieldMiniGame::Init();
    // The click that opened the game is no pick.
    m_leftWasDown = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    // IsSolved refuses an empty cell list, hence the warning. The game is still opened.
    if (Cells().empty()) {
        g_hge->System_Log("Drag game %d: the description has no pieces, so it cannot be solved",
                          m_owner != nullptr ? m_owner->n : -1);
    }
    return true;
}

void CStrangePuzzleGame::LockCell(TSpriteStates* cell) {
    cell->previous_display_mode = cell->display_mode;
    cell->display_mode = kStrangeLocked;
    cell->alpha = 0.0f;
}

void CStrangePuzzleGame::BeforePick() {
    for (TSpriteStates& cell : Cells()) {
        // A cell still changing its look finishes first, as LockCell would set its alpha back to
        // zero halfway. The selected look is exempt and may be replaced at once.
        const bool fading = cell.alpha != cell.target_alpha && cell.display_mode != kStrangeSelected;
        // The test for the locked mode makes this happen once per cell. Without it the alpha would
        // be reset each frame and the locked look would not fade in.
        if (IsCellSettled(cell) && cell.display_mode != kStrangeLocked && !fading) {
            LockCell(&cell);
        }
    }
}

void CStrangePuzzleGame::Update(float dt) {
    const bool down = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    // Only the frame in which the button goes down counts, so holding it after a pick does not
    // drop the piece in the next frame.
    const bool click = down && !m_leftWasDown;
    const hgeVector mouse = MousePosition();
    if (m_carrying == 0) {
        BeforePick();
        if (click) {
            PickPiece(mouse);
        }
    } else if (m_selectedCell == nullptr) {
        EndCarry();
    } else {
        // Moves by the mouse's change, so the piece keeps the spot it was grabbed at: picked at
        // (110, 105) while standing at (100, 100), it goes to (105, 100) when the mouse reaches
        // (115, 105). This comes before the drop, which is thus judged at the click's own place.
        m_selectedCell->position += mouse - m_dragAnchor;
        m_dragAnchor = mouse;
        if (click) {
            DropPiece();
        }
    }
    CountDownHint(dt);
    CTemplateMiniGame::Update(dt);
    m_leftWasDown = down;
}

void CStrangePuzzleGame::CountDownHint(float dt) {
    // The timer runs on below zero, and only the frame that crosses it stops the effects: 0.01
    // less 0.016 stops them, and the next frame finds running false.
    const bool running = m_hintTimer >= 0.0f;
    m_hintTimer -= dt;
    if (running && m_hintTimer < 0.0f) {
        for (int emitter : m_hintEmitters) {
            g_particleManager.Stop(emitter, false);
        }
    }
}

TSpriteStates* CStrangePuzzleGame::PieceAt(const hgeVector& mouse) {
    const bool ignoreMask = PickIgnoresHover();
    const auto hit = [&](TSpriteStates& cell) {
        return cell.mutex != kFixedCell && HitTestCell(&cell, nullptr, &mouse, ignoreMask);
    };
    // Walking from the back finds the piece latest in the list first and looks past those exactly
    // on their targets. The forward search below has no such filter; PickPiece turns a placed
    // piece down instead.
    if (PickTopmostFirst()) {
        for (auto cell = Cells().rbegin(); cell != Cells().rend(); ++cell) {
            if (cell->position != cell->need_position && hit(*cell)) {
                return &*cell;
            }
        }
        return nullptr;
    }
    const auto found = std::find_if(Cells().begin(), Cells().end(), hit);
    return found != Cells().end() ? &*found : nullptr;
}

void CStrangePuzzleGame::PickPiece(const hgeVector& mouse) {
    TSpriteStates* piece = PieceAt(mouse);
    // Where pieces snap, one on its target stays there. A game without snapping lets it be lifted
    // again.
    if (piece == nullptr || (SnapToTarget() && Distance(piece->position, piece->need_position) <= kOnTarget)) {
        return;
    }
    m_selectedCell = piece;
    m_carrying = 1;
    m_dragAnchor = mouse;
}

bool CStrangePuzzleGame::OverTarget(const TSpriteStates& piece) {
    hgeSprite* picture = First(piece.state_sprites);
    // Without a finished picture the piece's own picture stands for the target shape.
    hgeSprite* target = piece.finished_sprites.empty() ? picture : piece.finished_sprites.front();
    if (picture == nullptr || target == nullptr) {
        return false;
    }
    // Positions refer to the hot spot. Taking it off gives the top left corners, and the two
    // pictures may have different hot spots.
    const hgeVector at = piece.position - HotSpot(picture);
    const hgeVector goal = piece.need_position - HotSpot(target);
    return BuildAlphaPolygon(picture, at.x, at.y, target, goal.x, goal.y, 0.0f, kOverlapThreshold);
}

void CStrangePuzzleGame::EndCarry() {
    m_carrying = 0;
    m_selectedCell = nullptr;
}

void CStrangePuzzleGame::DropPiece() {
    TSpriteStates* piece = m_selectedCell;
    const float distance = Distance(piece->position, piece->need_position);
    // Judged before AcceptDrop, since an override may move the piece and the result must come from
    // the place it was dropped at. With a min_length of 20, a drop 20 away is still good.
    const bool good = DropByDistance() ? piece->min_length >= distance : OverTarget(*piece);
    const bool accepted = AcceptDrop(piece);
    if (good && !accepted && SnapToTarget()) {
        // The carry ends before the piece is placed; the local pointer keeps hold of it.
        EndCarry();
        piece->position = piece->need_position;
        StartCellEffect(m_puzzleDesc.field_data.position + piece->position, piece, false);
        PlayCellSound(piece->user_sound1);
        return;
    }
    if (accepted) {
        EndCarry();
        // Home before OnDropped, which may move the piece within the cell list.
        if (ReturnHomeOnDrop()) {
            piece->position = piece->home_position;
        }
        OnDropped(piece);
        return;
    }
    // Asked while the piece is still carried: an override finds it through CarriedPiece, which
    // returns null after EndCarry.
    const bool kept = KeepWhereDropped();
    EndCarry();
    // OnDropped may move the piece within the list: its sound is taken first.
    const std::string missSound = piece->user_sound2;
    if (!kept && (ReturnToAltPosition() || ReturnHomeOnDrop())) {
        if (ReturnToAltPosition()) {
            piece->position = piece->work_position;
        }
        // Comes second, so home wins when both switches are on. With the default switches a miss
        // goes back to work_position.
        if (ReturnHomeOnDrop()) {
            piece->position = piece->home_position;
        }
    } else {
        // Reached by a piece that was kept, or when neither return switch is on. The piece stays
        // where it is and the miss sound follows all the same.
        OnDropped(piece);
    }
    PlayCellSound(missSound);
}

bool CStrangePuzzleGame::IsSolved() {
    // all_of is true for an empty list, so that case is refused by hand. A carried piece passing
    // over its target does not solve the game either.
    if (m_carrying != 0 || Cells().empty()) {
        return false;
    }
    return std::all_of(Cells().begin(), Cells().end(), [](const TSpriteStates& cell) { return IsCellSettled(cell); });
}

bool CStrangePuzzleGame::LockCellAfterPress(int index) {
    return index >= 0 && static_cast<size_t>(index) < Cells().size() && IsCellSettled(Cells()[static_cast<size_t>(index)]);
}

void CStrangePuzzleGame::RenderBackground() {
    CFieldMiniGame::RenderBackground();
    CTemplateMiniGame::RenderBackground();
    const hgeVector places[] = {m_hintStart, m_hintEnd};
    const int alpha = static_cast<int>(g_subGameWindowAlpha);
    for (int i = 0; i < 2; ++i) {
        if (m_hintEmitters[i] == -1) {
            continue;
        }
        const float at[] = {places[i].x, places[i].y};
        g_particleManager.MoveTo(m_hintEmitters[i], at, true);
        g_particleManager.Render(m_hintEmitters[i], &alpha, false, nullptr, nullptr);
    }
    // Drawn last, over the hint effects. DrawsCellStates leaves the carried piece out of the
    // ordinary cell drawing, so this is where it appears.
    RenderCarriedPiece();
}

void CStrangePuzzleGame::RenderCarriedPiece() {
    TSpriteStates* piece = CarriedPiece();
    hgeSprite* picture = piece != nullptr ? At(piece->press_sprites, piece->current_state) : nullptr;
    if (picture == nullptr) {
        return;
    }
    const hgeVector field = m_puzzleDesc.field_data.position;
    const uint32_t colour = SceneWhite();
    DrawSpriteAt(picture, field + piece->position, piece->current_angle, 1.0f, 1.0f, &colour);
    // A debugging aid: the target is drawn too, at the angle the piece has now.
    if (!g_debugFlags.h) {
        return;
    }
    hgeSprite* target = At(piece->finished_sprites, piece->current_state);
    target = target != nullptr ? target : picture;
    target->SetBlendMode(kAdditiveBlend);
    DrawSpriteAt(target, field + piece->need_position, piece->current_angle, 1.0f, 1.0f, &colour);
    // The mode stays with the sprite after the draw. The target can be the carried picture itself,
    // which would otherwise be drawn additively from the next frame on.
    target->SetBlendMode(kAlphaBlend);
}

bool CStrangePuzzleGame::ShowHint() {
    if (!IsGameOnPlayFrame(this)) {
        return CFindObject::ShowHint();
    }
    for (int emitter : m_hintEmitters) {
        // Effects of an earlier hint are stopped before the search, so a call that finds no open
        // piece returns false with none left running.
        g_particleManager.Stop(emitter, true);
    }
    m_hintTimer = kHintSeconds;
    std::vector<TSpriteStates*> open;
    for (TSpriteStates& cell : Cells()) {
        if (!IsCellSettled(cell)) {
            open.push_back(&cell);
        }
    }
    if (open.empty()) {
        return false;
    }
    // Random_Int includes both bounds, hence the size less one. The list is not empty here.
    const TSpriteStates* chosen = open[static_cast<size_t>(g_hge->Random_Int(0, static_cast<int>(open.size()) - 1))];
    const hgeVector field = m_puzzleDesc.field_data.position;
    hgeVector middle;
    if (const hgeSprite* picture = First(chosen->state_sprites)) {
        middle = hgeVector(picture->GetWidth() / 2.0f, picture->GetHeight() / 2.0f);
    }
    m_hintStart = field + chosen->position + middle;
    m_hintEnd = field + chosen->need_position;
    for (int emitter : m_hintEmitters) {
        g_particleManager.Start(emitter);
    }
    return true;
}

std::string CStrangePuzzleGame::Serialize() {
    TSerializeHgeVectorArray record;
    // The three lists grow together, one entry per cell, fixed cells included. A cell without a
    // picture name gets an empty one, which keeps the lists in step.
    for (const TSpriteStates& cell : Cells()) {
        record.hge_vec_array.push_back(cell.position);
        record.string_array.push_back(FirstName(cell));
        record.float_val.push_back(cell.current_angle);
    }
    return WriteSaveRecordWith(record, WriteSerializeHgeVectorArray);
}

bool CStrangePuzzleGame::Deserialize(const std::string& text) {
    TSerializeHgeVectorArray record;
    std::vector<std::pair<size_t, size_t>> matches;
    if (!ReadSaveRecordWith(text, &record, ReadSerializeHgeVectorArray)) {
        return false;
    }
    MatchSavedPieces(record, &matches);
    for (const auto& [entry, piece] : matches) {
        TSpriteStates& cell = Cells()[piece];
        if (!SavedEntryFits(record, entry, cell)) {
            continue;
        }
        // work_position moves along, so a later miss returns the piece to its restored place and
        // not to the one from the description.
        cell.position = cell.work_position = record.hge_vec_array[entry];
        cell.current_angle = record.float_val[entry];
    }
    // True once the text could be read, even if some entries were skipped.
    return true;
}

// An entry is its place, name and angle: entries past the shortest of the three lists are
// incomplete and ignored.
size_t CStrangePuzzleGame::SavedEntryCount(const TSerializeHgeVectorArray& record) {
    return std::min({record.hge_vec_array.size(), record.string_array.size(), record.float_val.size()});
}

// An entry placing its piece out of the player's reach, or turning it by no number, is left
// out: the piece keeps its place from the description, the others are restored.
bool CStrangePuzzleGame::SavedEntryFits(const TSerializeHgeVectorArray& record, size_t entry,
                                        const TSpriteStates& piece) const {
    // Saved places are relative to the field, while the reach is measured on the screen, so the
    // field's position is added first.
    if (WithinReach(m_puzzleDesc.field_data.position + record.hge_vec_array[entry], piece) &&
        std::isfinite(record.float_val[entry])) {
        return true;
    }
    LogSkippedSaveEntry("it places its piece out of reach or turns it by no number", record.string_array[entry].c_str());
    return false;
}

// Each entry names a piece of its own: pieces of one picture take the entries of that name
// in turn, so none is stacked on another. An entry naming no piece left (another picture, or
// one entry too many) is left out and the others are restored.
void CStrangePuzzleGame::MatchSavedPieces(const TSerializeHgeVectorArray& record,
                                          std::vector<std::pair<size_t, size_t>>* matches) {
    std::vector<bool> taken(Cells().size(), false);
    for (size_t j = 0; j < SavedEntryCount(record); ++j) {
        const std::string& name = record.string_array[j];
        size_t piece = 0;
        // Takes the first free piece of that name. With pieces A, B, A and entries A, A, B the
        // pairs are (0, 0), (1, 2) and (2, 1).
        while (piece < taken.size() && (taken[piece] || FirstName(Cells()[piece]) != name)) {
            ++piece;
        }
        if (piece == taken.size()) {
            LogSkippedSaveEntry("it names no piece of the game", name.c_str());
            continue;
        }
        // The piece stays taken even if SavedEntryFits later refuses this entry, so the next entry
        // of that name goes to another piece.
        taken[piece] = true;
        matches->emplace_back(j, piece);
    }
}
