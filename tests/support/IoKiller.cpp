// Preloaded into a child process: counts the calls that change files (writes,
// syncs, truncations, renames, unlinks, kernel copies) and kills the process
// with SIGKILL at the call QTX_KILL_AT_IO names, the way a power cut or the
// system's task killer would stop it. With QTX_IO_COUNT_FILE the count is
// written there when the process ends normally, so a test can choose points.

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

std::atomic<long> s_calls{0};

long killAt()
{
    static const long at = [] {
        const char *text = std::getenv("QTX_KILL_AT_IO");
        return text ? std::atol(text) : 0L;
    }();
    return at;
}

void step()
{
    const long call = ++s_calls;
    if (killAt() > 0 && call >= killAt())
        raise(SIGKILL);
}

template <typename F>
F next(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

struct CountWriter {
    ~CountWriter()
    {
        if (const char *path = std::getenv("QTX_IO_COUNT_FILE")) {
            if (FILE *out = std::fopen(path, "w")) {
                std::fprintf(out, "%ld\n", s_calls.load());
                std::fclose(out);
            }
        }
    }
} s_countWriter;

} // namespace

extern "C" {

ssize_t write(int fd, const void *buffer, size_t count)
{
    static const auto real = next<ssize_t (*)(int, const void *, size_t)>("write");
    step();
    return real(fd, buffer, count);
}

ssize_t pwrite(int fd, const void *buffer, size_t count, off_t offset)
{
    static const auto real = next<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite");
    step();
    return real(fd, buffer, count, offset);
}

ssize_t pwrite64(int fd, const void *buffer, size_t count, off64_t offset)
{
    static const auto real = next<ssize_t (*)(int, const void *, size_t, off64_t)>("pwrite64");
    step();
    return real(fd, buffer, count, offset);
}

int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    step();
    return real(fd);
}

int fdatasync(int fd)
{
    static const auto real = next<int (*)(int)>("fdatasync");
    step();
    return real(fd);
}

int ftruncate(int fd, off_t length)
{
    static const auto real = next<int (*)(int, off_t)>("ftruncate");
    step();
    return real(fd, length);
}

int ftruncate64(int fd, off64_t length)
{
    static const auto real = next<int (*)(int, off64_t)>("ftruncate64");
    step();
    return real(fd, length);
}

int rename(const char *from, const char *to)
{
    static const auto real = next<int (*)(const char *, const char *)>("rename");
    step();
    return real(from, to);
}

int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    static const auto real = next<int (*)(int, const char *, int, const char *)>("renameat");
    step();
    return real(fromDir, from, toDir, to);
}

int unlink(const char *path)
{
    static const auto real = next<int (*)(const char *)>("unlink");
    step();
    return real(path);
}

ssize_t copy_file_range(int in, off64_t *inOffset, int out, off64_t *outOffset, size_t length, unsigned flags)
{
    static const auto real
        = next<ssize_t (*)(int, off64_t *, int, off64_t *, size_t, unsigned)>("copy_file_range");
    step();
    return real(in, inOffset, out, outOffset, length, flags);
}

} // extern "C"
