/*
 * Uses a file lock to decide which copy is the first, and a local socket to let later copies reach
 * it. Acquire takes the lock, then starts Listen on its own thread; a copy that finds the lock
 * taken sends one byte to the socket and gives up. Both names are derived from the window title
 * and data folder, so copies find each other without sharing anything else. The destructor wakes
 * the listener through an eventfd.
 */
#include "os/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "os/os.h"

namespace os {

namespace {

// Separate processes must get the same hash for the same text, which std::hash does not promise.
uint64_t Fnv1a(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

std::string Hex(uint64_t value) {
    // 16 hex digits and the terminating zero.
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// In the abstract namespace, so no socket file is left behind by a crashed copy.
sockaddr_un SocketAddress(const std::string& lockPath, socklen_t* length) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = "kelmora-" + Hex(Fnv1a(lockPath));
    // The zero left in sun_path[0] marks the name as abstract. Such names are not zero-terminated,
    // so the length must count exactly the bytes used: 1 + 8 + 16 = 25 in sun_path.
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    *length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return address;
}

void AskForFront(const std::string& lockPath) {
    const int peer = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (peer < 0) {
        return;
    }
    socklen_t length = 0;
    const sockaddr_un address = SocketAddress(lockPath, &length);
    if (connect(peer, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
        const char request = 'F';
        [[maybe_unused]] const auto sent = write(peer, &request, 1);
    }
    close(peer);
}

// Only a copy run by the same user may ask.
bool SameUser(int connection) {
    // The kernel fills in the peer's user id; an abstract socket has no file permissions to do
    // this check.
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    return getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == getuid();
}

}  // namespace

bool SingleInstance::Acquire(const std::string& title, std::function<void()> onActivate) {
    const std::string folder = AppDataFolder() + "/Quorvane Games/Kelmora";
    CreateFolder(folder);
    const std::string lockPath = folder + "/instance-" + Hex(Fnv1a(title)) + ".lock";
    // O_CLOEXEC keeps programs started by the game from inheriting the descriptor, which would
    // hold the lock after the game ends.
    lockFile_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFile_ < 0) {
        std::fprintf(stderr, "Can't open the instance lock %s: %s\n", lockPath.c_str(), std::strerror(errno));
        // Without a lock file the game still starts, but no other copy is detected.
        return true;
    }
    // The kernel drops the lock when the descriptor closes, even after a crash, so a leftover file
    // does no harm.
    if (flock(lockFile_, LOCK_EX | LOCK_NB) != 0) {
        close(lockFile_);
        lockFile_ = -1;
        AskForFront(lockPath);
        return false;
    }
    onActivate_ = std::move(onActivate);
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    wake_ = eventfd(0, EFD_CLOEXEC);
    socklen_t length = 0;
    const sockaddr_un address = SocketAddress(lockPath, &length);
    if (listener_ < 0 || wake_ < 0 ||
        bind(listener_, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
        listen(listener_, 4) != 0) {
        std::fprintf(stderr, "Can't listen for later copies of the game: %s\n", std::strerror(errno));
        // The lock is still held here; later copies are turned away but cannot bring this one
        // forward.
        return true;
    }
    thread_ = std::thread([this] { Listen(); });
    return true;
}

void SingleInstance::Listen() {
    pollfd watched[2] = {{listener_, POLLIN, 0}, {wake_, POLLIN, 0}};
    while (poll(watched, 2, -1) >= 0 || errno == EINTR) {
        // Looked at before the socket, so a shutdown goes ahead of a waiting request.
        if (watched[1].revents != 0) {
            return;
        }
        if ((watched[0].revents & POLLIN) == 0) {
            continue;
        }
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            continue;
        }
        char request = 0;
        if (SameUser(connection) && read(connection, &request, 1) == 1 && request == 'F' && onActivate_) {
            onActivate_();
        }
        close(connection);
    }
}

SingleInstance::~SingleInstance() {
    if (thread_.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = write(wake_, &one, sizeof(one));
        // Joined before the descriptors are closed, since Listen still uses them; a running
        // onActivate_ is waited for too.
        thread_.join();
    }
    // The lock goes last, so the next copy to get it finds the socket name already free.
    for (const int fd : {listener_, wake_, lockFile_}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

}  // namespace os
