// The input state of the physics editor tools.
#pragma once

#include <cstdint>
#include <vector>

// Not built yet: the editor tools that read and write it do not exist.
struct CInputState {
    std::vector<void*> pointers;
    int mode = 3;
    int words[4] = {};
    int index = -1;
    int16_t half = 0;
    int moreWords[3] = {};
    int16_t secondHalf = 0;
    uint8_t flag = 1;
};
