#include "minigames/framework/globals.h"

#include <thread>

os::CriticalSection g_descriptionLock;

namespace {

// Static objects are built on the thread that runs main, before it.
const std::thread::id kMainThread = std::this_thread::get_id();

}  // namespace

bool OnMainThread() {
    return std::this_thread::get_id() == kMainThread;
}
