// The jigsaw's frame: the pointer picks, drags and drops pieces, the wheel and the right
// button turn the piece under it, the aid buttons switch what is drawn under the pieces.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "core/engine/sprite.h"
#include "core/engine/texture_utils.h"
#include "core/event_dispatcher.h"
#include "core/globals.h"
#include "core/localization_table.h"
#include "core/mouse.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "gui/base_gui.h"
#include "gui/button.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "gui/text.h"
#include "minigames/framework/turns.h"
#include "minigames/tile_puzzles/classic_puzzle.h"
#include "scenes/profile_manager.h"
#include "scenes/score_keeper.h"
#include "services/media/sprite_drawing.h"

namespace {

constexpr float kSnapDistance = 20.0f;
constexpr float kPieceAlpha = 0.5f;
// Four quarter turns make a full circle, so 4 draws the same as no turn; orientations run from 1
// to 4 and never reach 0.
constexpr int kUpright = 4;
constexpr int kAidOnState = 2;
// The order is shared with the two arrays in SetAid, which are matched by index. Eight characters
// are just enough for "Picture" and its closing zero.
constexpr char kAidNames[3][8] = {"Image", "Picture", "Cells"};

// The piece's quarter turns in radians.
float Turned(int orientation) {
    return static_cast<float>(orientation) * kQuarterTurn;
}

}  // namespace

bool CClassicPuzzle::Init() {
    CBaseGame::Init();
    m_bonusPoints = std::atoi(GetGameParam("bonus_scores_true").c_str());
    if (CBaseGui* settings = g_guiManager.FindGui(kHiddenObjectLayer, "setting_dialog")) {
        // The settings dialog can change the piece-shape mode, so its OK leads to
        // ReloadIfModeChanged. The destructor removes this subscriber again.
        g_eventDispatcher.Subscribe(0, kGuiDialogOk, settings, this, OnSettingsClosed);
    }
    if (g_profileManager.GetCurrentProfile() == nullptr) {
        return false;
    }
    BindAidButtons();
    if (auto* place =
            dynamic_cast<CText*>(m_rightMenu != nullptr ? m_rightMenu->FindChild("place_desc") : nullptr)) {
        place->SetText(g_localizationTable.Localize(m_description.c_str()));
    }
    return true;
}

// The jigsaw says what to do where the other window games do: its description over the
// strip, in place of the list of the scene that opened it (which read as the jigsaw's own).
void CClassicPuzzle::ShowRule() {
    CBaseGui* place = m_rightMenu != nullptr ? m_rightMenu->FindChild("place_desc") : nullptr;
    const auto* text = dynamic_cast<const CText*>(place);
    if (text == nullptr || text->text.empty()) {
        return;
    }
    place->SetVisible(true);
    if (m_listBox != nullptr) {
        m_listBox->SetVisible(false);
    }
}

void CClassicPuzzle::BindAidButtons() {
    for (const char* name : kAidNames) {
        CBaseGui* button = g_guiManager.FindGui(kHiddenObjectLayer, name);
        if (button == nullptr) {
            continue;
        }
        button->SetVisible(true);
        button->SetEnabled(true);
        if (auto* push = dynamic_cast<CButton*>(button)) {
            push->SetState(kAidOnState);
        }
        g_eventDispatcher.Subscribe(0, kGuiClick, button, this, OnAidOn);
        g_eventDispatcher.Subscribe(0, kGuiToggleOff, button, this, OnAidOff);
        SetAid(button, true);
    }
}

void CClassicPuzzle::HideAidButtons() {
    for (const char* name : kAidNames) {
        if (CBaseGui* button = g_guiManager.FindGui(kHiddenObjectLayer, name)) {
            button->SetVisible(false);
            button->SetEnabled(false);
        }
    }
}

// The button is recognised by looking its name up again and comparing pointers; the index found
// picks both the drawing flag and the profile option. The profile is saved at each switch.
void CClassicPuzzle::SetAid(const CBaseGui* button, bool on) {
    CProfile* profile = g_profileManager.GetCurrentProfile();
    bool* aids[] = {&m_showPicture, &m_showPreview, &m_showGrid};
    for (size_t i = 0; i < std::size(kAidNames); ++i) {
        if (button != g_guiManager.FindGui(kHiddenObjectLayer, kAidNames[i])) {
            continue;
        }
        *aids[i] = on;
        if (profile != nullptr) {
            uint8_t* kept[] = {&profile->settings.puzzleOptionA, &profile->settings.puzzleOptionB,
                               &profile->settings.puzzleOptionC};
            *kept[i] = on ? 1 : 0;
            profile->Save();
        }
    }
}

