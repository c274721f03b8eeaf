#pragma once

#include <string>
#include <vector>

class ZipWriter;

namespace tools {

// Adds every file under root/folder to the archive, named by its path below root with "/"
// separators, in sorted order so that the same data always make the same pack.
// False with the reason in error when a file cannot be read or added.
[[nodiscard]] bool AddFolderToZip(const std::string& root, const std::string& folder, ZipWriter* zip,
                                  std::string* error);

}  // namespace tools
