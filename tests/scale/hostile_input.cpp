/*
 * Implements the helpers for the hostile-input tests. StreamedFile writes a large file through a
 * stdio stream, and ok_ records whether every write so far has succeeded. lackOfSpace checks free
 * disk space before a test writes its input. runInChild forks, runs work in the child and sends
 * its text back through a pipe. The parent then collects the child's exit status and peak resident
 * memory with wait4, and brief shortens long texts for test messages.
 */
#include "scale/hostile_input.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__, while Clang reports AddressSanitizer through __has_feature.
#define ZARN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZARN_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef ZARN_ADDRESS_SANITIZER
// Freed memory waits in AddressSanitizer's quarantine (256 MB by default) before it is reused, and
// would count as the reader's own. A small one still catches a use soon after a free; settings
// given in ASAN_OPTIONS come on top of these.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=8"; }
#endif

namespace zarn::test {

StreamedFile::StreamedFile(const std::string& path) : file_(std::fopen(path.c_str(), "wb")), ok_(file_ != nullptr) {}

StreamedFile::~StreamedFile() { close(); }

StreamedFile& StreamedFile::operator<<(std::string_view text) {
    // Once ok_ is false, the && skips every later write.
    ok_ = ok_ && std::fwrite(text.data(), 1, text.size(), file_) == text.size();
    return *this;
}

StreamedFile& StreamedFile::fill(char c, std::uint64_t count) {
    // One megabyte block is reused for every write, so a gigabyte plus 5 bytes is written as 1024
    // full blocks and then 5 bytes.
    const std::string block(std::size_t(1) << 20, c);
    while (count > 0 && ok_) {
        const std::size_t n = count < block.size() ? static_cast<std::size_t>(count) : block.size();
        *this << std::string_view(block).substr(0, n);
        count -= n;
    }
    return *this;
}

bool StreamedFile::close() {
    if (file_) {
        // fclose flushes buffered data, so a failed flush also clears ok_. Nulling file_ makes the
        // destructor's call do nothing after an explicit close.
        ok_ = std::fclose(file_) == 0 && ok_;
        file_ = nullptr;
    }
    return ok_;
}

std::string lackOfSpace(const std::filesystem::path& folder, std::uint64_t bytes) {
    std::error_code ec;
    const std::filesystem::space_info space = std::filesystem::space(folder, ec);
    // Room for the input and a margin, so the test never fills the disk for others.
    const std::uint64_t needed = bytes + bytes / 4 + (std::uint64_t(256) << 20);
    if (ec)
        return "cannot tell the free space of " + folder.string() + ": " + ec.message();
    if (space.available < needed)
        return "needs " + std::to_string(needed >> 20) + " MB free in " + folder.string() + ", has " +
               std::to_string(space.available >> 20) + " MB";
    return {};
}

namespace {

void writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        // On an error or a zero-byte write the child stops, so the parent gets only part of the
        // output.
        if (n <= 0)
            return;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
}

} // namespace

ChildRun runInChild(const std::function<std::string()>& work) {
    ChildRun run;
    int fds[2];
    if (::pipe(fds) != 0) {
        run.failure = std::string("pipe: ") + std::strerror(errno);
        return run;
    }
    // Flushing first keeps the child from writing the parent's buffered output a second time.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        run.failure = std::string("fork: ") + std::strerror(errno);
        ::close(fds[0]);
        ::close(fds[1]);
        return run;
    }
    if (pid == 0) {
        ::close(fds[0]);
        int code = 0;
        std::string out;
        try {
            out = work();
        } catch (const std::exception& e) {
            out = std::string("exception: ") + e.what();
            code = 3;
        }
        writeAll(fds[1], out);
        // No destructors or exit handlers of the parent's state run twice.
        ::_exit(code);
    }
    ::close(fds[1]);
    char buf[65536];
    ssize_t n;
    // End of file comes only when every write end is closed, which is why the parent closes its
    // copy first. The child's copy closes at _exit.
    while ((n = ::read(fds[0], buf, sizeof buf)) != 0) {
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        run.output.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    struct rusage usage {};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    // On Linux, ru_maxrss is counted in kilobytes.
    run.peakKb = usage.ru_maxrss;
    // A child whose work threw exits with code 3, which is reported here as "exit status 3".
    if (WIFSIGNALED(status))
        run.failure = std::string("killed by signal ") + std::to_string(WTERMSIG(status)) + " (" +
                      strsignal(WTERMSIG(status)) + ")";
    else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        run.failure = "exit status " + std::to_string(WEXITSTATUS(status));
    return run;
}

std::string brief(std::string_view text) {
    if (text.size() <= 96)
        return std::string(text);
    // A 200-byte text, for example, shows its first 48 characters, "...[200 bytes]..." and its
    // last 24.
    return std::string(text.substr(0, 48)) + "...[" + std::to_string(text.size()) + " bytes]..." +
           std::string(text.substr(text.size() - 24));
}

} // namespace zarn::test
