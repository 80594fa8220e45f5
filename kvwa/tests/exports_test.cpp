// The shared library exports the public classes and flat functions and hides the implementation.
#include <gtest/gtest.h>

#include "lacewyn_test_paths.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Runs nm over the built library and collects its output: -D lists the dynamic symbols, -C
// demangles them, so the test can search for C++ names. A missing library or a failed popen gives
// an empty string, which the test reports as a failure.
std::string DefinedDynamicSymbols() {
    const std::string library = std::string(LACEWYN_BIN_DIR) + "/libkvwa.so";
    if (!std::filesystem::exists(library))
        return {};
    std::string output;
    if (FILE *pipe = popen(("nm -DC --defined-only '" + library + "'").c_str(), "r")) {
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

TEST(Exports, PublicNamesOnlyAndNoImplementationClasses) {
    const std::string symbols = DefinedDynamicSymbols();
    ASSERT_FALSE(symbols.empty()) << "libkvwa.so not built or nm missing";
    // Plain substring searches: a name ending in an open parenthesis matches whatever its
    // parameter list is.
    for (const char *wanted :
         {"KvWA2000::WA::WA(", "KvWA2000::ReadWriteWA::Copy(", "KvWA2000::RefObj::Release()",
          "KvWA2000::MemObj::operator new", "typeinfo for KvWA2000::BadParams",
          "typeinfo for KvWA2000::OutOfMemory", "WA_GetCompability", "WA_Conv_48RGB_To_Gray",
          "WA_Conv_1_To_8", "WAPIX::WAPIX(", "WABAND::GetAddress"})
        EXPECT_NE(symbols.find(wanted), std::string::npos) << wanted;
    // A hit anywhere counts, even as a parameter type inside another symbol's demangled name.
    for (const char *hidden : {"ActualWA", "SharedPage", "ActualAccess", "MemoryManager", "rows::"})
        EXPECT_EQ(symbols.find(hidden), std::string::npos) << hidden;
}

} // namespace
