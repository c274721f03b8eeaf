/*
 * Turns the polled left button into clicks: each Update compares it with the value kept in
 * was_down and moves a state machine whose state number also selects the animation. A push button
 * is pressed on the press and sends its click on the release, while a toggle changes on the
 * release. g_hoverButton holds the button that has claimed the mouse, and the others then count as
 * not hovered. Check boxes hook in through OnToggle, where checking a radio box sets the others of
 * its layer back to normal. Render lays the hover look over the normal one by hover_fade.
 */
#include "gui/button.h"

#include <algorithm>
#include <cmath>

#include "core/engine/resource_manager.h"
#include "core/engine/sprite.h"
#include "core/engine/texture_utils.h"
#include "gui/globals.h"
#include "gui/gui_layer.h"
#include "gui/gui_manager.h"
#include "gui/mouse_input.h"
#include "services/cursor_manager.h"
#include "services/media/approach.h"
#include "services/media/sound_manager.h"

namespace {

constexpr float kButtonAlphaThreshold = 0.1f;
constexpr float kHoverFadeSpeed = 800.0f;
constexpr int kMainMenuLayer = 1;
constexpr const char* kDefaultCursor = "spt_cursor_hand-finger";
constexpr const char* kClickSound = "button_click";

}  // namespace

CButton::~CButton() {
    // While a pointer to a deleted button stayed here, it would differ from the living buttons and
    // their Update would ignore the mouse.
    if (g_hoverButton == this) {
        g_hoverButton = nullptr;
    }
}

void CButton::SetState(int n) {
    SetAnimation(n);
    state = n;
}

void CButton::SetEnabled(bool e) {
    const bool wasEnabled = enable;
    enable = e;
    // Enabling an enabled button keeps its state, so ApplyGameType can repeat the call every frame
    // without undoing a hover or a press. A change of the switch does reset it: a checked toggle
    // that is disabled and enabled again comes back unchecked.
    if (!(wasEnabled && e)) {
        SetState(e ? kNormal : kDisabled);
    }
}

bool CButton::Load() {
    CBaseGui::Load();
    // The client size narrows or widens the box test alone; the circle test goes by frame_rect.
    base_rect = frame_rect;
    if (const std::string w = GetProperty("client_width"); !w.empty()) {
        base_rect.w = GetPropertyInt("client_width");
    }
    if (const std::string h = GetProperty("client_height"); !h.empty()) {
        base_rect.h = GetPropertyInt("client_height");
    }
    // Another or an absent subtype leaves the shape as it was, a circle by default.
    if (const std::string shape = GetProperty("subtype"); shape == "circle") {
        subtype = kCircle;
    } else if (shape == "box") {
        subtype = kBox;
    }
    toggle = GetProperty("subsubtype") == "pressed";
    standart = GetPropertyFlag("standart");
    special = GetPropertyFlag("special");
    first_frame_test = GetPropertyFlag("first_frame_test");
    over_sound = GetProperty("over_sound");
    press_sound = GetProperty("press_sound");
    if (const std::string mask = GetProperty("mask_sprite"); !mask.empty() && resources != nullptr) {
        mask_sprite = resources->GetSprite(mask.c_str());
    }
    cursor = GetProperty("cursor");
    if (cursor.empty()) {
        cursor = kDefaultCursor;
    }
    exception_no_alpha = GetPropertyFlag("exception_no_alpha");
    skip_render_first_layer = GetPropertyFlag("skip_render_first_layer");
    exception_prior = GetPropertyFlag("exception_prior");
    return true;
}

bool CButton::HitTest(const hgeVector& p) {
    return HitTestPixel(p.x, p.y, true);
}

bool CButton::HitTestPixel(float x, float y, bool useMask) {
    // With first_frame_test the outline does not change with the state. The index is still
    // cur_frame, which may lie beyond the frames of this animation, hence the range check.
    SpriteAnimation* animation = first_frame_test ? GetFirstAnimation() : GetCurrentAnimation();
    if (animation == nullptr) {
        return false;
    }
    const bool frameInRange = cur_frame >= 0 && cur_frame < static_cast<int>(animation->frames.size());
    // Pixels are tested in the main menu layer for a button that is not standart and has a valid
    // frame; special forces the pixel test everywhere, and then a frame out of range hits nothing
    // unless a mask is used.
    const bool byShape = standart || !frameInRange || g_guiManager.currentLayer != kMainMenuLayer;
    if (byShape && !special) {
        return HitTestShape(x, y);
    }
    hgeSprite* sprite = mask_sprite != nullptr && useMask ? mask_sprite
                        : frameInRange                   ? animation->frames[cur_frame].sprite
                                                         : nullptr;
    if (sprite == nullptr) {
        return false;
    }
    hgeVector hotSpot;
    sprite->GetHotSpot(&hotSpot.x, &hotSpot.y);
    // The point is made relative to the sprite: with pos (200, 100), hot spot (16, 16) and the
    // mouse at (230, 110) the pixel tested is (46, 26).
    return HitTestSpritePixel(sprite, hgeVector(x, y) - pos + hotSpot, 0.0f, kButtonAlphaThreshold, false, false, 0, false,
                              true);
}

