// Runs a fuzz target without libFuzzer, in the sanitizer tree that builds every test: each
// seed as it is, then seeds with a few random byte edits until the time is up. It finds less
// than coverage-guided fuzzing (scripts/fuzz.sh runs that in the clang tree), but every
// target meets its seeds and a stream of broken variants on each test run.
//   <target> <seconds> <seed folder>...
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<Bytes> ReadSeeds(int count, char** folders) {
    std::vector<Bytes> seeds;
    for (int i = 0; i < count; ++i) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folders[i], error)) {
            std::ifstream file(entry.path(), std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
    }
    if (seeds.empty()) {
        seeds.emplace_back();
    }
    return seeds;
}

// One edit of the kinds that break readers most: a changed byte, a byte in or out, a cut end.
void Mutate(Bytes* bytes, std::mt19937* random) {
    const auto at = [&](size_t size) { return size == 0 ? size_t{0} : (*random)() % size; };
    switch ((*random)() % 4) {
    case 0:
        if (!bytes->empty()) {
            (*bytes)[at(bytes->size())] = static_cast<uint8_t>((*random)());
        }
        break;
    case 1:
        bytes->insert(bytes->begin() + static_cast<std::ptrdiff_t>(at(bytes->size() + 1)),
                      static_cast<uint8_t>((*random)()));
        break;
    case 2:
        if (!bytes->empty()) {
            bytes->erase(bytes->begin() + static_cast<std::ptrdiff_t>(at(bytes->size())));
        }
        break;
    default:
        bytes->resize(at(bytes->size() + 1));
        break;
    }
}

// libFuzzer never hands a target a null pointer, even for no bytes.
void Run(const Bytes& input) {
    static const uint8_t kNothing = 0;
    LLVMFuzzerTestOneInput(input.empty() ? &kNothing : input.data(), input.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <seconds> [seed folder]...\n", argv[0]);
        return 2;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[1]));
    const std::vector<Bytes> seeds = ReadSeeds(argc - 2, argv + 2);
    long runs = 0;
    for (const Bytes& seed : seeds) {
        Run(seed);
        ++runs;
    }
    std::mt19937 random(1);
    while (std::chrono::steady_clock::now() < end) {
        Bytes input = seeds[random() % seeds.size()];
        for (unsigned edits = 1 + random() % 8; edits > 0; --edits) {
            Mutate(&input, &random);
        }
        Run(input);
        ++runs;
    }
    std::printf("Done %ld runs\n", runs);
    return 0;
}
