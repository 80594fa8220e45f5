// Runs one test program with a fresh HOME, XDG folders and temporary folder, so no test reads or
// writes the user's own settings, data or caches, and whatever a test leaves behind in its
// temporary folder goes with the rest. Keeps the program's exit code (128 + the signal's number
// when a signal ended it, as a shell reports it). Every test case starts here, so it is a program
// of its own: a shell script cost three more processes per case.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// Each fresh folder and the variable that names it.
constexpr struct {
    const char *folder, *variable;
} kFolders[] = {{"home", "HOME"},
                {"config", "XDG_CONFIG_HOME"},
                {"data", "XDG_DATA_HOME"},
                {"cache", "XDG_CACHE_HOME"},
                {"state", "XDG_STATE_HOME"},
                {"runtime", "XDG_RUNTIME_DIR"},
                {"tmp", "TMPDIR"}};

// A name left by an earlier process of the same id (or made by someone else) is never reused.
std::string MakeRoot() {
    const char *tmp = std::getenv("TMPDIR");
    const std::string base = tmp && *tmp ? tmp : "/tmp";
    std::string root = base + "/lacewyn-test." + std::to_string(getpid());
    if (mkdir(root.c_str(), 0700) == 0)
        return root;
    std::string pattern = base + "/lacewyn-test.XXXXXX";
    if (!mkdtemp(pattern.data()))
        return {};
    return pattern;
}

bool MakeFolders(const std::string &root) {
    for (const auto &entry : kFolders)
        if (mkdir((root + "/" + entry.folder).c_str(), 0700) != 0)
            return false;
    return true;
}

int RemoveEntry(const char *path, const struct stat *, int, struct FTW *) {
    remove(path);
    return 0;
}

// Symbolic links a test made are removed, never followed.
void RemoveTree(const std::string &root) {
    nftw(root.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// The sanitizers' suppression files lie beside the launcher.
void PrependSuppressions(const char *variable, const std::string &file) {
    const char *old = std::getenv(variable);
    const std::string value = "suppressions=" + file + " " + (old ? old : "");
    setenv(variable, value.c_str(), 1);
}

std::string LauncherFolder(const char *argv0) {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string self = length > 0 ? std::string(path, static_cast<std::size_t>(length)) : argv0;
    return self.substr(0, self.rfind('/'));
}

void SetEnvironment(const std::string &root, const std::string &launcherFolder) {
    for (const auto &entry : kFolders)
        setenv(entry.variable, (root + "/" + entry.folder).c_str(), 1);
    // Read only by programs built with ThreadSanitizer or LeakSanitizer.
    PrependSuppressions("TSAN_OPTIONS", launcherFolder + "/tsan-suppressions.txt");
    PrependSuppressions("LSAN_OPTIONS", launcherFolder + "/lsan-suppressions.txt");
}

int Run(char **argv) {
    pid_t child = 0;
    if (const int error = posix_spawnp(&child, argv[0], nullptr, nullptr, argv, environ)) {
        std::fprintf(stderr, "lacewyn-isolated-test: %s: %s\n", argv[0], std::strerror(error));
        return 127;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return 127;
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const std::string root = MakeRoot();
    if (root.empty() || !MakeFolders(root)) {
        std::fprintf(stderr, "lacewyn-isolated-test: cannot make the test's folders: %s\n",
                     std::strerror(errno));
        if (!root.empty())
            RemoveTree(root);
        return 1;
    }
    SetEnvironment(root, LauncherFolder(argv[0]));
    const int code = Run(argv + 1);
    RemoveTree(root);
    return code;
}