void CClassicPuzzle::OnAidOn(void* sender, void* game) {
    static_cast<CClassicPuzzle*>(game)->SetAid(static_cast<CBaseGui*>(sender), true);
}

void CClassicPuzzle::OnAidOff(void* sender, void* game) {
    static_cast<CClassicPuzzle*>(game)->SetAid(static_cast<CBaseGui*>(sender), false);
}

void CClassicPuzzle::OnSettingsClosed(void* /*sender*/, void* game) {
    static_cast<CClassicPuzzle*>(game)->ReloadIfModeChanged();
}

void CClassicPuzzle::Update(float dt) {
    CBaseGame::Update(dt);
    if (m_debugSolve) {
        PlaceAllPieces();
    }
    ShowRule();
    hgeVector pointer;
    GetMousePos(&pointer.x, &pointer.y);
    const bool left = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    const bool right = g_hge->Input_GetKeyState(HGEK_RBUTTON);
    const int wheel = g_hge->Input_GetMouseWheel();
    // The wheel wins over the right button. A right press counts only in the frame it goes down,
    // as -1, the same as a wheel value of -1; otherwise holding it would spin the piece every
    // frame.
    const int turn = wheel == 0 && right && !m_rightWasDown ? -1 : wheel;
    // StepDrag needs the pointer of the frame before, so m_lastPointer is updated only after it.
    // Turning comes last because StepDrag chooses the held piece.
    StepDrag(pointer, left);
    m_lastPointer = pointer;
    m_leftWasDown = left;
    m_rightWasDown = right;
    TurnHeldPiece(turn);
}

// Takes one step of the drag per frame. In state 0 the held piece is just the one under the
// pointer, which is why the wheel turns a piece nobody has pressed. A press leads to 1, a button
// still down in the next frame to 2, and release to 3, where the drop is judged one frame later.
void CClassicPuzzle::StepDrag(const hgeVector& pointer, bool left) {
    switch (m_dragState) {
        case 0:
            m_heldPiece = PieceAt(pointer);
            if (left && m_heldPiece != nullptr) {
                m_dragState = 1;
            }
            break;
        case 1:
            if (!left) {
                m_dragState = 0;
                m_heldPiece = nullptr;
            } else {
                m_dragState = 2;
            }
            break;
        case 2: {
            // Last minus current, the reverse of the movement, because MovePiece subtracts it:
            // from 100 to 110 gives -10, and a piece at x 50 goes to 60.
            const hgeVector step = m_lastPointer - pointer;
            MovePiece(m_heldPiece, step.x, step.y);
            if (!left) {
                m_dragState = 3;
            }
            break;
        }
        default:
            DropPiece();
            m_dragState = 0;
            m_heldPiece = nullptr;
            break;
    }
}

void CClassicPuzzle::TurnHeldPiece(int turn) {
    const auto loose = m_loosePieces.find(m_heldPiece);
    if (turn == 0 || loose == m_loosePieces.end()) {
        return;
    }
    int& orientation = loose->second.orientation;
    // A positive turn counts down and the range wraps: 4 with turn -1 gives 5 and so 1, while 1
    // with turn 1 gives 0 and so 4.
    orientation -= turn;
    if (orientation > 4) {
        orientation = 1;
    } else if (orientation < 1) {
        orientation = 4;
    }
}

hgeSprite* CClassicPuzzle::PieceAt(const hgeVector& point) {
    // DrawLoosePieces draws the map from first to last, so the last entry lies on top and is
    // tested first.
    for (auto it = m_loosePieces.rbegin(); it != m_loosePieces.rend(); ++it) {
        hgeSprite* piece = it->first;
        const LoosePiece& loose = it->second;
        const hgeVector half(piece->GetWidth() / 2.0f, piece->GetHeight() / 2.0f);
        // The screen point is taken relative to the piece's centre and turned back by the piece's
        // own angle; adding half the size then moves the origin to the corner of the unturned
        // sprite.
        hgeVector local = point - hgeVector(loose.x, loose.y);
        local.Rotate(-Turned(loose.orientation));
        if (HitTestSpritePixel(piece, local + half, 0.0f, kPieceAlpha, false, false, 0, false, false)) {
            return piece;
        }
    }
    return nullptr;
}

void CClassicPuzzle::MovePiece(hgeSprite* piece, float dx, float dy) {
    const auto loose = m_loosePieces.find(piece);
    if (loose != m_loosePieces.end()) {
        loose->second.x -= dx;
        loose->second.y -= dy;
    }
}

