// What the program and a module it loads at run time (LoadModule) share: the module's one
// object comes from its export "GetModuleDescription", and the program's log function
// reaches the module through its export "SetModuleLogFunc", so the module's lines land in
// the program's log rather than on a console nobody reads.
#pragma once

#include <atomic>
#include <cstdarg>
#include <type_traits>

#include "os/os.h"

namespace os {

using LogFunc = void (*)(const char* line);

// The module's side: where its lines go; stderr until the program hands over its function.
class ModuleLog {
public:
    constexpr explicit ModuleLog(const char* prefix) : prefix_(prefix) {}
    void SetFunc(LogFunc func) { func_ = func; }
    void Write(const char* format, va_list arguments);

private:
    const char* prefix_;
    std::atomic<LogFunc> func_{nullptr};
};

// The program's side: hands `log` to the module when it exports "SetModuleLogFunc" and
// returns its "GetModuleDescription"; null when the module is null or lacks that export.
[[nodiscard]] void* FindModuleDescriber(ModuleHandle module, LogFunc log);

// The module's object as DescribeFunc (the module's own pointer type for its export)
// returns it; null when there is no module or export.
template <typename DescribeFunc>
[[nodiscard]] std::invoke_result_t<DescribeFunc> DescribeModule(ModuleHandle module, LogFunc log) {
    const auto describe = reinterpret_cast<DescribeFunc>(FindModuleDescriber(module, log));
    return describe != nullptr ? describe() : nullptr;
}

}  // namespace os
