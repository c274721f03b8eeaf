// Every path the README and the notes name is in the tree, so a folder move that leaves a
// document behind fails here: any path from a folder of the tree ("src/minigames/words/
// find_words*.cpp", a * standing for any part of a name), and every other path in backticks.
// Data paths may be the generated ones of the assembled game folder; a name without a folder
// of the tree is found as the tail of any file's path (a scene file named from its
// location's folder).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSourceRoot = fs::path(KELMORA_SAMPLE_ROOT).parent_path();
const fs::path kGameFolder = KELMORA_GAME_DIR;
// Folders the game makes at run time in the user-data folder, or reads only when a game has
// them (the sample's effects draw their shapes in memory).
constexpr const char* kRunTimeFolders[] = {"Profiles/", "ScreenShots/", "Data/Sprites/fx_textures/"};
constexpr const char* kTreeFolders[] = {"src/", "platform/", "tests/", "docs/",   "demo/",
                                        "tools/", "scripts/", "cmake/", "bench/", ".ci/"};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> Documents() {
    std::vector<fs::path> documents = {kSourceRoot / "README.md"};
    for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot / "docs")) {
        documents.push_back(entry.path());
    }
    for (const char* folder : {"src", "platform"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot / folder)) {
            if (entry.path().filename() == "README.md") {
                documents.push_back(entry.path());
            }
        }
    }
    return documents;
}

// Lower-case paths, from a slash, of every file and folder of the tree and the game folder.
std::vector<std::string> TreeTails() {
    std::vector<std::string> tails;
    for (const fs::path& root : {kSourceRoot, kGameFolder}) {
        auto it = fs::recursive_directory_iterator(root);
        for (; it != fs::recursive_directory_iterator(); ++it) {
            const std::string name = it->path().filename().string();
            if (it->is_directory() && (name == "build" || name == ".git")) {
                it.disable_recursion_pending();
                continue;
            }
            tails.push_back(Lower("/" + fs::relative(it->path(), root).string()));
        }
    }
    return tails;
}

template <size_t N>
bool StartsIn(const std::string& path, const char* const (&folders)[N]) {
    return std::any_of(std::begin(folders), std::end(folders),
                       [&](const char* folder) { return path.rfind(folder, 0) == 0; });
}

bool StartsInTree(const std::string& path) {
    return StartsIn(path, kTreeFolders);
}

// A token is taken for a path when it starts in a folder of the tree, names a file (has an
// extension) or a folder (ends with a slash); "convert/decode" and the like are ratios.
bool LooksLikePath(const std::string& token) {
    if (token.find('/') == std::string::npos || token.find("...") != std::string::npos ||
        token.front() == '/' || token.rfind("build/", 0) == 0 || StartsIn(token, kRunTimeFolders)) {
        return false;
    }
    const std::string last = fs::path(token).filename().string();
    return StartsInTree(token) || last.find('.') != std::string::npos || token.back() == '/';
}

// A test or benchmark program is named after its source file.
bool InTree(const std::string& path, const std::vector<std::string>& tails) {
    if (path.find('*') == std::string::npos) {
        return fs::exists(kSourceRoot / path) || fs::exists(kSourceRoot / (path + ".cpp"));
    }
    std::string pattern;
    for (char c : Lower("/" + path)) {
        pattern += c == '*' ? std::string("[^/]*") : c == '.' ? std::string("\\.") : std::string(1, c);
    }
    const std::regex glob(pattern);
    return std::any_of(tails.begin(), tails.end(), [&](const std::string& tail) { return std::regex_match(tail, glob); });
}

bool Exists(std::string token, const std::vector<std::string>& tails) {
    while (token.size() > 1 && (token.back() == '/' || token.back() == '.')) {
        token.pop_back();
    }
    if (StartsInTree(token)) {
        return InTree(token, tails);
    }
    const std::string tail = Lower("/" + token);
    return std::any_of(tails.begin(), tails.end(), [&](const std::string& path) {
        return path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
    });
}

TEST(Documents, EveryNamedPathIsInTheTree) {
    const std::vector<std::string> tails = TreeTails();
    const std::regex quoted("`([A-Za-z0-9_./-]+)`");
    const std::regex fromTree("(?:^|[\\s(`])((?:src|platform|tests|docs|demo|tools|scripts|cmake|bench)/[A-Za-z0-9_./*-]+)");
    int paths = 0;
    for (const fs::path& document : Documents()) {
        const std::string text = ReadText(document);
        for (const std::regex* kind : {&quoted, &fromTree}) {
            for (auto it = std::sregex_iterator(text.begin(), text.end(), *kind); it != std::sregex_iterator(); ++it) {
                const std::string token = (*it)[1];
                if (!LooksLikePath(token)) {
                    continue;
                }
                ++paths;
                EXPECT_TRUE(Exists(token, tails)) << fs::relative(document, kSourceRoot) << " names " << token;
            }
        }
    }
    EXPECT_GT(paths, 100) << "the documents' paths were not found: is the source root right?";
}

}  // namespace
