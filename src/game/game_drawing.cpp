// The game picture in the sub-game window (background, canvas), the translate arrow, the
// test whether the mouse is over the HUD, and the stopping of the background sounds.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/mouse.h"
#include "data/records/game_desc.h"
#include "game/base_game.h"
#include "game/controller_hooks.h"
#include "game/globals.h"
#include "gui/button.h"
#include "gui/gui_manager.h"
#include "services/media/animation_manager.h"
#include "services/media/sound_play.h"
#include "services/media/sprite_drawing.h"

namespace {

constexpr int kPictureType = 0;
constexpr int kDialogType = 2;
// Half a turn in radians.
constexpr float kArrowShownAngle = 3.1415927f;

// The HUD controls the mouse test looks at, looked up at each test: a screen's GUI can be
// unloaded and loaded again behind the game, so no pointer to it is kept between frames.
struct HudControls {
    // FindHud fills these by position, not by name, so a field added or moved here must be added
    // or moved in its initializer too. A control that was not found stays null, and the hit
    // helpers below take null as a miss.
    CBaseGui* inventoryButton2 = nullptr;
    CBaseGui* inventoryButton = nullptr;
    CBaseGui* searchListButton = nullptr;
    CBaseGui* menuButton = nullptr;
    CBaseGui* hintButton = nullptr;
    CBaseGui* taskButton = nullptr;
    CBaseGui* player1Button = nullptr;
    CBaseGui* player2Button = nullptr;
    CBaseGui* notepadButton = nullptr;
    CBaseGui* inventory = nullptr;
    CBaseGui* inventoryBack = nullptr;
    CBaseGui* listGame = nullptr;
    CBaseGui* palette = nullptr;
    CBaseGui* resetButton = nullptr;
    CBaseGui* lockButton = nullptr;
    CBaseGui* gameMapButton = nullptr;
    std::array<CBaseGui*, 5> match3ModeButtons{};
};

// A match-3 board's mode buttons stand beside the sub-game window: a press on one is no click
// outside it, which would close the window on the board it restarts.
constexpr std::array<const char*, 5> kMatch3ModeButtons = {"classic_btn", "group_btn", "gun_btn", "spend_btn",
                                                           "stretch_btn"};

// Lets FindHud run for a game without a right menu: its children then all come out null instead of
// the lookup going through a null parent.
CBaseGui* ChildOf(CBaseGui* parent, const char* name) {
    return parent != nullptr ? parent->FindChild(name) : nullptr;
}

HudControls FindHud(CBaseGui* rightMenu) {
    const auto layer = [](const char* name) { return g_guiManager.FindGui(kHiddenObjectLayer, name); };
    return {layer("InventoryBtn2"),          layer("InventoryBtn"),
             layer("SearchListBtn"),          ChildOf(rightMenu, "ButtonMenu"),
             ChildOf(rightMenu, "ButtonHint"), ChildOf(rightMenu, "ButtonTask"),
             ChildOf(rightMenu, "ButtonPlayer1"), ChildOf(rightMenu, "ButtonPlayer2"),
             ChildOf(rightMenu, "NotepadBtn"), layer("inventory"),
             layer("back_inv"),               ChildOf(rightMenu, "list_game"),
             layer("main_palette"),           layer("reset_btn"),
             ChildOf(rightMenu, "ButtonLock"), ChildOf(rightMenu, "ButtonGameMap"),
             {layer(kMatch3ModeButtons[0]), layer(kMatch3ModeButtons[1]), layer(kMatch3ModeButtons[2]),
              layer(kMatch3ModeButtons[3]), layer(kMatch3ModeButtons[4])}};
}

// The right menu's buttons are placed relative to the menu and drawn moved by its position:
// the test moves them there and back. Mend: the notepad, hint, task and menu buttons are
// moved the way they are drawn, not against it; tested off the screen, a press on Hint over an
// open sub-game window counted as a click outside and closed the window.
void MoveButtons(const HudControls& hud, const hgeVector& menuPos, float sign) {
    // With the menu at (300, 0), a button kept at (10, 20) is tested at (310, 20) after sign 1 and
    // is back at (10, 20) after sign -1.
    for (CBaseGui* control : {hud.notepadButton, hud.hintButton, hud.taskButton, hud.menuButton, hud.lockButton,
                              hud.gameMapButton}) {
        if (control != nullptr) {
            control->pos = control->pos + menuPos * sign;
        }
    }
}

bool Hits(CBaseGui* control, const hgeVector& mouse) {
    return control != nullptr && control->HitTest(mouse);
}

bool HitsVisible(CBaseGui* control, const hgeVector& mouse) {
    return control != nullptr && control->visible && control->HitTest(mouse);
}

// Tests the button's pixels rather than its rectangle. The cast turns a missing control, or one
// that is not a CButton, into null, which counts as a miss. With onlyVisible false a hidden button
// is tested as well.
bool HitsPixels(CBaseGui* control, const hgeVector& mouse, bool onlyVisible) {
    auto* button = dynamic_cast<CButton*>(control);
    return button != nullptr && (!onlyVisible || button->visible) && button->HitTestPixel(mouse.x, mouse.y, true);
}

// True when the layer's test for type 0 hits and the one for type 2 does not. The second test runs
// only after a hit in the first; found is there because the call wants it, and its value is
// dropped.
bool OverDialogAlone(const hgeVector& mouse) {
    CBaseGui* found = nullptr;
    const bool overControl = g_guiManager.HitTest(mouse, kHiddenObjectLayer, kPictureType, &found);
    return overControl && !g_guiManager.HitTest(mouse, kHiddenObjectLayer, kDialogType, &found);
}

// Expects the menu's buttons already shifted by MoveButtons. The first hit ends the test. Controls
// that go through Hits are not checked for visibility here, while the lock, map, palette, reset
// and match-3 buttons must be visible to count.
bool AnyHudHit(const HudControls& hud, CBaseGui* rightMenu, const hgeVector& mouse) {
    return Hits(hud.player1Button, mouse) || Hits(hud.player2Button, mouse) ||
           HitsVisible(hud.lockButton, mouse) || HitsVisible(hud.gameMapButton, mouse) ||
           Hits(hud.menuButton, mouse) || Hits(rightMenu, mouse) || OverDialogAlone(mouse) ||
           HitsPixels(hud.inventoryButton2, mouse, false) || HitsPixels(hud.inventoryButton, mouse, true) ||
           HitsPixels(hud.searchListButton, mouse, true) || Hits(hud.hintButton, mouse) ||
           Hits(hud.taskButton, mouse) || HitsPixels(hud.notepadButton, mouse, false) ||
           Hits(hud.inventory, mouse) || Hits(hud.inventoryBack, mouse) ||
           (hud.palette != nullptr && hud.palette->visible && hud.palette->HitTestRect(mouse.x, mouse.y)) ||
           HitsVisible(hud.resetButton, mouse) ||
           std::ranges::any_of(hud.match3ModeButtons, [&mouse](CBaseGui* button) { return HitsVisible(button, mouse); });
}

hgeVector MousePosition() {
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    return mouse;
}

// Strictly inside the sprite placed at its top-left corner.
bool Covers(const hgeSprite* sprite, const hgeVector& at, const hgeVector& mouse) {
    // At x 100 with a width of 50, a mouse at 101 to 149 is inside, while 100 and 150 are not. A
    // null sprite covers nothing.
    return sprite != nullptr && at.x < mouse.x && mouse.x < at.x + sprite->GetWidth() && at.y < mouse.y &&
           mouse.y < at.y + sprite->GetHeight();
}

// Packs the alpha into the top byte over white, so the picture keeps its own colours: 127.9 is cut
// to 127 and gives 0x7FFFFFFF. The alpha must stay within 0 to 255; 256 would be shifted out of
// the 32 bits and draw as 0.
uint32_t WhiteWithAlpha(float alpha) {
    return (static_cast<uint32_t>(static_cast<int>(alpha)) << 24) | 0x00FFFFFFu;
}

}  // namespace

