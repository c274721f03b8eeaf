// A headless engine whose files, both through the engine and through the file-system module,
// are served from memory; the sample game's text files can be added by name.
#pragma once

#include <string>

#include "core/engine/resource_fixture.h"

class MediaTest : public ResourceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The file of the sample game's demo/ folder under the same name.
    static void AddSampleFile(const std::string& name);
};
