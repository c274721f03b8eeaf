// One running copy of the game per user-data folder and window title: the first copy holds
// a lock file there and listens on a local socket; a later copy finds the lock taken and
// asks the first, through the socket, to come to the front.
#pragma once

#include <functional>
#include <string>
#include <thread>

namespace os {

class SingleInstance {
public:
    SingleInstance() = default;
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when no other copy holds the title: this one then holds it until destroyed and
    // runs onActivate (on a listener thread) whenever a later copy asks for the front.
    // False when another copy holds it; that copy has been asked to come to the front.
    bool Acquire(const std::string& title, std::function<void()> onActivate);

private:
    void Listen();

    int lockFile_ = -1;
    int listener_ = -1;
    int wake_ = -1;
    std::function<void()> onActivate_;
    std::thread thread_;
};

}  // namespace os
