#include "core/paths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <sys/stat.h>

namespace zarn {

bool isPathSeparator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\' || c == ':';
#else
    return c == '/';
#endif
}

std::string folderOf(std::string_view path) {
    for (size_t i = path.size(); i > 0; --i) {
        if (isPathSeparator(path[i - 1]))
            return std::string(path.substr(0, i));
    }
    return {};
}

std::string replaceExtension(std::string_view path, std::string_view ext) {
    const size_t nameStart = folderOf(path).size();
    const size_t dot = path.rfind('.');
    std::string result(path);
    if (dot != std::string_view::npos && dot >= nameStart)
        result.resize(dot);
    result += ext;
    return result;
}

std::string withTrailingSeparator(std::string_view folder) {
    std::string result(folder);
    if (!result.empty() && !isPathSeparator(result.back()))
        result += '/';
    return result;
}

std::string systemErrorText(int errorNumber) { return std::strerror(errorNumber); }

EntryKind entryKind(const std::string& path, int* errorNumber) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errorNumber)
            *errorNumber = errno;
        return EntryKind::Missing;
    }
    if (S_ISDIR(st.st_mode))
        return EntryKind::Folder;
    return S_ISREG(st.st_mode) ? EntryKind::File : EntryKind::Special;
}

std::FILE* openRegularFile(const std::string& path) {
#ifdef _WIN32
    if (entryKind(path) == EntryKind::Folder) {
        errno = EISDIR;
        return nullptr;
    }
    return std::fopen(path.c_str(), "rb");
#else
    // O_NONBLOCK makes opening a FIFO return at once instead of waiting for a writer; the mode is
    // checked on the open descriptor, so the file cannot be swapped between check and read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = error;
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return file;
#endif
}

std::string openFailureText(const std::string& path, int errorNumber) {
    if (errorNumber == EISDIR)
        return path + " is a directory";
    if (errorNumber == EINVAL)
        return path + " is not a regular file";
    return systemErrorText(errorNumber) + ": " + path;
}

std::string openFailureReason(int errorNumber) {
    return errorNumber == EINVAL ? "not a regular file" : systemErrorText(errorNumber);
}

bool readWholeFile(const std::string& path, std::string& data) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(openRegularFile(path), &std::fclose);
    if (!file)
        return false;
    data.clear();
#ifndef _WIN32
    struct stat st {};
    if (::fstat(::fileno(file.get()), &st) == 0 && st.st_size > 0)
        data.reserve(static_cast<size_t>(st.st_size));
#endif
    char block[1 << 16];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file.get())) > 0)
        data.append(block, got);
    return std::ferror(file.get()) == 0;
}

bool writeFileAtomically(const std::string& path, std::string_view data) {
    return writeFileAtomically(path, [&](const PieceWriter& piece) { return piece(data); });
}

namespace {

// Copies a file, flushed to disk before it is closed. With exclusive, an existing target is never
// replaced: the copy fails with EEXIST.
bool copyFileDurably(const std::string& from, const std::string& to, std::string* error, bool exclusive = false) {
    std::FILE* in = openRegularFile(from);
    if (!in) {
        *error = systemErrorText(errno);
        return false;
    }
    std::FILE* out = std::fopen(to.c_str(), exclusive ? "wbx" : "wb");
    if (!out) {
        *error = systemErrorText(errno);
        std::fclose(in);
        return false;
    }
    char buffer[1 << 16];
    bool ok = true;
    size_t got = 0;
    while (ok && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        ok = std::fwrite(buffer, 1, got, out) == got;
    ok = ok && !std::ferror(in);
    ok = std::fflush(out) == 0 && ok;
    ok = ::fsync(fileno(out)) == 0 && ok;
    if (!ok)
        *error = systemErrorText(errno ? errno : EIO);
    ok = std::fclose(out) == 0 && ok;
    std::fclose(in);
    if (!ok && exclusive)
        std::remove(to.c_str()); // ours: it did not exist before
    return ok;
}

// Makes backup a whole copy of path, replacing the old backup in one rename. True with nothing
// done when path does not exist.
bool keepBackup(const std::string& path, const std::string& backup, std::string* error) {
    if (entryKind(path) == EntryKind::Missing)
        return true;
    const std::string temp = backup + ".tmp";
    std::remove(temp.c_str()); // a leftover of a save that was killed
#ifndef _WIN32
    // A second name for the old file costs no copy and leaves the file itself where it is.
    const bool linked = ::link(path.c_str(), temp.c_str()) == 0;
#else
    const bool linked = false;
#endif
    if (!linked && !copyFileDurably(path, temp, error)) {
        std::remove(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), backup.c_str()) != 0) {
        *error = systemErrorText(errno);
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace

CopyOutcome copyToNewName(const std::string& path, const std::string& name, std::string* error) {
#ifndef _WIN32
    // A second name costs no copy; link never replaces an existing file.
    if (::link(path.c_str(), name.c_str()) == 0)
        return CopyOutcome::Made;
    if (errno == EEXIST)
        return CopyOutcome::NameTaken;
#endif
    if (entryKind(name) != EntryKind::Missing)
        return CopyOutcome::NameTaken;
    errno = 0;
    if (copyFileDurably(path, name, error, true))
        return CopyOutcome::Made;
    return errno == EEXIST ? CopyOutcome::NameTaken : CopyOutcome::Failed;
}

namespace {

bool writeTemporary(const std::string& temp, const std::function<bool(const PieceWriter&)>& write) {
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    bool ok = write([f](std::string_view piece) {
        return std::fwrite(piece.data(), 1, piece.size(), f) == piece.size();
    });
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

} // namespace

bool writeFileAtomically(const std::string& path, const std::function<bool(const PieceWriter&)>& write) {
    return writeFileAtomically(path, write, std::string(), nullptr);
}

bool writeFileAtomically(const std::string& path, const std::function<bool(const PieceWriter&)>& write,
                         const std::string& backupPath, std::string* backupError) {
    if (backupError)
        backupError->clear();
    const std::string temp = path + ".tmp";
    if (!writeTemporary(temp, write)) {
        std::remove(temp.c_str());
        return false;
    }
    if (!backupPath.empty()) {
        std::string error;
        if (!keepBackup(path, backupPath, &error)) {
            // The old file is all the user has if the new one proves bad: it stays in place.
            if (backupError)
                *backupError = error.empty() ? systemErrorText(EIO) : error;
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace zarn
