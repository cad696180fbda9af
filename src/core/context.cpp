/*
 * Works out where the program keeps settings, data and temporary files. forProgram uses the
 * program's own folder when it can be written and is not a system program folder; otherwise it
 * points configDir and dataDir at per-user XDG folders. fromApplication then swaps the system temp
 * folder for a per-user subfolder, which PrepareTempDir makes and checks before use and
 * RemoveTempDirIfEmpty removes when nothing is left in it.
 */
#include "core/context.h"

#include "core/paths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

#include <array>
#include <cerrno>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace zarn {

std::string AppContext::settingsPath() const {
    return replaceExtension(configFolder() + programName, ".ini");
}

bool isWritableFolder(const std::string& folder) {
    if (folder.empty() || ::access(folder.c_str(), W_OK) != 0)
        return false;
    // For root, access() grants writing whatever the mode bits say, so the folder's write bits are
    // checked instead.
    if (::geteuid() != 0)
        return true;
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

bool isSystemProgramFolder(const std::string& folder) {
    static constexpr std::array<std::string_view, 8> kFolders = {
        "/bin/", "/sbin/", "/usr/bin/", "/usr/sbin/", "/usr/games/",
        "/usr/local/bin/", "/usr/local/sbin/", "/usr/local/games/"};
    // Both the resolved path (links followed) and the path as given are compared, so a link
    // leading into /usr/bin also counts.
    const std::string canonical = withTrailingSeparator(QDir(QString::fromStdString(folder))
                                                            .canonicalPath().toStdString());
    for (std::string_view system : kFolders) {
        if (canonical == system || withTrailingSeparator(folder) == system)
            return true;
    }
    return false;
}

namespace {

// $XDG_..._HOME/zarn/, made when missing; Qt falls back to ~/.config and ~/.local/share.
std::string userFolder(QStandardPaths::StandardLocation location) {
    const QString folder = QStandardPaths::writableLocation(location) + QStringLiteral("/zarn");
    QDir().mkpath(folder);
    return withTrailingSeparator(folder.toStdString());
}

} // namespace

AppContext AppContext::forProgram(const std::string& exePath, const std::string& tempDir) {
    AppContext ctx;
    ctx.programDir = withTrailingSeparator(folderOf(exePath));
    // programName is the file name left after the folder part.
    ctx.programName = exePath.substr(folderOf(exePath).size());
    ctx.tempDir = withTrailingSeparator(tempDir);
    // In this case configDir and dataDir stay empty.
    if (isWritableFolder(ctx.programDir) && !isSystemProgramFolder(ctx.programDir))
        return ctx;
    ctx.configDir = userFolder(QStandardPaths::GenericConfigLocation);
    ctx.dataDir = userFolder(QStandardPaths::GenericDataLocation);
    return ctx;
}

AppContext AppContext::fromApplication() {
    AppContext ctx =
        forProgram(QCoreApplication::applicationFilePath().toStdString(), QDir::tempPath().toStdString());
    ctx.tempDir = PrivateTempDir(ctx.tempDir, ctx.dataFolder());
    return ctx;
}

std::string PrivateTempDir(const std::string& systemTempDir, const std::string& filesFolder) {
    // The key joins the files folder with the user id. Hashing it and keeping 16 hex characters
    // gives the same name on every run for one install and user, e.g. "/tmp/zarn-" followed by 16
    // hex digits and "/".
    QByteArray key = QByteArray::fromStdString(filesFolder);
#ifndef _WIN32
    // Two users may run the same installed program; each needs a folder of their own.
    key += '\n' + QByteArray::number(static_cast<qulonglong>(::getuid()));
#endif
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16);
    return systemTempDir + "zarn-" + hash.toStdString() + "/";
}

bool PrepareTempDir(const std::string& dir, std::string* error) {
    std::string path = dir;
    // Trailing separators are stripped because lstat on "name/" would follow a link. The size
    // check keeps "/" itself.
    while (path.size() > 1 && isPathSeparator(path.back()))
        path.pop_back();
#ifndef _WIN32
    // Mode 0700 lets only the owner enter. An existing entry (EEXIST) is accepted here and checked
    // below.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        *error = dir + ": " + systemErrorText(errno);
        return false;
    }
    // Someone else may have made a folder of that name first, to read or swap our files.
    struct stat st {};
    // lstat does not follow a link, so a link put in the folder's place fails the S_ISDIR test.
    if (::lstat(path.c_str(), &st) != 0) {
        *error = dir + ": " + systemErrorText(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
        *error = dir + ": not a folder of this user's";
        return false;
    }
    return true;
#else
    if (!QDir().mkpath(QString::fromStdString(path))) {
        *error = dir + ": cannot be made";
        return false;
    }
    return true;
#endif
}

// rmdir removes only an empty folder; when anything remains, the call fails and the folder stays.
void RemoveTempDirIfEmpty(const std::string& dir) { QDir().rmdir(QString::fromStdString(dir)); }

} // namespace zarn
