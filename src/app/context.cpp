/*
 * Decides where the program keeps its files. They stay next to the executable when that folder is
 * writable and is not a system program folder. Otherwise they go to per-user zarn folders under
 * the XDG config and data locations. The settings file takes the executable's name with an .ini
 * extension inside configFolder().
 */
#include "app/context.h"

#include "app/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <array>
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
    // For other users access() answers the question. Root passes access() on almost any folder, so
    // its permission bits are checked instead, and a folder with no write bit counts as not
    // writable.
    if (::geteuid() != 0)
        return true;
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

bool isSystemProgramFolder(const std::string& folder) {
    static constexpr std::array<std::string_view, 8> kFolders = {
        "/bin/", "/sbin/", "/usr/bin/", "/usr/sbin/", "/usr/games/",
        "/usr/local/bin/", "/usr/local/sbin/", "/usr/local/games/"};
    // Both the resolved path and the path as given are compared, so a link to /usr/bin/ counts as
    // well as /usr/bin written directly.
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
    ctx.programName = exePath.substr(folderOf(exePath).size());
    ctx.tempDir = withTrailingSeparator(tempDir);
    if (isWritableFolder(ctx.programDir) && !isSystemProgramFolder(ctx.programDir))
        return ctx;
    // Only this branch sets configDir and dataDir; a program folder that is used directly leaves
    // both empty.
    ctx.configDir = userFolder(QStandardPaths::GenericConfigLocation);
    ctx.dataDir = userFolder(QStandardPaths::GenericDataLocation);
    return ctx;
}

AppContext AppContext::fromApplication() {
    return forProgram(QCoreApplication::applicationFilePath().toStdString(), QDir::tempPath().toStdString());
}

} // namespace zarn
