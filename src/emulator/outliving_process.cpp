#include "emulator/outliving_process.h"

#include <QProcess>

#include <algorithm>
#include <vector>

namespace zarn {

namespace {

// Never destroyed: the objects must outlive every static of the program.
std::vector<QProcess*>& outliving() {
    static auto* processes = new std::vector<QProcess*>;
    return *processes;
}

} // namespace

void LetRunOn(QProcess* process) {
    outliving().push_back(process);
    QObject::connect(process, &QProcess::finished, process, [process] {
        std::erase(outliving(), process);
        process->deleteLater();
    });
}

} // namespace zarn
