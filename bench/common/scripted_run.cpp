/*
 * Prepares a private copy of the game for a scripted headless run and builds the shell command
 * that plays it. PrepareGameRun must come first, since the command relies on the game, userdata
 * and input.txt that it lays out under the same root. The other helpers read numbers out of
 * scripts and scene files by plain text search, without an XML parser.
 */
#include "scripted_run.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "game_engine.h"

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

int ScriptLastFrame(const std::string& script) {
    int frame = std::atoi(script.c_str());
    // Lines starting 10, +5 and +20 give 35. atoi stops at the first character that is no digit,
    // and ++at moves past the plus just read.
    for (size_t at = 0; (at = script.find('+', at)) != std::string::npos; ++at) {
        frame += std::atoi(script.c_str() + at + 1);
    }
    return frame;
}

std::pair<int, int> OpenerMiddle(int scene, const std::string& opener) {
    const std::string text =
        ReadText(GameFolder() / "Data/Maps/Harbour/Subs/sub0" / ("game" + std::to_string(scene) + ".xml"));
    const size_t named = text.find("<name>" + opener + "</name>");
    const size_t x = text.find("<x>", named);
    const size_t y = text.find("<y>", named);
    // One check after the searches is enough: if the name is missing, searching from npos finds
    // nothing either.
    if (named == std::string::npos || x == std::string::npos || y == std::string::npos) {
        return {-1, -1};
    }
    // The 3 skips the tag itself and 24 is half the picture's side, so <x>100</x> gives 124.
    return {std::atoi(text.c_str() + x + 3) + 24, std::atoi(text.c_str() + y + 3) + 24};
}

bool PrepareGameRun(const fs::path& root, int scene, const std::string& script) {
    // Everything already under root is deleted, so it must be a folder kept for this run alone.
    fs::remove_all(root);
    fs::create_directories(root / "userdata");
    fs::copy(GameFolder(), root / "game", fs::copy_options::recursive);
    // The pack is read before the folder: with it the harbour would start in its own scene.
    fs::remove(root / "game" / "Packs" / "pack.dat");
    const fs::path harbour = root / "game" / "Data" / "Maps" / "Harbour" / "main.xml";
    std::string text = ReadText(harbour);
    const std::string start = "<start_game>1</start_game>";
    const size_t at = text.find(start);
    if (at == std::string::npos) {
        return false;
    }
    text.replace(at, start.size(), "<start_game>" + std::to_string(scene) + "</start_game>");
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // game can be started on it.
    std::ofstream(harbour, std::ios::binary | std::ios::trunc) << text;
    std::ofstream(root / "input.txt") << script;
    return true;
}

std::string GameRunCommand(const fs::path& root, const std::string& settings) {
    return "cd '" + (root / "game").string() + "' && XDG_DATA_HOME='" + (root / "userdata").string() +
           "' KELMORA_HEADLESS=1 KELMORA_DESKTOP=1024x768 KELMORA_INPUT='" + (root / "input.txt").string() + "' " +
           settings + " ./kelmora >/dev/null 2>&1";
}
