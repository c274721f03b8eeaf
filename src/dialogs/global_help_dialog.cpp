/*
 * Pages through help pictures by position in the current profile's list of page numbers, each
 * position leading through its number to a sprite loaded from the dialog's own script. Load has to
 * come before Show, which needs the pictures and opens on the last listed page. A click on either
 * button reaches TurnPage, which starts the fade, moves the position and refreshes picture and
 * buttons. Update then runs the fade down while Render draws the old page over the new one.
 */
#include "dialogs/global_help_dialog.h"

#include <sstream>
#include <string>

#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "dialogs/dialog_helpers.h"
#include "dialogs/player_progress.h"
#include "engine/hge.h"
#include "services/media/approach.h"
#include "services/media/sprite_drawing.h"

namespace {

constexpr float kFadeSpeed = 500.0f;  // alpha units per second: a turn fades in about half a second
// Same value as Show computes for an empty list, 0 - 1, so a missing profile and an empty list
// both stop at the page < 0 checks.
constexpr int kNoPage = -1;

}  // namespace

CGlobalHelpDialog::CGlobalHelpDialog() = default;

CGlobalHelpDialog::~CGlobalHelpDialog() {
    // The subscriptions made in Load carry this pointer; left in place, a later event would call a
    // handler on a destroyed dialog.
    g_eventDispatcher.RemoveSubscriber(this);
}

bool CGlobalHelpDialog::Load() {
    CXDialog::Load();
    Reset();
    SubscribeButton("button_next", OnNext);
    SubscribeButton("button_prev", OnPrev);
    // The sender is the CBlackBlender part, a second base whose address differs from the dialog's
    // own; the handler still gets the whole dialog.
    g_eventDispatcher.Subscribe(kFaderEvents, kFaderBlack, static_cast<CBlackBlender*>(this), this, OnBlack);
    LoadPages();
    return true;
}

// Without the button its page turn is simply not offered.
void CGlobalHelpDialog::SubscribeButton(const char* name, void (*handler)(void*, void*)) {
    if (CBaseGui* button = FindChild(name)) {
        g_eventDispatcher.Subscribe(0, kGuiClick, button, this, handler);
        return;
    }
    g_hge->System_Log("Help dialog '%s': no button '%s'", GetName().c_str(), name);
}

void CGlobalHelpDialog::LoadPages() {
    page_pictures.clear();
    const std::string script = GetProperty("pages_res");
    resources = std::make_unique<hgeResourceManager>(script.empty() ? nullptr : script.c_str());
    std::istringstream names(GetProperty("pages"));
    // Names are split at whitespace, so an empty key gives no pages.
    for (std::string name; names >> name;) {
        hgeSprite* picture = resources->GetSprite(name.c_str());
        if (picture == nullptr) {
            g_hge->System_Log("Help dialog '%s': no page picture '%s' in '%s'", GetName().c_str(), name.c_str(),
                              script.c_str());
        }
        // A missing sprite is stored as null to keep the indexes aligned: with the name at index 1
        // skipped, page number 3 would show the name at index 4.
        page_pictures.push_back(picture);
    }
}

void CGlobalHelpDialog::Clear() {
    CXDialog::Clear();
    // These pointers refer to sprites of the resource manager, so they are dropped before it is
    // destroyed.
    fading_picture = nullptr;
    page_pictures.clear();
    resources.reset();
}

const std::vector<int32_t>* CGlobalHelpDialog::PageNumbers() {
    const TProfileProgress* progress = CurrentPlayerProgress();
    return progress != nullptr ? &progress->helpPagesSeen : nullptr;
}

// Looks up in two steps, both range checked. With page numbers {0, 3, 5}, position 1 gives number
// 3 and so page_pictures[3].
hgeSprite* CGlobalHelpDialog::PictureAt(int position) const {
    const std::vector<int32_t>* numbers = PageNumbers();
    if (numbers == nullptr || position < 0 || position >= static_cast<int>(numbers->size())) {
        return nullptr;
    }
    const int number = (*numbers)[position];
    if (number < 0 || number >= static_cast<int>(page_pictures.size())) {
        return nullptr;
    }
    return page_pictures[number];
}

