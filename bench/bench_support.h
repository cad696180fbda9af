#pragma once

#include <chrono>
#include <string>

#include "core/ui.h"
#include "table/game_table.h"

namespace zarn::bench {

// Best of n runs of f, in seconds.
template <typename F> double bestSeconds(int runs, F&& f) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        const std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
        best = std::min(best, d.count());
    }
    return best;
}

// Takes what an operation reports and throws it away, as a closed console costs nothing; messages
// go to standard error, since a benchmark should never see one.
class QuietUi : public Ui {
public:
    size_t lines = 0;
    void setStatus(int, const std::string&) override {}
    void appendConsoleLine(const std::string&) override { ++lines; }
    void appendConsoleLines(const std::vector<std::string>& l) override { lines += l.size(); }
    bool askYesNo(const std::string&) override { return true; }
    void showMessage(const std::string& text) override;
    void setCursor(CursorKind) override {}
    CursorKind cursorKind() const override { return CursorKind::Normal; }
    void processEvents() override {}
};

// Prints "bench <name>: <value> s baseline <value> s ratio <r>".
void reportRatio(const std::string& name, double seconds, double baselineSeconds);
// Prints "bench <name>: <value> <unit>".
void reportValue(const std::string& name, double value, const std::string& unit);

// Resident memory of this process in megabytes.
double residentMegabytes();

// A folder for generated inputs, made fresh.
std::string scratchFolder(const std::string& name);

// A realistic table of n games: every column filled as an import, a ROM check, the players import
// and a history import would fill them (history texts of a few hundred to a few thousand bytes).
GameTable generateTable(int games);

} // namespace zarn::bench
