#pragma once

#include "core/ui.h"

namespace zarn {

// The long work that may be running while the main window takes events: closing the window then
// asks whether to stop it.
enum class LongWork { None, Refresh, Verification };

// What long work asks of the window it runs in.
class WorkHost {
public:
    virtual ~WorkHost() = default;
    // The window's menus, tool bar and table. The window itself stays enabled, because disabling
    // a window also disables the windows it owns: the console and the progress window must stay
    // usable meanwhile.
    virtual void setInputEnabled(bool enabled) = 0;
    // Marks the work as running; closing the window then asks whether to stop it.
    virtual void setLongWork(LongWork work) = 0;
};

// A progress window shown for the time of some work.
class ProgressScreen {
public:
    virtual ~ProgressScreen() = default;
    virtual void begin() = 0;
    virtual void end() = 0;
};

// One piece of work the user waits for. For its time the cursor is the one asked for, and
// optionally the window's input is off, the work marked as running and a progress screen shown;
// every way out, errors included, puts each of them back as it was.
class WorkScope {
public:
    explicit WorkScope(Ui& ui, CursorKind cursor = CursorKind::Busy);
    ~WorkScope() { finish(); }
    WorkScope(const WorkScope&) = delete;
    WorkScope& operator=(const WorkScope&) = delete;

    // Disables the window's input and marks the work as running.
    WorkScope& lock(WorkHost& host, LongWork work);
    // Shows the screen now; it is ended with the scope.
    WorkScope& show(ProgressScreen& screen);
    // Closes the screen and gives the window back, before a last box the user answers over a
    // live window. The cursor stays until the scope ends.
    void closeScreen();
    // Puts everything back now.
    void finish();

private:
    Ui& ui_;
    CursorKind cursorBefore_;
    WorkHost* host_ = nullptr;
    ProgressScreen* screen_ = nullptr;
    bool finished_ = false;
};

} // namespace zarn