// A canvas position of (0, 0) means none was set, and the window's position is used: canvas (0, 0)
// with window (200, 100) gives (200, 100), canvas (30, 0) gives (30, 0).
hgeVector CBaseGame::PicturePosition() const {
    return std::hypot(m_canvasPos.x, m_canvasPos.y) > 0.0f ? m_canvasPos : m_windowPos;
}

// Belongs together with m_scale in the drawing calls: the point has to move about m_scaleCentre as
// the size changes, or the picture would drift while it is scaled.
hgeVector CBaseGame::PictureDrawingPoint() const {
    return ScaledAbout(PicturePosition(), m_scale, m_scaleCentre);
}

// The play frame's own sprite is optional, and m_canvasSprite stands in for it. The result can
// still be null, so callers check it.
hgeSprite* CBaseGame::FrameCanvasSprite() const {
    if (g_controllerHooks.gameFrame(this) == GameFrame::kPlay && m_canvasPlaySprite != nullptr) {
        return m_canvasPlaySprite;
    }
    return m_canvasSprite;
}

void CBaseGame::RenderBackground() {
    RenderBackgroundPictures();
}

// The sprites share one point, scale and alpha and are drawn in list order, so a later one covers
// an earlier one where they overlap. The alpha is the game's own, unlike the canvas, which takes
// the window's.
void CBaseGame::RenderBackgroundPictures() {
    const uint32_t colour = WhiteWithAlpha(m_alpha);
    const hgeVector at = PictureDrawingPoint();
    for (hgeSprite* sprite : m_backgroundSprites) {
        DrawSpriteAt(sprite, at, 0.0f, m_scale, m_scale, &colour);
    }
}

