// The window module seen from the engine: which descriptions it drives, and a headless
// engine that never maps the window's libraries.
#include "engine/window_system.h"

#include <gtest/gtest.h>
#include <link.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "engine/hge.h"
#include "os/os.h"

namespace {

// Only its address is handed around: the engine must not call it.
class UnusedWindowSystem final : public IWindowSystem {
public:
    std::unique_ptr<IWindow> OpenWindow(const WindowMode&, bool, std::string*) override { return nullptr; }
    std::unique_ptr<IRenderBackend> CreateGlRenderer(IWindow*, bool*, std::string*) override { return nullptr; }
    std::unique_ptr<IRenderBackend> CreateSoftwarePresenter(IWindow*, std::unique_ptr<IRenderBackend>,
                                                            std::string*) override {
        return nullptr;
    }
    std::unique_ptr<IAudioDevice> CreateAudioDevice(int) override { return nullptr; }
    bool DesktopSize(int*, int*) override { return false; }
};

std::vector<std::string> LoadedObjects() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name ? info->dlpi_name : "");
            return 0;
        },
        &names);
    return names;
}

}  // namespace

TEST(WindowModule, OnlyADescriptionOfThisBuildWithASystemIsDriven) {
    UnusedWindowSystem system;
    const WindowModuleDescription ours{WindowModuleDescription::kVersion, &system};
    const WindowModuleDescription older{WindowModuleDescription::kVersion - 1, &system};
    const WindowModuleDescription empty{WindowModuleDescription::kVersion, nullptr};
    const struct {
        const char* name;
        const WindowModuleDescription* description;
        bool accepted;
        const char* reason;
    } cases[] = {{"this build's", &ours, true, ""},
                 {"no export", nullptr, false, "exports no description"},
                 {"another build's", &older, false, "another build"},
                 {"without a system", &empty, false, "no window system"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        IWindowSystem* accepted = AcceptWindowModule(c.description, &why);
        EXPECT_EQ(accepted, c.accepted ? &system : nullptr);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

// Every run of the game in the tests and benchmarks is headless: SDL, OpenGL and the display
// libraries under them would only cost it start-up time.
TEST(WindowModule, AHeadlessEngineWithSoundMapsNoWindowLibrary) {
    setenv("KELMORA_HEADLESS", "1", 1);
    HGE* hge = hgeCreate(HGE_VERSION);
    hge->System_SetState(HGE_LOGFILE, ::testing::TempDir().c_str());
    hge->System_SetState(HGE_USESOUND, true);
    ASSERT_TRUE(hge->System_Initiate());
    const os::Size desktop = os::DesktopSize();
    EXPECT_GT(desktop.width, 0);
    for (const std::string& name : LoadedObjects()) {
        SCOPED_TRACE(name);
        for (const char* library : {"libSDL2", "libGL", "libX11", kWindowModuleFile}) {
            EXPECT_EQ(name.find(library), std::string::npos);
        }
    }
    hge->System_Shutdown();
    hge->Release();
}
