#include "scenes/unsaved_notice.h"

#include <mutex>
#include <set>
#include <thread>

#include "gui/dialog.h"
#include "gui/gui_manager.h"

namespace {

// Static objects are built on the thread that runs main, before it.
const std::thread::id kNoticeThread = std::this_thread::get_id();

std::mutex noticeMutex;
bool noticeOwed = false;
// The files (and folders) whose last write failed.
std::set<std::string> unsavedFiles;

}  // namespace

void NoteUserFileWritten(const std::string& path, bool written) {
    {
        std::lock_guard guard(noticeMutex);
        if (written) {
            unsavedFiles.erase(path);
            return;
        }
        if (unsavedFiles.insert(path).second) {
            noticeOwed = true;
        }
    }
    ShowOwedUnsavedNotice();
}

void ShowOwedUnsavedNotice() {
    if (std::this_thread::get_id() != kNoticeThread) {
        return;
    }
    {
        std::lock_guard guard(noticeMutex);
        if (!noticeOwed) {
            return;
        }
    }
    if (ShowLayerDialog(g_guiManager.currentLayer, kUnsavedNoticeDialog) != nullptr) {
        std::lock_guard guard(noticeMutex);
        noticeOwed = false;
    }
}
