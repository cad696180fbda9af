/*
 * Sets a cursor for the scope's life and records the host and screen given to lock and show,
 * switching them on. closeScreen undoes those two, and finish undoes them and restores the saved
 * cursor, once.
 */
#include "core/work_scope.h"

namespace zarn {

WorkScope::WorkScope(Ui& ui, CursorKind cursor) : ui_(ui), cursorBefore_(ui.cursorKind()) {
    ui_.setCursor(cursor);
}

WorkScope& WorkScope::lock(WorkHost& host, LongWork work) {
    host_ = &host;
    host_->setLongWork(work);
    host_->setInputEnabled(false);
    return *this;
}

WorkScope& WorkScope::show(ProgressScreen& screen) {
    screen_ = &screen;
    screen_->begin();
    return *this;
}

void WorkScope::closeScreen() {
    if (screen_) {
        ProgressScreen* screen = screen_;
        // Cleared before end() runs, so a later call never ends the screen twice.
        screen_ = nullptr;
        screen->end();
    }
    if (host_) {
        WorkHost* host = host_;
        host_ = nullptr;
        host->setInputEnabled(true);
        host->setLongWork(LongWork::None);
    }
}

void WorkScope::finish() {
    if (finished_)
        return;
    finished_ = true;
    closeScreen();
    ui_.setCursor(cursorBefore_);
}

} // namespace zarn
