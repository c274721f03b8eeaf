/*
 * Shows one tutorial hint as a bubble with up to two swinging arrows. ShowHint copies a step's
 * description into the child controls and fields, opens the dialog and starts the arrows. From
 * then on Render does both jobs, moving the arrows and the appear effect and drawing the result,
 * since Update is empty. The sprites are borrowed, so ForgetSprites has to run before their owner
 * frees them.
 */
#include "dialogs/hint_dialog.h"

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/localization_table.h"
#include "data/records/hint_behaviour_desc.h"
#include "dialogs/dialog_helpers.h"
#include "engine/hge.h"
#include "gui/button.h"
#include "gui/text.h"
#include "scenes/profile_manager.h"
#include "services/camera.h"
#include "services/media/approach.h"
#include "services/media/sprite_drawing.h"

namespace {

// How many renders after Show draw only the arrows, while the dialog settles its effect.
constexpr int kArrowOnlyRenders = 2;

void PlaceChild(CBaseGui* child, const hgeVector& position) {
    if (child != nullptr) {
        child->SetPosV(position);
    }
}

void OfferButton(CBaseGui* button, bool offered, const hgeVector& position) {
    SetShownAndEnabled(button, offered);
    PlaceChild(button, position);
}

// A null sprite has zero size, so callers need no test of their own.
hgeVector SpriteSize(hgeSprite* sprite) {
    return sprite != nullptr ? hgeVector(sprite->GetWidth(), sprite->GetHeight()) : hgeVector();
}

}  // namespace

bool CHintDialog::Load() {
    CXDialog::Load();
    text_desc = dynamic_cast<CText*>(FindChild("text_desc"));
    // The dialog is drawn by exactly one path: the render callback when manual_render is set, else
    // with the other dialogs. FillControls sets this again for each hint.
    manual_render = !upper_gui;
    return true;
}

void CHintDialog::Show() {
    CXDialog::Show();
    scale = 0.0f;
    // Restarts the count that Render uses to hold back the bubble.
    render_count = 0;
}

void CHintDialog::Close(int result) {
    CProfile* profile = g_profileManager.GetCurrentProfile();
    // Without a profile the splash stays open and keeps its sprites, which is why the engine's
    // Clear calls ForgetSprites instead of relying on Close.
    if (profile == nullptr) {
        return;
    }
    CXDialog::Close(result);
    // Both pressed states mean ticked; they differ only in whether the mouse is over the box.
    if (const auto* kill = dynamic_cast<const CButton*>(FindChild("ch_kill_tutorial"));
        kill != nullptr && (kill->state == CButton::kPressed || kill->state == CButton::kPressedHover)) {
        profile->progress.tutorialEnabled = 0;
    }
    DropArrows();
}

void CHintDialog::DropArrows() {
    arrows = {};
}

void CHintDialog::ForgetSprites() {
    back_sprite = nullptr;
    image_sprite = nullptr;
    DropArrows();
}

void CHintDialog::GetContentRect(IntRect& out) {
    // Without a background the caller's rectangle is left as it was.
    if (back_sprite != nullptr) {
        const hgeVector size = SpriteSize(back_sprite);
        out = {0, 0, static_cast<int32_t>(size.x), static_cast<int32_t>(size.y)};
    }
}

bool CHintDialog::HitTestRect(float x, float y) {
    if (back_sprite == nullptr) {
        return false;
    }
    const hgeVector size = SpriteSize(back_sprite);
    // The edges count as inside: at back_pos.x 100 and a width of 200, x from 100 to 300 hits.
    return back_pos.x <= x && x <= back_pos.x + size.x && back_pos.y <= y && y <= back_pos.y + size.y;
}

void CHintDialog::ShowHint(const THintDesc& desc) {
    FillControls(desc);
    Show();
    // Both arrows are restarted even when a sprite is null, so an arrow of the previous hint
    // cannot linger.
    StartArrow(arrows[0], desc.arrow_sprite, desc.array_pos, desc.array_rotate);
    StartArrow(arrows[1], desc.arrow_sprite2, desc.array_pos2, desc.array_rotate2);
}

