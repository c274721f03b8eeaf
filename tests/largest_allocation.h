// The largest single allocation made while one lives, on any thread and in any library (libpng
// and PhysicsFS allocate with malloc too), seen through the sanitizers' allocation hook. Every
// test tree runs under a sanitizer; a program built without one knows nothing (Known() false).
#pragma once

#include <atomic>
#include <cstddef>

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*))
    __attribute__((weak));

class LargestAllocation {
public:
    LargestAllocation() {
        static const bool installed = __sanitizer_install_malloc_and_free_hooks != nullptr &&
                                      __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
        known_ = installed;
        Largest() = 0;
        Watching() = true;
    }
    ~LargestAllocation() { Watching() = false; }
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;

    [[nodiscard]] bool Known() const { return known_; }
    [[nodiscard]] size_t Bytes() const { return Largest().load(); }

private:
    static std::atomic<size_t>& Largest() {
        static std::atomic<size_t> largest{0};
        return largest;
    }
    static std::atomic<bool>& Watching() {
        static std::atomic<bool> watching{false};
        return watching;
    }
    static void OnMalloc(const volatile void*, size_t size) {
        if (!Watching().load(std::memory_order_relaxed)) {
            return;
        }
        size_t seen = Largest().load(std::memory_order_relaxed);
        while (size > seen && !Largest().compare_exchange_weak(seen, size)) {
        }
    }
    static void OnFree(const volatile void*) {}

    bool known_ = false;
};
