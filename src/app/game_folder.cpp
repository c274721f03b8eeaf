#include "app/game_folder.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "os/os.h"

namespace {

// Every data file is read relative to the game folder; a folder holds the game when it holds
// the first script read, loose or packed.
bool HoldsTheGame(const std::string& folder) {
    return os::FileExists(folder + "/Data/main.res") || os::FileExists(folder + "/Packs/pack.dat");
}

}  // namespace

bool EnterGameFolder() {
    std::error_code error;
    const std::string own = os::ExecutableFolder();
    const std::string current = std::filesystem::current_path(error).string();
    if (HoldsTheGame(own)) {
        std::filesystem::current_path(own, error);
        if (!error) {
            return true;
        }
    }
    if (HoldsTheGame(current)) {
        return true;
    }
    std::fprintf(stderr,
                 "Kelmora finds no game data (Data/main.res or Packs/pack.dat) in its own folder %s "
                 "nor in the current folder %s. Start it from its game folder, for example: "
                 "cd build/release/game && ./kelmora\n",
                 own.c_str(), current.c_str());
    return false;
}
