/*
 * Draws every pair of credits through the same two text controls, refilling and moving them for
 * each entry, and keeps the roll going without end. Render and Update share the entries
 * themselves: Render marks in bool_value which entries are inside the window, and the next Update
 * moves their float_value, used as alpha, towards 255 or 0. Update also moves the scroll. Once
 * something has been shown and nothing is visible any more, Render puts the roll back below the
 * window.
 */
#include "dialogs/credits.h"

#include <algorithm>

#include "core/text.h"
#include "data/binding/document_loader.h"
#include "gui/rich_text.h"
#include "scenes/globals.h"
#include "services/media/approach.h"

namespace {

constexpr const char* kCreditsFile = "Data/Scripts/Game/credits.xml";
constexpr float kShowStart = 10.0f;     // below the window's bottom when shown
constexpr float kRestartStart = 40.0f;  // below the window's bottom when the roll starts over

}  // namespace

CCredits::CCredits() = default;

CCredits::~CCredits() {
    DestroyVideo();
}

// Load succeeds even when the credits file cannot be read. Missing controls are left null, and
// Render tests for that.
bool CCredits::Load() {
    CXDialog::Load();
    token = dynamic_cast<CText*>(FindChild("token"));
    text = dynamic_cast<CRichText*>(FindChild("text"));
    video_file = GetProperty("video1");
    video_pos = {GetPropertyFloat("video1_x"), GetPropertyFloat("video1_y")};
    LoadCredits();
    return true;
}

void CCredits::LoadCredits() {
    if (!LoadXmlWithPackFallback(kCreditsFile, "Credits", &credits)) {
        return;
    }
    // The wide strings are made once here because RenderEntry hands them to the controls on every
    // frame.
    for (TUniVec& entry : credits.pair_string_array) {
        ToWide(entry.string_value, entry.wstring_value);
        ToWide(entry.string_value2, entry.wstring_value2);
    }
    role_gap = credits.params.float_value;
    entry_gap = credits.params.float_value2;
}

// The rectangle's bottom serves as a height: with top 100, bottom 400 and from 10 the first entry
// starts at y 510, ten below the window's edge at 500. The flag must be cleared too, or Render
// would restart the roll on each frame until an entry shows.
void CCredits::RestartRoll(float from) {
    scroll = static_cast<float>(credits.rect.bottom) + from;
    shown_something = false;
    for (TUniVec& entry : credits.pair_string_array) {
        entry.float_value = 0.0f;
    }
}

void CCredits::Show() {
    CXDialog::Show();
    // A clip still running from an earlier Show is kept; the roll itself begins anew every time.
    if (video == nullptr) {
        video = std::make_unique<CTheoraObject>();
        video->Open(video_file);
        video->SetLoop(true);
        video->Play();
    }
    RestartRoll(kShowStart);
}

void CCredits::Close(int result) {
    CXDialog::Close(result);
    g_showCreditsOnMenu = false;
}

void CCredits::OnClosed() {
    DestroyVideo();
}

void CCredits::DestroyVideo() {
    if (video != nullptr) {
        video->Stop(true);
        video.reset();
    }
}

void CCredits::Update(float dt) {
    CXDialog::Update(dt);
    if (video != nullptr) {
        video->Update(dt);
    }
    const float fadeSpeed = credits.params.float_value3;
    for (TUniVec& entry : credits.pair_string_array) {
        ApproachValue(&entry.float_value, entry.bool_value ? 255.0f : 0.0f, fadeSpeed);
    }
    // The target is always 100 ahead of the present value, so the scroll never arrives and goes on
    // at a steady speed.
    ApproachValue(&scroll, scroll - 100.0f, static_cast<float>(credits.params.int_value));
}

bool CCredits::RenderEntry(TUniVec& entry, float y) {
    const TRECT& window = credits.rect;
    const auto x = static_cast<float>(window.left);
    // Set before the early return below: an entry entering the window still has alpha 0, and
    // Update raises it only because of this flag.
    entry.bool_value =
        static_cast<float>(window.top) < y && y < static_cast<float>(window.top + window.bottom);
    token->SetText(entry.wstring_value);
    text->SetText(entry.wstring_value2);
    token->shift_right = window.right;
    text->shift_right = window.right;
    if (entry.float_value <= 0.0f) {
        return false;
    }
    shown_something = true;
    // The lower of the entry's fade and the dialog's alpha, so the lines never stand out stronger
    // than the dialog.
    const int shown = std::min(static_cast<int>(entry.float_value), alpha);
    for (CText* line : {token, static_cast<CText*>(text)}) {
        line->SetAlpha(shown);
        line->SetPos(x, y);
        line->Render();
        y += role_gap;
    }
    return true;
}

void CCredits::Render() {
    CXDialog::Render();
    if (token != nullptr && text != nullptr) {
        bool visible = false;
        float extra = 0.0f;
        int previousLines = 1;
        const auto top = static_cast<float>(credits.rect.top);
        const float fontHeight = text->GetFontHeight();
        for (size_t i = 0; i < credits.pair_string_array.size(); ++i) {
            // A name broken into several lines pushes all later entries down. With gaps of 20 and
            // 30, a font height of 15 and three lines in the first name, the second entry lies at
            // top + 50 + 30 + scroll.
            extra += static_cast<float>(previousLines - 1) * fontHeight;
            const float y = top + static_cast<float>(i) * (role_gap + entry_gap) + extra + scroll;
            // RenderEntry stands left of the || so that it runs for every entry, even after one
            // was visible.
            visible = RenderEntry(credits.pair_string_array[i], y) || visible;
            // The shared control now holds this entry's name, so its lines are counted before the
            // next entry replaces it.
            text->Layout();
            previousLines = std::max(1, static_cast<int>(text->layout_lines.size()));
        }
        if (!visible && shown_something) {
            RestartRoll(kRestartStart);
        }
    }
    if (video != nullptr) {
        video->x = video_pos.x;
        video->y = video_pos.y;
        video->maxAlpha = alpha;
        video->Render();
    }
}
