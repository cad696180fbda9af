#pragma once

#include <QObject>

#include <chrono>

class TForm1;

// With ZARN_STARTUP_TIMING set in the environment, the program writes to standard error how long
// each step of its start-up took, counted from the start of main, and quits right after the grid
// first shows the table once the start-up sequence has run. A benchmark starts the program this
// way to time a real start in a real X server. Without the variable it does nothing.
class StartupTiming : public QObject {
    Q_OBJECT
public:
    StartupTiming();

    // Writes "startup: <step> <milliseconds since main> ms".
    void mark(const char* step);
    // Follows the window's start-up to its first paint after it, then ends the program.
    void watch(TForm1& form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::chrono::steady_clock::time_point start_;
    bool enabled_;
    bool startedUp_ = false;
    bool painted_ = false;
};