void CGlobalHelpDialog::Show() {
    CXDialog::Show();
    const std::vector<int32_t>* numbers = PageNumbers();
    // Three listed numbers open position 2, the last one in the list.
    page = numbers != nullptr ? static_cast<int>(numbers->size()) - 1 : kNoPage;
    ShowPage();
    UpdateButtons();
}

void CGlobalHelpDialog::ShowPage() {
    CBaseGui* main = FindChild("MainBackGround");
    if (page < 0 || page >= static_cast<int>(page_pictures.size()) || main == nullptr) {
        return;
    }
    main->ClearAnimations();
    const std::vector<int32_t>* numbers = PageNumbers();
    const int number = numbers != nullptr && page < static_cast<int>(numbers->size()) ? (*numbers)[page] : kNoPage;
    if (number >= static_cast<int>(page_pictures.size())) {
        g_hge->System_Log("Help dialog '%s': page number %d has no picture (%zu pictures)", GetName().c_str(),
                          number, page_pictures.size());
    }
    hgeSprite* picture = PictureAt(page);
    if (picture == nullptr) {
        return;
    }
    main->SetSprite(picture);
    main->cur_frame = 0;
    // Copied after SetSprite, so that it takes the frame_rect in force with the new picture.
    main->base_rect = main->frame_rect;
}

void CGlobalHelpDialog::UpdateButtons() {
    const std::vector<int32_t>* numbers = PageNumbers();
    const int count = numbers != nullptr ? static_cast<int>(numbers->size()) : 0;
    // With three numbers, position 2 hides this button because 3 < 3 fails, and position 1 shows
    // both.
    SetShownAndEnabled(FindChild("button_next"), page + 1 < count);
    // Hidden on page 0 and also without any page (page -1: a new player opening the help
    // before the first game), where a shown "button_prev" would be a button that turns nothing.
    SetShownAndEnabled(FindChild("button_prev"), page > 0);
}

void CGlobalHelpDialog::TurnPage(bool forward) {
    const std::vector<int32_t>* numbers = PageNumbers();
    if (fade_alpha > 0.0f || page_pictures.empty() || numbers == nullptr || page < 0 ||
        page >= static_cast<int>(numbers->size()) || (*numbers)[page] == kNoPage) {
        return;
    }
    fade_alpha = 255.0f;
    // Taken before page changes; afterwards PictureAt would return the new page and it would fade
    // over itself.
    fading_picture = PictureAt(page);
    page += forward ? 1 : -1;
    ShowPage();
    UpdateButtons();
}

void CGlobalHelpDialog::Update(float dt) {
    CXDialog::Update(dt);
    CBlackBlender::Update(dt);
    if (!ApproachValue(&fade_alpha, 0.0f, kFadeSpeed)) {
        fading_picture = nullptr;
    }
}

// The pages are drawn under the fading page and the buttons, so the GUI file marks them
// "manual_render".
void CGlobalHelpDialog::RenderPage(const char* name) {
    if (CBaseGui* child = FindChild(name)) {
        RenderChildInPlace(*this, *child);
    }
}

void CGlobalHelpDialog::Render() {
    RenderPage("BgBackGround");
    RenderPage("MainBackGround");
    if (fading_picture != nullptr) {
        // The alpha goes in the top byte over white, so only opacity changes: 127.5 is cut to 127
        // and gives 0x7FFFFFFF.
        const uint32_t colour = static_cast<uint32_t>(fade_alpha) << 24 | 0x00FFFFFFu;
        DrawSpriteAt(fading_picture, pos, 0.0f, 1.0f, 1.0f, &colour);
    }
    CXDialog::Render();
    CBlackBlender::Render();
}

// The caller's result is dropped, so each way of closing reports 1.
void CGlobalHelpDialog::Close(int) {
    CXDialog::Close(1);
}

void CGlobalHelpDialog::OnNext(void*, void* dialog) {
    static_cast<CGlobalHelpDialog*>(dialog)->TurnPage(true);
}

void CGlobalHelpDialog::OnPrev(void*, void* dialog) {
    static_cast<CGlobalHelpDialog*>(dialog)->TurnPage(false);
}

void CGlobalHelpDialog::OnBlack(void*, void* dialog) {
    static_cast<CGlobalHelpDialog*>(dialog)->Close(1);
}
