/*
 * Edits a text in place by keeping the caret as a character of that text, with its index in
 * `caret`. A press inside the field starts the edit when auto_edit is set; typed characters then
 * arrive in OnChar and movement keys in OnKey, which keep the character and its index in step.
 * Return, Escape or, unless switched off, a press outside takes the caret out before the event is
 * fired, so a handler finds the plain text.
 */
#include "gui/edit_field.h"

#include <utility>

#include "core/text.h"
#include "gui/globals.h"
#include "gui/mouse_input.h"

namespace {

constexpr wchar_t kReturn = 13;
constexpr wchar_t kEscape = 27;
constexpr wchar_t kBackspace = 8;
constexpr int kKeyEnd = 35;
constexpr int kKeyHome = 36;
constexpr int kKeyLeft = 37;
constexpr int kKeyRight = 39;
constexpr int kKeyDelete = 46;

}  // namespace

// Gives up the focus, so that no pointer to a destroyed field stays behind as the focus control.
CEditField::~CEditField() {
    if (HasFocus()) {
        ClearFocusGui();
    }
}

bool CEditField::Load() {
    if (!CText::Load()) {
        return false;
    }
    if (!GetProperty("auto_edit").empty()) {
        auto_edit = GetPropertyFlag("auto_edit");
    }
    if (!GetProperty("char_count").empty()) {
        char_count = GetPropertyInt("char_count");
    }
    // TypeCharacter accepts only members of this set, so a field whose set is empty refuses every
    // letter.
    std::wstring allowed;
    ToWide(GetProperty("available_chars"), allowed);
    available_chars = std::set<wchar_t>(allowed.begin(), allowed.end());
    return true;
}

std::wstring CEditField::GetText() {
    std::wstring shown = text;
    if (HoldsCaret()) {
        shown.erase(static_cast<size_t>(caret), 1);
    }
    return shown;
}

bool CEditField::HoldsCaret() const {
    return editing == 1 && caret >= 0 && static_cast<size_t>(caret) < text.size() && text[caret] == kCaret;
}

// Call it only when no edit is running, as Update does: a second call would append another caret
// and leave the first in the text as a letter.
void CEditField::PlaceCaret() {
    if (text.empty()) {
        text = std::wstring(1, kCaret);
        caret = 0;
    } else {
        caret = static_cast<int32_t>(text.size());
        text += kCaret;
    }
    editing = 1;
    typed_refused = false;
    SetFocusGui();
}

void CEditField::EndEdit() {
    if (HoldsCaret()) {
        text.erase(static_cast<size_t>(caret), 1);
    }
    editing = 0;
}

void CEditField::Finish(int event) {
    EndEdit();
    FireGuiEvent(event);
    ClearFocusGui();
}

void CEditField::Update(float dt) {
    CBaseGui::Update(dt);
    if (LeftButtonDown()) {
        const hgeVector mouse = MousePosition();
        if (auto_edit && editing != 1 && HitTest(mouse)) {
            PlaceCaret();
        }
        if (!HitTest(mouse) && editing == 1 && commit_on_click_outside) {
            EndEdit();
            ClearFocusGui();
            FireGuiEvent(kGuiEditCommit);
        }
    }
    CText::Update(dt);
}

void CEditField::OnChar(int ch) {
    CBaseGui::OnChar(ch);
    if (editing != 1) {
        return;
    }
    // Cut to 16 bits first, so that a negative ch is not sign-extended where wchar_t has 32 bits:
    // -1 becomes 65535.
    const auto unit = static_cast<wchar_t>(static_cast<uint16_t>(ch));
    switch (unit) {
        case kReturn:
            Finish(kGuiEditCommit);
            break;
        case kEscape:
            Finish(kGuiEditCancel);
            break;
        case kBackspace:
            if (HoldsCaret() && text.size() >= 2 && caret >= 1) {
                text.erase(static_cast<size_t>(caret) - 1, 1);
                --caret;
            }
            break;
        default:
            TypeCharacter(unit);
            break;
    }
}

// A caller may have replaced the text during the edit: without the caret nothing is typed,
// as the caret's index may then lie past the text's end.
void CEditField::TypeCharacter(wchar_t ch) {
    if (!HoldsCaret()) {
        return;
    }
    // A letter the field cannot take is left out, and its owner may say so.
    typed_refused = available_chars.count(ch) == 0;
    if (typed_refused) {
        return;
    }
    // The size counts the caret, hence the + 1: with char_count 3, "ab|" (size 3) still takes a
    // letter and "abc|" (size 4) does not. -1 means no limit, and the 64-bit sum cannot overflow.
    if (char_count != -1 && static_cast<int64_t>(text.size()) >= static_cast<int64_t>(char_count) + 1) {
        return;
    }
    text.insert(static_cast<size_t>(caret), 1, ch);
    ++caret;
}

void CEditField::OnKey(int key) {
    CBaseGui::OnKey(key);
    if (editing != 1 || !HoldsCaret()) {
        return;
    }
    const int length = static_cast<int>(text.size());
    const auto at = static_cast<size_t>(caret);
    switch (key) {
        case kKeyEnd:
            // length was taken with the caret in the text and holds again once it is appended:
            // "a|bc" with length 4 becomes "abc|" with caret 3.
            if (length >= 2 && caret != length - 1) {
                text.erase(at, 1);
                text += kCaret;
                caret = length - 1;
            }
            break;
        case kKeyHome:
            if (length >= 2 && caret != 0) {
                text.erase(at, 1);
                text.insert(text.begin(), kCaret);
                caret = 0;
            }
            break;
        case kKeyLeft:
            // One step is a swap with the neighbour: "ab|c" becomes "a|bc".
            if (caret >= 1) {
                std::swap(text[at], text[at - 1]);
                --caret;
            }
            break;
        case kKeyRight:
            if (caret < length - 1) {
                std::swap(text[at], text[at + 1]);
                ++caret;
            }
            break;
        case kKeyDelete:
            if (caret < length - 1) {
                text.erase(at + 1, 1);
            }
            break;
        default:
            break;
    }
}
