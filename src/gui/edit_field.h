// A text the user types into. While it is edited a caret character "|" stands inside the
// text itself; Return commits (event 7), Escape cancels (event 8), a press outside commits.
#pragma once

#include <set>
#include <string>

#include "gui/text.h"

class CEditField : public CText {
public:
    static constexpr wchar_t kCaret = L'|';

    CEditField() = default;
    ~CEditField() override;

    void Update(float dt) override;
    bool Load() override;
    void OnChar(int ch) override;
    void OnKey(int key) override;

    // The text without the caret; the field and its edit stay as they are. Taking the caret
    // out of the text while the edit goes on would make a second read, or the end of the
    // edit, remove a typed letter at the caret's index instead.
    [[nodiscard]] virtual std::wstring GetText();
    virtual void SetCommitOnClickOutside(bool commit) { commit_on_click_outside = commit; }
    [[nodiscard]] virtual bool GetCommitOnClickOutside() { return commit_on_click_outside; }

    // Starts editing with the caret at the end; the field takes the keyboard focus.
    void PlaceCaret();

    int32_t editing = 0;
    int32_t caret = 0;
    bool auto_edit = false;
    int32_t char_count = -1;
    std::set<wchar_t> available_chars;
    bool commit_on_click_outside = true;
    // The last character typed was not among `available_chars`; cleared by the next one taken
    // and by PlaceCaret.
    bool typed_refused = false;

private:
    [[nodiscard]] bool HoldsCaret() const;
    // Leaves editing and takes the caret out of the text.
    void EndEdit();
    void Finish(int event);
    void TypeCharacter(wchar_t ch);
};
