// Any text as an input script: parsing it and replaying its first frames must never crash.
#include <cstdint>
#include <string>

#include "engine/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputScript script;
    script.Parse(std::string(reinterpret_cast<const char*>(data), size), [](const std::string&) {});
    InputState input;
    for (int frame = 1; frame <= 64; ++frame) {
        input.BeginFrame();
        script.Apply(frame, &input);
    }
    return 0;
}
