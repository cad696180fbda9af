#include "app/context.h"

#include "app/paths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace zarn {

std::string AppContext::settingsPath() const {
    return replaceExtension(programDir + programName, ".ini");
}

AppContext AppContext::fromApplication() {
    AppContext ctx;
    ctx.programDir = withTrailingSeparator(QCoreApplication::applicationDirPath().toStdString());
    ctx.programName = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
    ctx.tempDir = PrivateTempDir(withTrailingSeparator(QDir::tempPath().toStdString()), ctx.programDir);
    return ctx;
}

std::string PrivateTempDir(const std::string& systemTempDir, const std::string& programDir) {
    QByteArray key = QByteArray::fromStdString(programDir);
#ifndef _WIN32
    // Two users may run the same installed program; each needs a folder of their own.
    key += '\n' + QByteArray::number(static_cast<qulonglong>(::getuid()));
#endif
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16);
    return systemTempDir + "zarn-" + hash.toStdString() + "/";
}

bool PrepareTempDir(const std::string& dir, std::string* error) {
    std::string path = dir;
    while (path.size() > 1 && isPathSeparator(path.back()))
        path.pop_back();
#ifndef _WIN32
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        *error = dir + ": " + systemErrorText(errno);
        return false;
    }
    // Someone else may have made a folder of that name first, to read or swap our files.
    struct stat st {};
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

void RemoveTempDirIfEmpty(const std::string& dir) { QDir().rmdir(QString::fromStdString(dir)); }

} // namespace zarn
