/*
 * Supplies the angle readings, mouse button tests and opacity tests that the small puzzles build
 * their rules on. A test on a turned piece does not turn the picture: the mouse point is turned
 * back about the cell, and the unturned picture is then tested at that point. Cell positions are
 * relative to the field, mouse points are not, so FieldOrigin is added or taken off along the way.
 */
#include "minigames/template_puzzles/template_puzzle_game.h"

#include <cmath>
#include <numbers>

#include "core/engine/sprite.h"
#include "core/engine/texture_utils.h"
#include "core/globals.h"
#include "engine/hge.h"
#include "minigames/framework/field_mini_game.h"
#include "services/media/sprite_drawing.h"

namespace {

constexpr float kPuzzleAlphaThreshold = 0.1f;
constexpr double kTurn = 2.0 * std::numbers::pi;
// The readings take π as 3.14, as the descriptions' angles were written for it.
constexpr float kReadingPi = 3.14f;

}  // namespace

double ScreenAngle(const hgeVector& centre, const hgeVector& point) {
    const double angle = std::atan2(static_cast<double>(point.y - centre.y), static_cast<double>(point.x - centre.x));
    // atan2 gives negative angles above the centre: straight up is -π/2 and becomes 3π/2.
    return angle < 0.0 ? angle + kTurn : angle;
}

int DiscReading(float angle) {
    // Worked out wider and then stored as a float, so 225.00000x reads as 225.
    const auto degrees = static_cast<float>(static_cast<double>(angle) * 180.0 / static_cast<double>(kReadingPi));
    // 0.785 reads exactly 45, but a true π gives 180.09 and reads 181, so steps meant for this
    // reading should be fractions of 3.14.
    const float rounded = std::ceil(degrees);
    const int reading = static_cast<int>(rounded);
    return reading >= 360 ? reading - 360 : reading;
}

bool CTemplatePuzzleGame::Init() {
    CFindWords::Init();
    return true;
}

void CTemplatePuzzleGame::RenderBackground() {
    RenderBack();
    CTemplateMiniGame::RenderBackground();
}

void CTemplatePuzzleGame::RenderBack() {
    hgeSprite* back = nullptr;
    hgeVector at;
    if (GetIcon(&back, &at)) {
        const uint32_t colour = SceneDrawColour();
        DrawSpriteAt(back, at, 0.0f, 1.0f, 1.0f, &colour);
    }
}

bool CTemplatePuzzleGame::Held() {
    return g_hge->Input_GetKeyState(HGEK_LBUTTON);
}

bool CTemplatePuzzleGame::Pressed() {
    return g_hge->Input_KeyDown(HGEK_LBUTTON);
}

bool CTemplatePuzzleGame::Released() {
    return g_hge->Input_KeyUp(HGEK_LBUTTON);
}

hgeSprite* CTemplatePuzzleGame::FirstPicture(const TSpriteStates& cell) {
    return cell.state_sprites.empty() ? nullptr : cell.state_sprites.front();
}

bool CTemplatePuzzleGame::OpaqueAt(hgeSprite* picture, const hgeVector& corner, const hgeVector& point) {
    // With the corner at (100, 50), the screen point (130, 60) is tested at (30, 10) of the
    // picture.
    return picture != nullptr && HitTestSpritePixel(picture, point - corner, 0.0f, kPuzzleAlphaThreshold, false, false, 0, false, false);
}

hgeVector CTemplatePuzzleGame::TurnedBackPoint(const TSpriteStates& cell, const hgeVector& point) const {
    hgeVector offset = point - FieldOrigin() - cell.position;
    // Rotating by minus the angle undoes the cell's own turn; the offset must be taken from the
    // cell's position, the centre of that turn.
    offset.Rotate(-cell.current_angle);
    return FieldOrigin() + cell.position + offset;
}

bool CTemplatePuzzleGame::TurnedBackHit(const TSpriteStates& cell, hgeSprite* picture, const hgeVector& point) const {
    if (picture == nullptr) {
        return false;
    }
    hgeVector hot;
    picture->GetHotSpot(&hot.x, &hot.y);
    const hgeVector turned = TurnedBackPoint(cell, point);
    return OpaqueAt(picture, FieldOrigin() + cell.position - hot, turned);
}
