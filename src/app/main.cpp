#include "app/app_windows.h"
#include "app/application.h"
#include "app/dialogs.h"
#include "app/main_window.h"

#include <QIcon>

#include <exception>

int main(int argc, char** argv) {
    ZarnApplication app(argc, argv);
    // The desktop entry's name ties the windows to it; the icon theme's icon is the installed one,
    // the built-in copy serves a program run from its build folder.
    QGuiApplication::setDesktopFileName(QStringLiteral("zarn"));
    QIcon builtIn;
    for (int size : {16, 32, 48, 64, 128})
        builtIn.addFile(QStringLiteral(":/icon/%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("zarn"), builtIn));
    try {
        AppWindows windows = createAppWindows(zarn::AppContext::fromApplication());
        windows.Form1->show();
        const int code = app.exec();
        delete windows.Form1;
        return code;
    } catch (const std::exception& e) {
        Dialogs::showMessage(nullptr, QString::fromUtf8(e.what()));
        return 1;
    }
}
