/*
 * Runs shell commands and handles the files tests exchange with them. Problems surface
 * differently: run reports through ok, readFile gives an empty vector for a file it cannot open,
 * and ScratchDir throws.
 */
#include "tool_run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace rdtif::test {

std::string run(const std::string &command, bool *ok) {
    std::string out;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) {
        if (ok)
            *ok = false;
        return out;
    }
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    // Waits for the command to end. Output already collected is returned even when the exit status
    // is not zero.
    const int status = pclose(pipe);
    if (ok)
        *ok = status == 0;
    return out;
}

bool haveTool(const char *name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

std::vector<uint8_t> readFile(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Inside the temporary folder the environment names, so the test launcher sweeps whatever is left.
ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rdtif-test-XXXXXX").string();
    // mkdtemp creates the folder and replaces the X's in pattern itself, so path_ can be set only
    // afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::filesystem::filesystem_error("mkdtemp", pattern,
                                                std::error_code(errno, std::generic_category()));
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

} // namespace rdtif::test
