// Any bytes as a GUI layer file: reading it into a layer, one frame of the layer and its
// drawing must never crash. The files it names are missing (a child GUI file served the same
// text would include every other one again, and their resource scripts have a target of
// their own).
#include <cstdint>

#include "fuzz_input_engine.h"
#include "fuzz_input_vfs.h"
#include "gui/gui_file.h"
#include "gui/gui_manager.h"

namespace {

constexpr char kLayerFile[] = "Data/Gui/Authorize/AuthorizeInterface.xml";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HGE* hge = EngineServing(data, size);
    g_hge = hge;
    FuzzInputFileSystem::Serve(data, size, kLayerFile);
    g_guiManager.currentLayer = kMenuLayer;
    if (LoadGuiFile(kMenuLayer, kLayerFile)) {
        g_guiManager.Update(0.02f);
        if (hge->Gfx_BeginScene()) {
            g_guiManager.RenderLayer();
            g_guiManager.RenderDialogs();
            hge->Gfx_EndScene();
        }
    }
    g_guiManager.UnloadLayer();
    return 0;
}
