// Replays every file of a fuzz corpus through the target once, so ordinary builds keep the
// corpus passing. A corpus with no inputs is a failure: it would prove nothing. Inputs inside a
// folder named "corrupt" are known-bad seeds the target must refuse, which it says by answering
// -1 (libFuzzer's "do not add to the corpus"); accepting one is a failure.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool IsCorruptSeed(const std::filesystem::path& path, const std::filesystem::path& root) {
    const std::filesystem::path relative = path.lexically_relative(root).parent_path();
    return std::any_of(relative.begin(), relative.end(), [](const auto& part) { return part == "corrupt"; });
}

} // namespace

int main(int argc, char** argv) {
    size_t replayed = 0, failures = 0;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[i], ec)) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const int answer = LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            if (answer != -1 && IsCorruptSeed(entry.path(), argv[i])) {
                std::printf("accepted corrupt seed: %s\n", entry.path().c_str());
                ++failures;
            }
            ++replayed;
        }
    }
    std::printf("%zu inputs, %zu failures\n", replayed, failures);
    return replayed == 0 || failures != 0 ? 1 : 0;
}
