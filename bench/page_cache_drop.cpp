// Takes the given files out of the page cache (written back first), so that
// the next program to map them reads them from disk as an installed program's
// files are read. Used by bench/workspace-memory before each start.
// Use: bench_page_cache_drop FILE...
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv)
{
    int failures = 0;
    for (int i = 1; i < argc; ++i) {
        const int fd = ::open(argv[i], O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fdatasync(fd) != 0 || ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) != 0) {
            std::perror(argv[i]);
            ++failures;
        }
        if (fd >= 0)
            ::close(fd);
    }
    return failures == 0 ? 0 : 1;
}
