/*
 * Collects the regular files below one folder, sorts them and adds each to a zip that the caller
 * owns and finishes. On an error it stops at once, and entries added before it stay in the zip.
 */
#include "pack/pack_folder.h"

#include <algorithm>
#include <filesystem>

#include "manifest/manifest.h"
#include "zip/zip_writer.h"

namespace tools {

namespace fs = std::filesystem;

bool AddFolderToZip(const std::string& root, const std::string& folder, ZipWriter* zip, std::string* error) {
    std::error_code code;
    std::vector<fs::path> files;
    // A failure to open or advance the iterator lands in code, which ends the loop and is reported
    // after it.
    for (fs::recursive_directory_iterator it(fs::path(root) / folder, code), end; !code && it != end;
         it.increment(code)) {
        if (it->is_regular_file())
            files.push_back(it->path());
    }
    if (code) {
        *error = "cannot list " + (fs::path(root) / folder).string() + ": " + code.message();
        return false;
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        // Relative to root, not to folder: with root "data" and folder "ui", data/ui/a.png is
        // named "ui/a.png".
        std::string name = fs::relative(file, root).generic_string();
        std::string data;
        if (!ReadWholeFile(file.string(), &data)) {
            *error = "cannot read " + file.string();
            return false;
        }
        if (!zip->Add(name, data)) {
            *error = "the pack cannot hold " + name;
            return false;
        }
    }
    return true;
}

}  // namespace tools
