// Feeds every file of a corpus folder to one fuzz target, so a fixed crash stays fixed in the
// normal build. Each target's LLVMFuzzerTestOneInput is renamed <name>_TestOneInput here.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using Entry = int (*)(const uint8_t *, size_t);

#define MIZZPET_FUZZ_TARGET(name) extern "C" int name##_TestOneInput(const uint8_t *, size_t);
#include "fuzz_targets.inc"
#undef MIZZPET_FUZZ_TARGET

int main(int argc, char **argv) {
    const std::map<std::string, Entry> targets = {
#define MIZZPET_FUZZ_TARGET(name) {#name, &name##_TestOneInput},
#include "fuzz_targets.inc"
#undef MIZZPET_FUZZ_TARGET
    };
    if (argc != 3 || !targets.contains(argv[1])) {
        std::fprintf(stderr, "usage: fuzz_replay <target> <corpus folder>\n");
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(argv[2]))
        if (entry.is_regular_file()) files.push_back(entry.path());
    if (files.empty()) {
        std::fprintf(stderr, "no input in %s\n", argv[2]);
        return 1;
    }
    const Entry run = targets.at(argv[1]);
    for (const auto &path : files) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Like libFuzzer, hand over a buffer of exactly the input's size.
        std::vector<uint8_t> input(bytes.begin(), bytes.end());
        run(input.empty() ? nullptr : input.data(), input.size());
    }
    std::printf("%s: %zu inputs replayed\n", argv[1], files.size());
    return 0;
}