void CClassicPuzzle::DropPiece() {
    const auto loose = m_loosePieces.find(m_heldPiece);
    if (loose == m_loosePieces.end() || loose->second.orientation != kUpright) {
        return;
    }
    const std::pair<int, int> offset = OffsetOf(m_heldPiece);
    // The offset marks the piece's top left corner, while loose positions are centres, so half the
    // size is added. With the frame at (100, 50), offset (30, 40) and a 60 by 80 piece, the centre
    // is (160, 130); a drop at (170, 140) is about 14 pixels off and snaps, one at (180, 130) is
    // exactly 20 off and stays loose.
    const hgeVector place = m_desc.position +
                            hgeVector(static_cast<float>(offset.first), static_cast<float>(offset.second)) +
                            hgeVector(m_heldPiece->GetWidth() / 2.0f, m_heldPiece->GetHeight() / 2.0f);
    if ((hgeVector(loose->second.x, loose->second.y) - place).Length() < kSnapDistance) {
        m_loosePieces.erase(loose);
        m_placedPieces[offset] = m_heldPiece;
        g_scoreKeeper.AddPoints(m_bonusPoints, false);
    }
}

// The developer's solve key: every loose piece goes to its place; the controller pays the
// points of the solved board, so the pieces add none.
void CClassicPuzzle::PlaceAllPieces() {
    for (const auto& [piece, loose] : m_loosePieces) {
        m_placedPieces[OffsetOf(piece)] = piece;
    }
    m_loosePieces.clear();
    m_heldPiece = nullptr;
    m_dragState = 0;
}

void CClassicPuzzle::RenderBackground() {
    CFieldMiniGame::RenderBackground();
    const uint32_t scene = SceneDrawColour();
    const hgeVector corner = m_desc.position - hgeVector(1.0f, 1.0f);
    if (m_backSprite != nullptr) {
        DrawSpriteAt(m_backSprite, m_desc.position + m_desc.back_delta, 0.0f, 1.0f, 1.0f, &scene);
    }
    if (m_showPicture && m_pictureSprite != nullptr) {
        // The fade of the scene caps the picture's alpha: with alpha_back 80 it is drawn at 80 in
        // a full scene, and at 40 once the scene is down to 40. A negative alpha_back counts as 0.
        const uint32_t alpha =
            std::min<uint32_t>(static_cast<uint32_t>(std::max(m_desc.alpha_back, 0)), scene >> 24);
        const uint32_t faint = (alpha << 24) | 0x00FFFFFFu;
        DrawSpriteAt(m_pictureSprite, corner, 0.0f, 1.0f, 1.0f, &faint);
    }
    if (m_showGrid && m_gridSprite != nullptr) {
        DrawSpriteAt(m_gridSprite, corner, 0.0f, 1.0f, 1.0f);
    }
    const uint32_t opaque = 0xFFFFFFFFu;
    // Placed pieces are drawn from their corner and before the loose ones, which therefore pass
    // over them.
    for (const auto& [offset, piece] : m_placedPieces) {
        const hgeVector at =
            m_desc.position + hgeVector(static_cast<float>(offset.first), static_cast<float>(offset.second));
        DrawSpriteAt(piece, at, 0.0f, 1.0f, 1.0f, &opaque);
    }
    DrawLoosePieces();
    if (m_showPreview && m_pictureSprite != nullptr) {
        DrawSpriteAt(m_pictureSprite, m_desc.position_mini, 0.0f, m_desc.scale_mini, m_desc.scale_mini);
    }
}

void CClassicPuzzle::DrawLoosePieces() {
    CProfile* profile = g_profileManager.GetCurrentProfile();
    const bool turning = profile == nullptr || profile->settings.extraFlag != 0;
    for (auto& [piece, loose] : m_loosePieces) {
        if (!turning) {
            // With turning switched off the dealt orientation is overwritten here, at drawing;
            // without this DropPiece would refuse the pieces that were dealt turned.
            loose.orientation = kUpright;
        }
        float hotX = 0.0f, hotY = 0.0f;
        piece->GetHotSpot(&hotX, &hotY);
        // Loose pieces turn about their centre. The old hot spot is put back because the same
        // sprite is drawn from its corner once placed.
        piece->SetHotSpot(piece->GetWidth() / 2.0f, piece->GetHeight() / 2.0f);
        DrawSpriteAt(piece, hgeVector(loose.x, loose.y), Turned(loose.orientation), 1.0f, 1.0f);
        piece->SetHotSpot(hotX, hotY);
    }
}
