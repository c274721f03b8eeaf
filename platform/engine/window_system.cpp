/*
 * Loads the window module at most once per process and decides whether its description can be
 * used. LoadWindowSystem keeps the accepted system, or the reason for refusing it, in statics that
 * later calls read.
 */
#include "engine/window_system.h"

#include <mutex>

#include "os/module.h"

IWindowSystem* AcceptWindowModule(const WindowModuleDescription* description, std::string* why) {
    if (description == nullptr) {
        *why = std::string(kWindowModuleFile) + " exports no description";
        return nullptr;
    }
    // Checked before `system` is read, since a module of another version may lay out its objects
    // differently.
    if (description->version != WindowModuleDescription::kVersion) {
        *why = std::string(kWindowModuleFile) + " is of another build (version " +
               std::to_string(description->version) + ", this program takes " +
               std::to_string(WindowModuleDescription::kVersion) + ")";
        return nullptr;
    }
    if (description->system == nullptr) {
        *why = std::string(kWindowModuleFile) + " offers no window system";
        return nullptr;
    }
    return description->system;
}

IWindowSystem* LoadWindowSystem(std::string* why) {
    static std::once_flag loaded;
    static IWindowSystem* system = nullptr;
    static std::string refusal;
    // Callers on other threads wait here until the first load is done; a missing or refused module
    // is not tried again.
    std::call_once(loaded, [] {
        // Never freed: SDL's threads and the GL driver run its code until the process ends.
        const os::ModuleHandle module = os::LoadModule(kWindowModuleFile);
        if (module == nullptr) {
            refusal = std::string("no ") + kWindowModuleFile + " beside the program";
            return;
        }
        system = AcceptWindowModule(
            os::DescribeModule<GetWindowModuleDescriptionFunc>(module, nullptr), &refusal);
    });
    *why = refusal;
    return system;
}