void CHintDialog::FillControls(const THintDesc& desc) {
    global = desc.global;
    back_sprite = desc.back_sprite;
    back_pos = desc.back_positions;
    PlaceChild(FindChild("ch_kill_tutorial"), desc.check_positions);
    image_sprite = desc.image_sprite;
    image_offset = desc.image_local_pos;
    if (text_desc != nullptr) {
        text_desc->frame_rect.w = static_cast<int32_t>(desc.text_width);
        text_desc->frame_rect.h = static_cast<int32_t>(desc.text_height);
        text_desc->SetText(g_localizationTable.Localize(desc.text.c_str()));
        text_desc->SetPosV(desc.text_local_pos);
        text_desc->SetFontByName(desc.font.c_str());
    }
    OfferButton(FindChild("button_no"), desc.no_button, desc.no_button_pos);
    OfferButton(FindChild("button_yes"), desc.yes_button, desc.yes_button_pos);
    OfferButton(FindChild("button_ok"), desc.ok_button, desc.ok_button_pos);
    arrow_range = desc.range_arrow_modulations;
    arrow_speed = desc.coeff_speed_arrow_modulations;
    upper_gui = desc.upper_gui;
    // Below the controls the render callback draws the splash itself; above them it goes
    // with the other dialogs.
    manual_render = !upper_gui;
    CBaseGui* query = FindChild("text_query");
    SetShownAndEnabled(query, desc.view_query_skip);
    PlaceChild(query, desc.query_skip_pos);
}

void CHintDialog::StartArrow(Arrow& arrow, hgeSprite* sprite, const hgeVector& centre, float rotation) {
    arrow = {sprite, centre, centre, rotation, true};
}

void CHintDialog::Render() {
    // A global hint moves with the camera: offsets of 50 and 20 shift it by -50 in x and +20 in y.
    // Other hints stay fixed on the screen.
    const hgeVector shift = global ? hgeVector(-g_camera.offsetX, g_camera.offsetY) : hgeVector();
    // Drawn first, so the bubble covers the arrows where they overlap.
    for (Arrow& arrow : arrows) {
        SwingAndDrawArrow(arrow, shift);
    }
    // Calls the base class directly, because this class's own Update does nothing; without it the
    // appear effect would stand still.
    CXDialog::Update(g_hge->Timer_GetDelta());
    // The count goes from 0 to 1 to 2 on the first two renders, which stop here; the third draws
    // the bubble.
    if (render_count < kArrowOnlyRenders) {
        ++render_count;
        return;
    }
    RenderContent(shift);
}

void CHintDialog::SwingAndDrawArrow(Arrow& arrow, const hgeVector& shift) {
    if (arrow.sprite == nullptr) {
        return;
    }
    hgeVector swing(arrow_range, 0.0f);
    swing.Rotate(arrow.rotation);
    const hgeVector target = arrow.forward ? arrow.centre + swing : arrow.centre - swing;
    // A false result turns the arrow round. With range 3, rotation 0 and a centre at x 100, the
    // targets alternate between 103 and 97.
    if (!ApproachPoint(&arrow.current, &target, arrow_speed)) {
        arrow.forward = !arrow.forward;
    }
    const uint32_t colour = WhiteWithAlpha(GetAlpha());
    DrawSpriteAt(arrow.sprite, arrow.current + shift, arrow.rotation, 1.0f, 1.0f, &colour);
}

// The background and the picture zoom with the dialog's appear effect about the
// background's centre; the children follow the background.
void CHintDialog::RenderContent(const hgeVector& shift) {
    const float effectScale = effect_value / 100.0f;
    const hgeVector half(static_cast<float>(frame_rect.w) / 2.0f, static_cast<float>(frame_rect.h) / 2.0f);
    // Keeps the centre in place while the size changes: for a 200 by 100 frame at effect_value 50,
    // half is (100, 50) and the corner moves by (50, 25).
    const hgeVector at = back_pos + half * (1.0f - effectScale);
    const uint32_t colour = WhiteWithAlpha(static_cast<int>(effect_alpha));
    if (back_sprite != nullptr) {
        DrawSpriteAt(back_sprite, at + shift, 0.0f, effectScale, effectScale, &colour);
    }
    if (image_sprite != nullptr) {
        DrawSpriteAt(image_sprite, at + image_offset + shift, 0.0f, effectScale, effectScale, &colour);
    }
    // The children are drawn relative to pos, so it carries the camera shift during the base
    // Render only and is then put back to the unshifted place.
    pos = at + shift;
    CXDialog::Render();
    pos = at;
}
