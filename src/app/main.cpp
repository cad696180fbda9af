#include "app/app_windows.h"
#include "app/application.h"
#include "core/dialogs.h"
#include "app/instance_lock.h"
#include "app/main_window.h"
#include "app/startup_timing.h"
#include "core/local_time.h"

#include <QIcon>

#include <cstdio>
#include <exception>

namespace {

// A refusal at start goes to the terminal as well, for a start from a script.
int refuse(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    Dialogs::showMessage(nullptr, QString::fromStdString(text));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    zarn::SettleLocalTimeZone();
    StartupTiming timing;
    ZarnApplication app(argc, argv);
    timing.mark("application");
    // The desktop entry's name ties the windows to it; the icon theme's icon is the installed one,
    // the built-in copy serves a program run from its build folder.
    QGuiApplication::setDesktopFileName(QStringLiteral("zarn"));
    QIcon builtIn;
    for (int size : {16, 32, 48, 64, 128})
        builtIn.addFile(QStringLiteral(":/icon/%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("zarn"), builtIn));
    try {
        const zarn::AppContext ctx = zarn::AppContext::fromApplication();
        // Before anything is read or written: a second copy on this folder touches nothing.
        zarn::InstanceLock lock(ctx);
        const zarn::InstanceLock::Result locked = lock.acquire();
        if (locked == zarn::InstanceLock::Result::HeldByOther)
            return refuse(lock.message());
        std::string error;
        if (!zarn::PrepareTempDir(ctx.tempDir, &error))
            return refuse("The temporary folder cannot be used: " + error);

        AppWindows windows = createAppWindows(ctx);
        if (locked == zarn::InstanceLock::Result::NoLock)
            windows.Form1->appendConsoleLine(lock.message());
        timing.watch(*windows.Form1);
        windows.Form1->show();
        const int code = app.exec();
        delete windows.Form1;
        zarn::RemoveTempDirIfEmpty(ctx.tempDir);
        return code;
    } catch (const std::exception& e) {
        Dialogs::showMessage(nullptr, QString::fromUtf8(e.what()));
        return 1;
    }
}
