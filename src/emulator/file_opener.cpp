/*
 * Routes open() to the desktop through Qt or, while recording, into a process-wide list, answering
 * as the refusing flag says. reset puts both flags and the list back to their defaults.
 */
#include "emulator/file_opener.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

namespace FileOpener {

namespace {
struct State {
    bool recording = false;
    bool refusing = false;
    std::vector<std::string> paths;
};
State& state() {
    static State s;
    return s;
}
} // namespace

bool open(const std::string& path) {
    if (state().recording) {
        state().paths.push_back(path);
        return !state().refusing;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(path))));
}

void setRecording(bool recording) { state().recording = recording; }

void setRefusing(bool refusing) { state().refusing = refusing; }

const std::vector<std::string>& openedPaths() { return state().paths; }

void reset() { state() = State(); }

} // namespace FileOpener
