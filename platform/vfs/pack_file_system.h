// The module's file system: the pack "Packs/pack.dat" of the game folder first, then the
// folder itself.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "vfs/disk_folder.h"
#include "vfs/pack_archive.h"
#include "vfs/virtual_file_system.h"

class PackFileSystem final : public IVirtualFileSystem {
public:
    // An empty root means the current folder when the game first reads or calls Init.
    explicit PackFileSystem(std::filesystem::path root = {});
    PackFileSystem(const PackFileSystem&) = delete;
    PackFileSystem& operator=(const PackFileSystem&) = delete;

    char* ReadFile(const char* fileName, uint32_t* size) override;
    void FreeFile(char** buffer) override;
    void Init() override;
    bool IsPackActive() override;
    void SetEnabled(bool enabled) override;

private:
    std::optional<FileData> Find(const std::string& normalised);
    DiskFolder& Disk();

    // The game's callers serialise their calls; this lock keeps the module whole if one does not.
    std::mutex lock_;
    std::filesystem::path root_;
    std::optional<DiskFolder> disk_;
    std::unique_ptr<PackArchive> pack_;
    bool enabled_ = true;
    // Buffers handed out and not freed yet, by address.
    std::unordered_map<const char*, FileData> buffers_;
};
