/*
 * Slides a description panel in, holds it while a timer runs down and slides it out again, with
 * layout and texts read from an XML description. LoadDesc swaps in the new description, sprites
 * and texts and restarts the slide; Update then drives StepSlide from kSlidingIn through kOnScreen
 * and kSlidingOut to kIdle, closing the dialog at the end. LayOutTexts also works out time_view,
 * which is copied into the timer only on arrival, so texts changed after that do not alter the
 * running time.
 */
#include "dialogs/hint_object_dialog.h"

#include <algorithm>

#include "core/engine/font.h"
#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "core/localization_table.h"
#include "data/binding/document_loader.h"
#include "data/records/globals.h"
#include "dialogs/control_text.h"
#include "engine/hge.h"
#include "gui/text.h"
#include "services/media/approach.h"

namespace {

// How far the first text moves for the shape of the second one.
constexpr float kEmptySecondShift = 19.0f;
constexpr float kTwoLinesShift = -7.0f;
constexpr float kNoSecondKeysShift = 8.0f;

// Counts line breaks plus one: "a\nb" gives 2, and an empty text still gives 1.
[[nodiscard]] int LineCount(const std::wstring& text) {
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), L'\n'));
}

}  // namespace

// Both are defined here because the header only forward-declares hgeResourceManager, and
// destroying the unique_ptr to it needs the whole type.
CHintObjectDialog::CHintObjectDialog() = default;
CHintObjectDialog::~CHintObjectDialog() = default;

bool CHintObjectDialog::LoadDesc(const char* fileName) {
    // Read into a local first, so a failed read leaves desc_ untouched.
    TDialogHintObj loaded;
    if (!LoadXmlWithPackFallback(fileName, "Desc", &loaded)) {
        g_hge->System_Log("Object description %s cannot be read or has no root Desc",
                          fileName != nullptr ? fileName : "");
        return false;
    }
    desc_ = std::move(loaded);
    auto resources = std::make_unique<hgeResourceManager>(desc_.Resources.c_str());
    hgeSprite* sprite = resources->GetSprite(desc_.Dialog.Sprite_Back.c_str());
    // A missing sprite is logged but does not fail the load; ShowBackground then gets null.
    if (sprite == nullptr) {
        g_hge->System_Log("Object description %s: no sprite %s", fileName, desc_.Dialog.Sprite_Back.c_str());
    }
    // The old resources go only once nothing shows a sprite of theirs.
    ShowBackground(sprite);
    resources_ = std::move(resources);
    LayOutTexts();
    // Only an idle panel is placed outright. One still moving or on screen goes on from where it
    // is towards the new view_position.
    if (slideState_ == kIdle) {
        pos = enable ? desc_.Dialog.view_position : desc_.Dialog.first_position;
    }
    slideState_ = kSlidingIn;
    return true;
}

// With a new sprite the child switches to it. Without one, the child is cleared only if it still
// shows background_, which belongs to the resources about to go; a picture set from elsewhere
// stays.
void CHintObjectDialog::ShowBackground(hgeSprite* sprite) {
    CBaseGui* back = FindChild("MainBackGround");
    if (back != nullptr && sprite != nullptr) {
        back->SetSprite(sprite);
        back->cur_frame = 0;
    } else if (back != nullptr && background_ != nullptr && back->CurrentSprite() == background_) {
        back->ClearAnimations();
    }
    background_ = sprite;
}

std::wstring CHintObjectDialog::PickText(const std::vector<std::string>& keys) {
    if (keys.empty()) {
        return {};
    }
    // Both ends are included, so three keys give 0 to 2. The empty check above keeps the upper end
    // from being -1.
    const int chosen = g_hge->Random_Int(0, static_cast<int>(keys.size()) - 1);
    return g_localizationTable.Localize(keys[static_cast<size_t>(chosen)].c_str());
}

