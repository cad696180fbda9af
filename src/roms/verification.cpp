/*
 * Turns MAME's verification report into status codes in the game table. VerifyRoms runs three
 * stages: the availability check, a MAME run whose report is captured in a temp file, and the
 * parse of that file. The parse reads the file through PieceReader in bounded pieces and copies
 * each line to the console in blocks. For each "romset" line, it finds the first table row with
 * that ROM name through a hash map and writes the code VerdictFor gives. When MAME does not know
 * -verifysets, rows the report never named are marked afterwards and the counters are recounted
 * from the table; then the statistics and the table are saved.
 */
#include "roms/verification.h"

#include "core/context.h"
#include "core/error.h"
#include "core/paths.h"
#include "core/ui.h"
#include "mame/mame_capabilities.h"
#include "table/game_table.h"
#include "table/table_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace zarn {

namespace {

constexpr std::string_view kRomset = "romset";
// Report lines handed to the console at once.
constexpr size_t kConsoleBlock = 8192;

// Used only to skip the gap after "romset"; isSpace also stops at line ends, so a name ends before
// "\r\n".
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isSpace(char c) { return isBlank(c) || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Splits a file into lines (each up to and including its line feed) of at most maxLength bytes.
// Reads in large blocks and keeps NUL bytes, so garbage in the file cannot cut or stop a line.
class PieceReader {
public:
    PieceReader(std::FILE* in, size_t maxLength) : in_(in), max_(maxLength) {}

    // Returns false only when nothing at all could be read. A line longer than max_ comes out in
    // several pieces: with max 1023, a 2500-byte line gives pieces of 1023, 1023 and 454 bytes,
    // the last one holding the line feed.
    bool next(std::string& piece) {
        piece.clear();
        while (piece.size() < max_) {
            if (pos_ == len_ && !fill())
                break;
            // Bounded by both the room left in the piece and the bytes left in the buffer, so
            // memchr never looks past either.
            const size_t want = std::min(max_ - piece.size(), len_ - pos_);
            const char* start = buffer_ + pos_;
            const void* lf = std::memchr(start, '\n', want);
            // With a line feed, take includes it and the loop ends; without one, the whole window
            // is taken and the next block is tried.
            const size_t take = lf ? static_cast<size_t>(static_cast<const char*>(lf) - start) + 1 : want;
            piece.append(start, take);
            pos_ += take;
            if (lf)
                break;
        }
        return !piece.empty();
    }

private:
    // A read that returns nothing, at end of file or on error, ends the current piece with
    // whatever it already holds.
    bool fill() {
        pos_ = 0;
        len_ = std::fread(buffer_, 1, sizeof buffer_, in_);
        return len_ > 0;
    }

    std::FILE* in_;
    size_t max_;
    char buffer_[1 << 16];
    size_t pos_ = 0;
    size_t len_ = 0;
};

// Drops one line feed and then one carriage return, so both "\n" and "\r\n" endings go; a piece
// cut inside a long line has neither and is returned whole.
std::string_view withoutLineEnd(std::string_view piece) {
    if (!piece.empty() && piece.back() == '\n')
        piece.remove_suffix(1);
    if (!piece.empty() && piece.back() == '\r')
        piece.remove_suffix(1);
    return piece;
}

} // namespace

bool IsRomsetLine(std::string_view line) { return line.starts_with(kRomset); }

// For "romset  pacman [puckman] is good" this skips the two blanks and stops at the next space,
// giving "pacman".
std::string_view ReportSetName(std::string_view line) {
    if (!IsRomsetLine(line))
        return {};
    size_t start = kRomset.size();
    while (start < line.size() && isBlank(line[start]))
        ++start;
    size_t end = start;
    while (end < line.size() && !isSpace(line[end]))
        ++end;
    return line.substr(start, end - start);
}

// Order matters: a line holding "is good" is good whatever else it says. For "is bad", only
// setName plus ".zip" is looked up: when it is listed, the code is StatusNotWorking, otherwise
// StatusNotFound.
int VerdictFor(std::string_view line, std::string_view setName, const RomNameSet& romFileNames) {
    if (line.find("is good") != std::string_view::npos)
        return StatusGood;
    if (line.find("is bad") != std::string_view::npos) {
        std::string archive(setName);
        archive += ".zip";
        return romFileNames.contains(archive) ? StatusNotWorking : StatusNotFound;
    }
    if (line.find("best available") != std::string_view::npos)
        return StatusBestAvailable;
    return StatusUnknown;
}

VerifyCounters ApplyVerifyReport(std::FILE* in, GameTable& table, const RomNameSet& romFileNames,
                                 Ui& ui, const std::function<void(long long)>& progress,
                                 std::vector<bool>* namedRows) {
    const int romColumn = ColumnIndex("ROM");
    const int statusColumn = ColumnIndex("Status");
    // First row from the top for each ROM name, the same answer as scanning the column.
    std::unordered_map<std::string_view, int> firstRow;
    firstRow.reserve(static_cast<size_t>(table.rowCount()));
    // Row 0 is skipped and never matched; try_emplace keeps the first row for a repeated name.
    for (int row = 1; row < table.rowCount(); ++row)
        firstRow.try_emplace(table.cell(romColumn, row), row);

    if (namedRows)
        namedRows->assign(static_cast<size_t>(table.rowCount()), false);

    VerifyCounters counters;
    std::vector<std::string> consoleLines;
    // Starts at -1 so that the first line already reports 0; afterwards progress is called only
    // when the count of set lines has changed.
    long long shown = -1;
    PieceReader reader(in, kReportPieceLength);
    std::string piece;
    while (reader.next(piece)) {
        // Nothing repaints while the report is parsed, so blocks show the same as line by line;
        // a block at a time, a report of any size never sits in memory twice.
        if (consoleLines.size() >= kConsoleBlock) {
            ui.appendConsoleLines(consoleLines);
            consoleLines.clear();
        }
        // The console gets each piece as its own line, so an over-long report line shows as
        // several.
        consoleLines.emplace_back(withoutLineEnd(piece));
        if (progress && shown != counters.total) {
            shown = counters.total;
            progress(shown);
        }
        if (!IsRomsetLine(piece))
            continue;
        const std::string_view name = ReportSetName(piece);
        // Every romset line counts in total, even one without a name or one whose set has no row
        // in the table.
        ++counters.total;
        // A line without a set name names no row (an empty name would hit the empty last row).
        if (name.empty())
            continue;
        const auto found = firstRow.find(name);
        // A set without a row, such as a device, counts in total only.
        if (found == firstRow.end())
            continue;
        const int code = VerdictFor(piece, name, romFileNames);
        table.setCell(statusColumn, found->second, std::to_string(code));
        table.setIcon(found->second, code);
        if (namedRows)
            (*namedRows)[static_cast<size_t>(found->second)] = true;
        switch (code) {
        case StatusGood: ++counters.good; break;
        case StatusNotFound: ++counters.notFound; break;
        case StatusNotWorking: ++counters.notWorking; break;
        case StatusBestAvailable: ++counters.bestAvailable; break;
        // VerdictFor gives only the five codes, so this branch takes StatusUnknown.
        default: ++counters.unknown; break;
        }
    }
    // Reports the last count, which the loop has not shown yet when the final set line came last.
    if (progress && shown != counters.total)
        progress(counters.total);
    // Hands over the remaining lines of the last block, however few.
    ui.appendConsoleLines(consoleLines);
    return counters;
}

// Only rows with status exactly "0" change. For example, an unnamed row "pacman" at "0" with
// "pacman.zip" listed becomes "6". A namedRows shorter than the table treats the rows past its end
// as unnamed.
long long MarkUnreportedFoundRows(GameTable& table, const RomNameSet& romFileNames,
                                  const std::vector<bool>& namedRows) {
    const int romColumn = ColumnIndex("ROM");
    const int statusColumn = ColumnIndex("Status");
    long long marked = 0;
    std::string archive;
    for (int row = 1; row < table.rowCount(); ++row) {
        const size_t index = static_cast<size_t>(row);
        if (index < namedRows.size() && namedRows[index])
            continue;
        const std::string& rom = table.cell(romColumn, row);
        if (rom.empty() || table.cell(statusColumn, row) != "0")
            continue;
        archive = rom;
        archive += ".zip";
        if (!romFileNames.contains(archive))
            continue;
        table.setCell(statusColumn, row, std::to_string(StatusUnknown));
        table.setIcon(row, StatusUnknown);
        ++marked;
    }
    return marked;
}

VerifyCounters CountTableStatuses(const GameTable& table) {
    const int romColumn = ColumnIndex("ROM");
    const int statusColumn = ColumnIndex("Status");
    VerifyCounters counters;
    for (int row = 1; row < table.rowCount(); ++row) {
        // Rows without a ROM name, such as the empty row a list import leaves, count nowhere.
        if (table.cell(romColumn, row).empty())
            continue;
        ++counters.total;
        const std::string& status = table.cell(statusColumn, row);
        // Only a one-character status is sorted; empty or longer text counts in total only, as do
        // the codes 2, 5 and 7 to 9, which reach the default branch.
        if (status.size() != 1)
            continue;
        switch (status[0] - '0') {
        case StatusGood: ++counters.good; break;
        case StatusNotFound: ++counters.notFound; break;
        case StatusNotWorking: ++counters.notWorking; break;
        case StatusBestAvailable: ++counters.bestAvailable; break;
        case StatusUnknown: ++counters.unknown; break;
        default: break;
        }
    }
    return counters;
}

// Reads once, at most 1,000,000 bytes, so the line count stops rising once the capture passes that
// size; this runs once a second while MAME runs.
CaptureProgress ReadCaptureProgress(const std::string& path) {
    CaptureProgress result;
    std::FILE* f = openRegularFile(path);
    if (!f) {
        // errno is taken right after the failed open, before anything else can change it.
        result.errorText = openFailureReason(errno);
        return result;
    }
    result.opened = true;
    std::vector<char> buffer(1000000);
    result.bytesRead = std::fread(buffer.data(), 1, buffer.size(), f);
    std::fclose(f);
    for (size_t i = 0; i < result.bytesRead; ++i)
        result.lineFeeds += buffer[i] == '\n';
    return result;
}

void VerifyRoms(GameTable& table, const std::string& executable, RomNameSet& romFileNames,
                const AppContext& ctx, Ui& ui, VerifyView& view, const VerifyOptions& options) {
    // Returns before any window is shown or the table is touched.
    if (entryKind(executable) != EntryKind::File) {
        ui.setStatus(0, "Please select the mame executable (Settings->ZARN Paths)");
        return;
    }
    ui.setStatus(0, "Please wait");
    WorkScope work(ui);
    work.show(view);
    view.setStage(1);

    // Stage 1. Whatever the check reports, the run goes on.
    try {
        CheckRomAvailability(table, executable, romFileNames, ctx, ui);
    } catch (const Error& e) {
        ui.showMessage(e.what());
    }

    view.setStage(2);
    ui.appendConsoleLine("Preparing for rom verification");

    // Stage 2: MAME writes its report into the capture file.
    view.setProgressMaximum(kVerifyProgressMaximum);
    const std::string capturePath = ctx.tempDir + kRomStatusCaptureName;
    // A report left by an earlier run must never pass for this run's.
    std::remove(capturePath.c_str());
    const bool startable = LooksStartable(executable);
    // startable is only reported after the run; the run is still attempted.
    CapturedRun run;
    run.executable = executable;
    // Today's MAME verifies every set with -verifyroms; its report lines read the same.
    const MameCapabilities& caps = ProbeMame(executable);
    run.arguments = VerifyArgumentsFor(caps);
    // -verifysets names every set it finds; -verifyroms is silent about an archive it cannot read.
    const bool silenceIsNoVerdict = !caps.knowsVerifySets();
    run.captureFileName = kRomStatusCaptureName;
    run.consoleTitle = "";
    run.limitSeconds = options.limitSeconds;
    // Captures view and capturePath by reference; both outlive the run, since options.run returns
    // before this function goes on.
    run.perSecond = [&] { view.UpdateVerifyProgress(capturePath); };
    const RunOutcome outcome = options.run(run, ctx, ui);
    if (!startable)
        ui.appendConsoleLine("MAME could not be started: " + executable);
    // A stopped run leaves its capture file; the std::remove before the next run deletes it.
    if (outcome == RunOutcome::Stopped) {
        ui.setStatus(0, "");
        ui.appendConsoleLine("Verification stopped; its report was not read");
        return;
    }
    // After a timeout the run still goes on to parse whatever MAME wrote before it was stopped.
    if (outcome == RunOutcome::TimedOut) {
        ui.setStatus(0, std::to_string(options.limitSeconds) + " seconds timeout occured while executing \"" +
                            CommandText(executable, run.arguments) + "\"");
        ui.appendConsoleLine("Timeout Occured");
    }

    const EntryKind capture = entryKind(capturePath);
    // Only a missing capture ends the run here; a folder at that path passes on, and the open
    // below reports it with EISDIR.
    if (capture == EntryKind::Missing) {
        ui.showMessage(capturePath + " doesn't exist - operation failed.");
        work.closeScreen();
        ui.appendConsoleLine("Something went wrong, no disk space in temp dir?");
        return;
    }

    // Stage 3: the report becomes status codes.
    ui.appendConsoleLine("Starting Verification Information parsing");
    view.setStage(3);
    view.setProgress(0);
    std::FILE* in = openRegularFile(capturePath);
    if (!in) {
        // Saved at once so that building the message cannot change it.
        const int error = errno;
        ui.showMessage(error == EISDIR ? systemErrorText(error) + ": " + capturePath : openFailureText(capturePath, error));
        work.closeScreen();
        return;
    }
    // Every path out of the parse resumes the repaint: the catch block resumes it and closes the
    // file before it rethrows.
    view.suspendTableRepaint();
    ui.appendConsoleLine("VERIFY ROMS:");
    VerifyCounters counters;
    try {
        std::vector<bool> namedRows;
        counters = ApplyVerifyReport(in, table, romFileNames, ui,
                                     [&](long long n) { view.setProgress(static_cast<int>(std::min<long long>(n, 1 << 30))); },
                                     &namedRows);
        if (silenceIsNoVerdict) {
            if (const long long unreported = MarkUnreportedFoundRows(table, romFileNames, namedRows))
                ui.appendConsoleLine("Sets found but not named by MAME, so of unknown condition: " +
                                     std::to_string(unreported));
            // Replaces the parsed counters, so total then counts table rows with a ROM name
            // instead of report lines.
            counters = CountTableStatuses(table);
        }
    } catch (...) {
        view.resumeTableRepaint();
        std::fclose(in);
        throw;
    }
    view.resumeTableRepaint();
    std::fclose(in);
    // The capture is deleted only after a complete parse; on an exception it stays.
    std::remove(capturePath.c_str());

    ui.appendConsoleLine("Parsing of Verification data Completed");
    ui.appendConsoleLine("Saving statistics information");
    // A settings file that cannot be written must not cost the table its new statuses.
    try {
        SaveStatistics(counters, ctx);
    } catch (const Error& e) {
        ui.showMessage(e.what());
    }

    work.closeScreen();
    ui.setStatus(0, "");
    ui.appendConsoleLine(std::string(18, '-'));
    // The table is saved even when saving the statistics failed above.
    SaveTableData(table, ctx, ui);
}

} // namespace zarn
