// What the code under test writes to stderr, taken in for the test to read. The sanitizers
// go on reporting to the stderr the program started with: a report taken in with the capture
// would go down unseen with the program that aborts on it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>

// Where the sanitizer runtime writes its reports; absent from a build without one.
extern "C" [[gnu::weak]] void __sanitizer_set_report_fd(void* fd);

// Captures from its construction until Take() (or its end, which drops the text).
class StderrCapture {
public:
    StderrCapture() : startStderr_(dup(STDERR_FILENO)) {
        ReportSanitizersTo(startStderr_);
        testing::internal::CaptureStderr();
    }
    ~StderrCapture() { static_cast<void>(Take()); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // The text written since the construction; the capture ends with the first call.
    std::string Take() {
        if (taken_) {
            return {};
        }
        taken_ = true;
        std::string text = testing::internal::GetCapturedStderr();
        if (startStderr_ >= 0) {
            ReportSanitizersTo(STDERR_FILENO);
            close(startStderr_);
        }
        return text;
    }

private:
    static void ReportSanitizersTo(int fd) {
        if (__sanitizer_set_report_fd != nullptr && fd >= 0) {
            __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(fd)));
        }
    }

    int startStderr_;
    bool taken_ = false;
};