CText* CHintObjectDialog::FillText(const char* childName, const hgeVector& position, float width,
                                   float height, const std::wstring& text) {
    auto* child = dynamic_cast<CText*>(FindChild(childName));
    if (child == nullptr) {
        return nullptr;
    }
    child->SetPos(position.x, position.y);
    child->frame_rect.w = static_cast<int32_t>(width);
    child->frame_rect.h = static_cast<int32_t>(height);
    child->SetText(WrappedToFit(*child, text));
    return child;
}

// The second list then holds one key, even if that key is empty, so LayOutTexts no longer takes
// its case for no keys.
void CHintObjectDialog::SetTextKeys(const std::string& first, const std::string& second) {
    desc_.Dialog.list_text = {first};
    desc_.Dialog.list_text_second = {second};
    LayOutTexts();
}

void CHintObjectDialog::LayOutTexts() {
    const TDialogHintObjDesc& panel = desc_.Dialog;
    const std::wstring first = PickText(panel.list_text);
    CText* firstText =
        FillText("text_desc", panel.text_position + hgeVector(0.0f, g_gameParams.object_dialog_y_delta),
                 panel.width_text, panel.height_text, first);
    // Only the first text sets the time, before wrapping adds line breaks to it.
    SetViewTimeForText(first);
    const std::wstring second = PickText(panel.list_text_second);
    static_cast<void>(FillText("text_desc_second", panel.text_position_second, panel.width_text_second,
                               panel.height_text_second, second));
    if (firstText == nullptr) {
        return;
    }
    float shift = 0.0f;
    // This test must come first, because PickText returns an empty text for no keys too and the
    // next branch would take it.
    if (panel.list_text_second.empty()) {
        shift = kNoSecondKeysShift;
    } else if (second.empty()) {
        shift = kEmptySecondShift;
    } else if (LineCount(firstText->text) == 2) {
        // Counts the lines of the child's text as wrapped, not of the localised string.
        shift = kTwoLinesShift;
    }
    // Added to the position FillText has just set, so repeated layouts do not add up. At y 100, a
    // two-line first text ends at 93.
    firstText->SetPos(firstText->pos.x, firstText->pos.y + shift);
}

void CHintObjectDialog::SetViewTimeForText(const std::wstring& text) {
    if (!text.empty()) {
        // 40 characters at a coefficient of 0.05 give 2. For an empty text the description's own
        // time_view stands.
        desc_.Dialog.time_view = static_cast<float>(text.size()) * g_gameParams.dialog_timeByText_coeff;
    }
}

void CHintObjectDialog::Update(float dt) {
    const bool buttonDown = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    CXDialog::Update(dt);
    // Only the frame in which the button goes down counts as a press; holding it does nothing
    // more.
    StepSlide(buttonDown && !buttonWasDown_);
    buttonWasDown_ = buttonDown;
}

void CHintObjectDialog::StepSlide(bool pressed) {
    const TDialogHintObjDesc& panel = desc_.Dialog;
    switch (slideState_) {
        case kSlidingIn:
            if (!ApproachPoint(&pos, &panel.view_position, panel.interpolate_coeff)) {
                slideState_ = kOnScreen;
                timer_ = panel.time_view;
            }
            // Tested after the arrival, so a press in that same frame still sends the panel out.
            if (pressed) {
                slideState_ = kSlidingOut;
            }
            break;
        case kOnScreen:
            ApproachValue(&timer_, 0.0f, 1.0f);
            if (timer_ <= 0.0f || pressed) {
                slideState_ = kSlidingOut;
            }
            break;
        case kSlidingOut:
            // Presses are ignored from here on; false from ApproachPoint means the panel has
            // arrived.
            if (!ApproachPoint(&pos, &panel.first_position, panel.interpolate_coeff)) {
                Close(1);
                slideState_ = kIdle;
            }
            break;
        default:
            break;
    }
}

void CHintObjectDialog::Show() {
    CXDialog::Show();
    buttonWasDown_ = true;
}
