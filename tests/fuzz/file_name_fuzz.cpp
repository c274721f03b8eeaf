// Any text as a data-file name: a name that is kept must stay inside the game folder.
#include <cstdint>
#include <string_view>

#include "vfs/file_name.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    const auto normalised = NormaliseFileName(name);
    if (!normalised) {
        return 0;
    }
    const bool escapes = normalised->empty() || normalised->front() == '/' ||
                         normalised->find('\\') != std::string::npos ||
                         normalised->find('\0') != std::string::npos;
    if (escapes || NormaliseFileName(*normalised) != normalised) {
        __builtin_trap();
    }
    for (const std::string& component : SplitFileName(*normalised)) {
        if (component.empty() || component == "." || component == "..") {
            __builtin_trap();
        }
    }
    return 0;
}