// Each of the three known frames has its own flag; on any other frame the canvas stays hidden,
// whatever the flags say.
bool CBaseGame::IsCanvasShown() const {
    switch (g_controllerHooks.gameFrame(this)) {
    case GameFrame::kPlay:
        return m_canvasOnPlayFrame;
    case GameFrame::kFirst:
        return m_canvasOnFirstFrame;
    case GameFrame::kLast:
        return m_canvasOnLastFrame;
    case GameFrame::kOther:
        break;
    }
    return false;
}

// Fades with the sub-game window through g_subGameWindowAlpha, not with m_alpha. It uses the same
// drawing point and scale as the background, which keeps the two pictures aligned.
void CBaseGame::RenderCanvas() {
    hgeSprite* sprite = IsCanvasShown() ? FrameCanvasSprite() : nullptr;
    if (sprite != nullptr) {
        const uint32_t colour = WhiteWithAlpha(g_subGameWindowAlpha);
        DrawSpriteAt(sprite, PictureDrawingPoint(), 0.0f, m_scale, m_scale, &colour);
    }
}

// Takes the mouse position once, at the call, for hiding as well as for showing. Showing also
// turns the cursor off, so that the arrow appears in its place; hiding leaves g_cursorVisible as
// it is.
void CBaseGame::SetTranslateArrow(bool hide) {
    m_translateArrowAlpha = hide ? 0.0f : 255.0f;
    m_translateArrowAngle = hide ? 0.0f : kArrowShownAngle;
    m_translateArrowPos = MousePosition();
    if (!hide) {
        g_cursorVisible = false;
    }
}

// Nothing is drawn while a game is fading. A hidden arrow is not skipped: it goes to the animation
// manager with alpha 0.
void CBaseGame::RenderTranslateArrow() {
    if (g_controllerHooks.fadingGame() != nullptr) {
        return;
    }
    const int alpha = static_cast<int>(m_translateArrowAlpha);
    g_animationManager.Render(m_translateArrowAnim, m_translateArrowPos.x, m_translateArrowPos.y,
                              m_translateArrowAngle, nullptr, &alpha);
}

// The two moves must stay paired, with the same menuPos and no return between them: the shift is
// written into the live controls, so a missed way back would displace the buttons by the menu's
// position at each test. Without a right menu the shift is zero.
bool CBaseGame::IsMouseOverHudButtons() {
    const HudControls hud = FindHud(m_rightMenu);
    const hgeVector mouse = MousePosition();
    const hgeVector menuPos = m_rightMenu != nullptr ? m_rightMenu->pos : hgeVector();
    MoveButtons(hud, menuPos, 1.0f);
    const bool over = AnyHudHit(hud, m_rightMenu, mouse);
    MoveButtons(hud, menuPos, -1.0f);
    return over;
}

// Adds the game's own pictures to the buttons: first the window's back and the canvas, both placed
// at PicturePosition, then the icon.
bool CBaseGame::IsMouseOverHud() {
    if (IsMouseOverHudButtons()) {
        return true;
    }
    const hgeVector mouse = MousePosition();
    const hgeVector at = PicturePosition();
    if (Covers(m_windowBackSprite, at, mouse) || Covers(FrameCanvasSprite(), at, mouse)) {
        return true;
    }
    hgeSprite* icon = nullptr;
    hgeVector iconPos;
    // GetIcon has to come first, since it fills the sprite and position that Covers reads. The
    // icon counts only on the play frame.
    return GetIcon(&icon, &iconPos) && g_controllerHooks.gameFrame(this) == GameFrame::kPlay &&
           Covers(icon, iconPos, mouse);
}

// Only lifts the mark that StopBackSounds sets; no sound is started here.
void CBaseGame::StartBackSounds() {
    m_backSoundsStopped = false;
}

// The mark is set before the owner is checked, so a game without a record also counts as stopped.
// With a record, each of its background sounds goes through both stop calls.
void CBaseGame::StopBackSounds() {
    m_backSoundsStopped = true;
    if (m_owner == nullptr) {
        return;
    }
    for (TSoundDesc& sound : m_owner->SoundsBack.sounds) {
        StopSoundDescOnce(sound, true);
        StopSoundDesc(sound, true);
    }
}