bool CButton::HitTestShape(float x, float y) const {
    if (subtype == kCircle) {
        const hgeVector centre = GetCentre();
        // The radius is half the frame's width; the height plays no part in it.
        return std::hypot(x - centre.x, y - centre.y) <= static_cast<float>(frame_rect.w) / 2.0f;
    }
    if (subtype == kBox) {
        // Both edges belong to the box: at pos.x 100 and width 80 it reaches from 100 to 180
        // inclusive.
        return pos.x <= x && x <= pos.x + static_cast<float>(base_rect.w) && pos.y <= y &&
               y <= pos.y + static_cast<float>(base_rect.h);
    }
    return false;
}

bool CButton::IsLit() {
    return state == kNormal || (state == kPressed && toggle);
}

void CButton::PlayPressSound() {
    if (!press_sound.empty()) {
        PlayGuiSound(press_sound.c_str());
    }
}

void CButton::RequestCursor() const {
    if (cursor.empty()) {
        return;
    }
    // An unknown cursor name leaves the earlier request standing.
    if (const int kind = CCursorManager::FindCursorKind(cursor.c_str()); kind != -1) {
        g_requestedCursor = kind;
    }
}

void CButton::NoteClick() const {
    if (g_guiHooks.buttonClicked != nullptr) {
        g_guiHooks.buttonClicked(unique_name);
    }
}

void CButton::Update(float dt) {
    CBaseGui::Update(dt);
    if (!active) {
        return;
    }
    const bool down = LeftButtonDown();
    bool over = HitTest(MousePosition());
    if (g_hoverButton != nullptr && g_hoverButton != this) {
        over = false;
    }
    // Cleared by the previous frame's button, not the present one, so the flag survives the frame
    // of the release, where UpdatePressed reads it.
    if (!was_down) {
        pressed_inside = false;
    }
    if (over && down && !was_down) {
        pressed_inside = true;
    }
    // A press that began elsewhere starts nothing here.
    if (down && state == kNormal) {
        // was_down is not written on this way out. When the button is released over the control,
        // the kNormal case runs first and just goes to hover, so that release makes no click.
        return;
    }
    // A button with exception_prior reacts without claiming the mouse, so a button updated after
    // it can react in the same place.
    if (enable && visible && over && !exception_prior) {
        g_hoverButton = this;
    }
    switch (state) {
        case kNormal:
            if (over && visible) {
                FireGuiEvent(kGuiEnter);
                SetState(kHover);
                if (!over_sound.empty()) {
                    PlayGuiSound(over_sound.c_str());
                }
            }
            break;
        case kHover:
            UpdateHover(over, down, dt);
            break;
        case kPressed:
        case kPressedHover:
            UpdatePressed(over, down, dt);
            break;
        // Keeps its state and look; any release over it is a click, even when the press began
        // elsewhere.
        case kPassive:
            if (over) {
                RequestCursor();
                if (was_down && !down) {
                    FireGuiEvent(kGuiClick);
                }
            }
            break;
        default:
            break;
    }
    was_down = down;
    if (over) {
        g_mouseOverButton = true;
    }
}

void CButton::UpdateHover(bool over, bool down, float dt) {
    RequestCursor();
    if (!over) {
        SetState(kNormal);
        return;
    }
    if (was_down && !down && toggle) {
        // The state changes before the event, so click handlers find the box checked; the rest of
        // its group is unchecked after them, by OnToggle.
        SetState(kPressed);
        FireGuiEvent(kGuiClick);
        OnToggle(true);
        PlayPressSound();
        NoteClick();
        Process(dt);
    } else if (down && !was_down && !toggle) {
        // The sound and the buttonClicked hook come with the press, while kGuiClick waits for the
        // release in UpdatePressed.
        SetState(kPressed);
        PlayPressSound();
        NoteClick();
    }
}

