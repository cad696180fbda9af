#include "app/startup_timing.h"

#include "app/main_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTableView>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

StartupTiming::StartupTiming()
    : start_(std::chrono::steady_clock::now()), enabled_(std::getenv("ZARN_STARTUP_TIMING") != nullptr) {}

void StartupTiming::mark(const char* step) {
    if (!enabled_)
        return;
    const std::chrono::duration<double, std::milli> since = std::chrono::steady_clock::now() - start_;
    std::fprintf(stderr, "startup: %s %.1f ms\n", step, since.count());
    std::fflush(stderr);
}

void StartupTiming::watch(TForm1& form) {
    if (!enabled_)
        return;
    mark("windows");
    QWidget* viewport = form.findChild<QTableView*>(QStringLiteral("Grid"))->viewport();
    viewport->installEventFilter(this);
    connect(&form, &TForm1::startedUp, this, [this, viewport] {
        mark("start-up sequence");
        startedUp_ = true;
        // The paint that shows the table as start-up left it, even when nothing else asks for one.
        viewport->update();
    });
}

bool StartupTiming::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && startedUp_ && !painted_) {
        painted_ = true;
        // Once this paint is done and on screen, the table is shown and the window takes input.
        QTimer::singleShot(0, this, [this] {
            mark("first paint");
            QCoreApplication::quit();
        });
    }
    return QObject::eventFilter(watched, event);
}
