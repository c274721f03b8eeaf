#include "scenes/unsaved_notice.h"

#include "gui/dialog.h"
#include "gui/gui_manager.h"

namespace {

enum class NoticeState { kNothingToTell, kOwed, kShown };

NoticeState noticeState = NoticeState::kNothingToTell;

}  // namespace

void NoteUserFileWritten(bool written) {
    if (written) {
        noticeState = NoticeState::kNothingToTell;
        return;
    }
    if (noticeState == NoticeState::kNothingToTell) {
        noticeState = NoticeState::kOwed;
    }
    ShowOwedUnsavedNotice();
}

void ShowOwedUnsavedNotice() {
    if (noticeState == NoticeState::kOwed &&
        ShowLayerDialog(g_guiManager.currentLayer, kUnsavedNoticeDialog) != nullptr) {
        noticeState = NoticeState::kShown;
    }
}
