/*
 * Routes every Qt event delivery through runHandler, so that a std::exception thrown by any event
 * handler ends in a message box instead of propagating out of notify.
 */
#include "app/application.h"

#include "core/dialogs.h"

#include <exception>

ZarnApplication::ZarnApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ZarnApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    runHandler([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

void runHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        // The handler may have set a busy cursor it will never restore.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        // The message is parented to the modal or active window when there is one.
        Dialogs::showMessage(Dialogs::windowInUse(), QString::fromUtf8(e.what()));
    }
}
