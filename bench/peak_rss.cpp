// peak_rss COMMAND [ARGUMENTS...]: runs the command and prints its peak resident kilobytes (the
// getrusage of the child). A launcher of its own, this small: a child's peak counts the resident
// pages of the process it was forked from and of the image its exec replaced, so started from the
// benchmark or from a Python it would count theirs (a Python alone is 14 MB).
#include <cstdio>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: peak_rss COMMAND [ARGUMENTS...]\n");
        return 2;
    }
    const pid_t child = fork();
    if (child < 0)
        return 1;
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 1;
    std::printf("%ld\n", usage.ru_maxrss);
    return 0;
}
