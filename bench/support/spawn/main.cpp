// bench_spawn <result file> <program> [arguments...]: runs the program and writes its peak
// resident memory (KiB) and exit code to the result file. A child's peak memory counts the
// memory of the process it was started from (the mapping it had before its exec), so a
// benchmark that holds a large fixture starts its measured program through this small
// program: what is measured is the program's own.
#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_spawn <result file> <program> [arguments...]\n");
        return 2;
    }
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[2]);
        return 127;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) < 0) return 127;
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (FILE* out = std::fopen(argv[1], "w")) {
        std::fprintf(out, "%ld %d\n", usage.ru_maxrss, code);
        std::fclose(out);
    }
    return code < 0 ? 128 : code;
}
