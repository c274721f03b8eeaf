// A headless engine whose files are served from memory, for resource scripts given as text.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/engine/resource_manager.h"
#include "engine_fixture.h"

std::map<std::string, std::string>& ResourceTestFiles();

class ResourceTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Files the engine reads by exact name; a name not here cannot be loaded.
    static std::map<std::string, std::string>& Files();
    // A w by h PNG of one colour.
    [[nodiscard]] static std::string Png(int w, int h, uint32_t colour = 0xFFFFFFFF);
    // The manager of the script (served as "t.res"); log gets the lines it wrote.
    std::unique_ptr<hgeResourceManager> Load(const std::string& script,
                                             std::vector<std::string>* log = nullptr, bool hashNames = false);
    // Captures what the engine logs while run runs.
    static std::vector<std::string> LogOf(const std::function<void()>& run);

    template <typename T>
    [[nodiscard]] static T* Record(const hgeResourceManager& rm, int kind, const char* name) {
        return dynamic_cast<T*>(rm.FindRes(kind, name));
    }
};