void CButton::UpdatePressed(bool over, bool down, float dt) {
    if (!over) {
        SetState(kPressed);
        Process(dt);
    } else if (animations.size() > 2) {
        SetState(kPressedHover);
        Process(dt);
    }
    // pressed_inside keeps a press that began elsewhere and was dragged in from unchecking the
    // toggle.
    if (pressed_inside && over && was_down && !down && toggle) {
        SetState(kNormal);
        FireGuiEvent(kGuiToggleOff);
        OnToggle(false);
    } else if (!toggle && !down) {
        // The release counts wherever the mouse is.
        SetState(kNormal);
        // A button with its own press_sound has already played it on the press.
        if (press_sound.empty()) {
            PlayGuiSound(kClickSound);
        }
        FireGuiEvent(kGuiClick);
        OnToggle(true);
    }
    // The state is read again because OnToggle may have set a radio box back to pressed.
    if (state == kPressed || state == kPressedHover) {
        g_heldButtons.insert(unique_name);
    }
}

void CButton::RenderWithAlpha(int drawnAlpha) {
    const int saved = alpha;
    // Written to the field rather than through SetAlpha, which would pass the value on to the
    // child layer too.
    alpha = drawnAlpha;
    CBaseGui::Render();
    alpha = saved;
}

// The normal look is the base; the hover look fades in over it and out again.
void CButton::Render() {
    if (exception_no_alpha) {
        CBaseGui::Render();
        return;
    }
    // The last draw may have left the hover animation selected, so the look is taken from the
    // state anew.
    SetAnimation(state);
    if (state == kHover) {
        SetAnimation(kNormal);
    }
    const int hover = static_cast<int>(hover_fade);
    // A cross-fade instead of an overlay: with alpha 255 and hover_fade 100 the base is drawn at
    // 155, and the hover look at slightly more than 100 after this frame's step.
    const bool fadeBase = skip_render_first_layer && state == kHover && alpha >= hover;
    RenderWithAlpha(fadeBase ? 255 - hover : alpha);
    const float target = state == kHover ? 255.0f : 0.0f;
    ApproachValueSnap(&hover_fade, &target, kHoverFadeSpeed);
    if (state == kHover || (state == kNormal && hover_fade > 0.0f)) {
        SetAnimation(kHover);
        if (hover_fade > 0.0f) {
            // This second CBaseGui::Render in one frame sends no second press, since the first has
            // already stored mouse_was_down.
            RenderWithAlpha(std::min(alpha, static_cast<int>(hover_fade)));
        }
    }
}

bool CCheckBox::Load() {
    CButton::Load();
    subtype = kBox;
    toggle = true;
    // An absent key gives 0, a plain check box, in place of the initial -1, which would count as a
    // radio box.
    mutex = GetPropertyInt("mutex");
    return true;
}

// The child layer that holds the box, else the current layer.
CGuiLayer* CCheckBox::GroupLayer() {
    // The box holds no link to its layer, so the child layers of the mapped controls are searched
    // for it.
    for (const auto& [serial, control] : g_guiManager.control_map) {
        CGuiLayer* layer = control->ChildLayer();
        if (layer == nullptr) {
            continue;
        }
        const auto& controls = layer->controls;
        if (std::any_of(controls.begin(), controls.end(), [this](const auto& c) { return c.get() == this; })) {
            return layer;
        }
    }
    return g_guiManager.Layer(g_guiManager.currentLayer);
}

void CCheckBox::UncheckOthers(bool checked) {
    if (mutex == 0 || !checked) {
        return;
    }
    CGuiLayer* layer = GroupLayer();
    if (layer == nullptr) {
        return;
    }
    for (const auto& control : layer->controls) {
        // The mutex values are not compared: boxes with 1 and 2 in one layer are one group.
        // Disabled boxes keep their state.
        if (control.get() == this || control->GetMutex() == 0 || !control->enable) {
            continue;
        }
        if (auto* other = dynamic_cast<CButton*>(control.get())) {
            // Set directly, so the boxes unchecked this way send no kGuiToggleOff.
            other->SetState(kNormal);
        }
    }
}

void CCheckBox::OnToggle(bool checked) {
    if (checked || mutex == 0) {
        UncheckOthers(checked);
    } else {
        // UpdatePressed has already set the state to normal and sent kGuiToggleOff; this puts the
        // check back.
        SetState(kPressed);
    }
}

void CCheckBox::SetChecked(bool c) {
    // A change from code sends no event and plays no sound, but still clears the rest of the
    // group.
    SetState(c ? kPressed : kNormal);
    UncheckOthers(c);
}
