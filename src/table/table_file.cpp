#include "table/table_file.h"

#include "core/context.h"
#include "core/error.h"
#include "core/paths.h"
#include "core/ui.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>
#include <ctime>
#include <sys/stat.h>

namespace zarn {

namespace {

constexpr char CR = 13;
constexpr char LF = 10;
constexpr char TAB = 9;
constexpr char BS = 8;
constexpr char CtrlZ = 26;

void appendNumber(std::string& out, long long value) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, end);
}

// Reads the file a block at a time and splits it into lines the way the data file is read: a line
// ends at CR, an LF right after it is skipped, other LF bytes belong to the text, Ctrl-Z ends the
// file. A line keeps at most kMaxLine bytes; the rest is skipped, so a damaged file of one endless
// line costs a block and a line, not its size.
class LineReader {
public:
    // Room for "column,row," before a cell text of the longest kept length.
    static constexpr size_t kMaxLine = kMaxCellLength + 32;

    explicit LineReader(std::FILE* file) : file_(file), block_(size_t(1) << 20) {}

    // The next line and whether it was longer than kMaxLine. The view stays valid until the next
    // call. False at the end of the file or when reading failed (see failed()).
    bool next(std::string_view& line, bool& cut) {
        cut = false;
        long_.clear();
        bool started = false;
        for (;;) {
            if (pos_ == end_ && !fill()) {
                line = long_;
                // A line that the end of the file cuts off has no CR.
                if (started)
                    lastEnded_ = false;
                return started;
            }
            if (skipLf_) {
                skipLf_ = false;
                if (block_[pos_] == LF) {
                    ++pos_;
                    continue;
                }
            }
            started = true;
            const char* from = block_.data() + pos_;
            const size_t available = end_ - pos_;
            const void* cr = std::memchr(from, CR, available);
            const size_t length = cr ? static_cast<size_t>(static_cast<const char*>(cr) - from) : available;
            if (cr && long_.empty() && !cut) {
                // The usual case: the whole line is in the block.
                cut = length > kMaxLine;
                line = std::string_view(from, cut ? kMaxLine : length);
                pos_ += length + 1;
                skipLf_ = true;
                lastEnded_ = true;
                return true;
            }
            const size_t room = kMaxLine - long_.size();
            long_.append(from, std::min(length, room));
            cut = cut || length > room;
            pos_ += length;
            if (cr) {
                ++pos_;
                skipLf_ = true;
                lastEnded_ = true;
                line = long_;
                return true;
            }
        }
    }

    bool failed() const { return failed_; }
    // True when a Ctrl-Z ended the file with more bytes after it.
    bool stoppedEarly() const { return stoppedEarly_; }
    // False when the last line read ran into the end of the file without its CR.
    bool lastLineEnded() const { return lastEnded_; }

private:
    bool fill() {
        if (ended_)
            return false;
        pos_ = 0;
        end_ = std::fread(block_.data(), 1, block_.size(), file_);
        if (end_ == 0) {
            failed_ = std::ferror(file_) != 0;
            ended_ = true;
            return false;
        }
        if (const void* z = std::memchr(block_.data(), CtrlZ, end_)) {
            const size_t at = static_cast<size_t>(static_cast<const char*>(z) - block_.data());
            // A Ctrl-Z as the last byte is an old editor's end mark; with bytes after it, it hides them.
            stoppedEarly_ = at + 1 < end_ || std::fgetc(file_) != EOF;
            end_ = at;
            ended_ = true;
            return end_ > 0;
        }
        return true;
    }

    std::FILE* file_;
    std::vector<char> block_;
    size_t pos_ = 0;
    size_t end_ = 0;
    bool ended_ = false;
    bool failed_ = false;
    bool stoppedEarly_ = false;
    bool skipLf_ = false;
    bool lastEnded_ = true;
    std::string long_; // a line that runs over the end of a block
};

// Calls the pump at most every 20 ms: the window stays live without a per-line cost.
class EventPump {
public:
    explicit EventPump(const std::function<void()>& pump) : pump_(pump) {}
    void tick() {
        if (!pump_ || (++count_ & 255) != 0)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ >= std::chrono::milliseconds(20)) {
            pump_();
            last_ = now;
        }
    }

private:
    const std::function<void()>& pump_;
    unsigned count_ = 0;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// Game rows without a ROM name. The last row may be empty: a table keeps one after a list import
// (and a table without games is one empty row), but not with other cells in it. A ROM check once
// gave that row a status too, so a status alone does not count.
void countRowsWithoutRom(const GameTable& table, TableLoadReport& report) {
    const int rom = ColumnIndex("ROM");
    const int status = ColumnIndex("Status");
    const int last = table.rowCount() - 1;
    for (int r = 1; r <= last; ++r) {
        const std::vector<std::string>& cells = table.rows()[r].cells;
        if (!cells[rom].empty())
            continue;
        auto emptyButStatus = [&] {
            for (int c = 0; c < static_cast<int>(cells.size()); ++c)
                if (c != status && !cells[c].empty())
                    return false;
            return true;
        };
        if (r == last && emptyButStatus())
            continue;
        if (report.rowsWithoutRom++ == 0)
            report.firstRowWithoutRom = r;
    }
}

} // namespace

std::string EncodeCellText(std::string_view text) {
    std::string out(text);
    if (text.find(CR) == std::string_view::npos)
        return out;
    for (char& c : out) {
        if (c == CR)
            c = TAB;
        else if (c == LF)
            c = BS;
    }
    return out;
}

std::string DecodeCellText(std::string_view text) {
    std::string out(text);
    if (text.find(BS) != std::string_view::npos) {
        for (char& c : out) {
            if (c == TAB)
                c = CR;
            else if (c == BS)
                c = LF;
        }
    }
    const size_t cr = out.find(CR);
    if (cr != std::string::npos)
        out.resize(cr);
    return out;
}

long long ParseTableInteger(std::string_view text) {
    long long value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+')
        ++first;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || first == last)
        return 0;
    return value;
}

bool SerializeTableData(const GameTable& table, const std::function<bool(std::string_view)>& sink) {
    constexpr size_t kPiece = 1 << 20;
    const int columns = table.columnCount();
    const int rows = table.rowCount();
    std::string out;
    out.reserve(kPiece + 4096);
    auto flushIfFull = [&] {
        if (out.size() < kPiece)
            return true;
        const bool ok = sink(out);
        out.clear();
        return ok;
    };

    appendNumber(out, columns);
    out += ',';
    appendNumber(out, rows);
    out += "\r\n";
    for (int c = 0; c < columns; ++c) {
        out += "cw ";
        appendNumber(out, c);
        out += ',';
        appendNumber(out, table.columnWidth(c));
        out += "\r\n";
    }
    for (int r = 0; r < rows; ++r) {
        const TableRow& row = table.rows()[r];
        for (int c = 0; c < columns; ++c) {
            const std::string& text = row.cells[c];
            if (text.empty())
                continue;
            appendNumber(out, c);
            out += ',';
            appendNumber(out, r);
            out += ',';
            if (text.find(CR) == std::string::npos)
                out += text;
            else
                out += EncodeCellText(text);
            out += "\r\n";
        }
        if (!flushIfFull())
            return false;
    }
    return out.empty() || sink(out);
}

std::string SerializeTableData(const GameTable& table) {
    std::string all;
    SerializeTableData(table, [&](std::string_view piece) {
        all += piece;
        return true;
    });
    return all;
}

void WriteTableDataFile(const GameTable& table, const std::string& path) {
    std::string backupError;
    const bool written = writeFileAtomically(
        path, [&](const PieceWriter& piece) { return SerializeTableData(table, piece); },
        table.keepsBackup() ? std::string() : BackupPathOf(path), &backupError);
    if (!written && !backupError.empty())
        throw Error(path + " not saved: its backup " + BackupPathOf(path) + " could not be made (" + backupError +
                    "), so the file was left as it was");
    if (!written)
        throw Error("Cannot Create " + path);
}

TableLoadReport LoadTableData(const std::string& path, GameTable& table,
                              const std::function<void()>& pumpEvents) {
    // Never fopen: a FIFO of that name would block start-up for good.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(openRegularFile(path), &std::fclose);
    if (!file) {
        const int error = errno;
        throw Error("Cannot open file " + path + ": " +
                    (error == EINVAL ? std::string("it is not a regular file") : systemErrorText(error)));
    }
    const std::string corrupt = "File contains no data or corrupt file " + path;

    LineReader lines(file.get());
    std::string_view line;
    bool cut = false;
    long long columns = 0;
    long long declared = 0;
    const bool hasFirstLine = lines.next(line, cut);
    if (hasFirstLine && !line.empty()) {
        const size_t comma = line.find(',');
        columns = ParseTableInteger(line.substr(0, comma));
        declared = comma == std::string_view::npos ? 0 : ParseTableInteger(line.substr(comma + 1));
    }
    // A folder opens but cannot be read.
    if (lines.failed())
        throw Error("Cannot open file " + path);

    TableLoadReport report;
    // No MAME lists more than a small fraction of kMaxTableRows. A first line that says otherwise
    // (or nothing sensible) is damage, but the cells below it are still worth reading.
    report.firstLineDamaged = columns != kColumnCount || declared <= 0 || declared > kMaxTableRows || cut;
    // Read aside: a refused file leaves the table as it was.
    GameTable loaded;
    loaded.setRowCount(1);
    EventPump pump(pumpEvents);
    bool anyCell = false;
    long long linesRead = 1;
    auto readLine = [&](std::string_view text, bool lineCut) {
        ++linesRead;
        if (text.starts_with("cw")) {
            const std::string_view rest = text.size() > 3 ? text.substr(3) : std::string_view();
            const size_t comma = rest.find(',');
            const long long column = ParseTableInteger(rest.substr(0, comma));
            const std::string_view width =
                comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1, 255);
            if (column >= 0 && column < kColumnCount)
                loaded.setColumnWidth(static_cast<int>(column), static_cast<int>(ParseTableInteger(width)));
            return;
        }
        const size_t first = text.find(',');
        const size_t second = first == std::string_view::npos ? first : text.find(',', first + 1);
        if (second == std::string_view::npos)
            return;
        const long long column = ParseTableInteger(text.substr(0, first));
        const long long row = ParseTableInteger(text.substr(first + 1, second - first - 1));
        // Rows past the declared count are read all the same (a wrong count must not lose them),
        // but counted as damage; nothing lies past what a table can hold. Every row of a saved
        // table has a line of its own before the next, so a row number beyond the lines read so
        // far is damage too: believing it would cost memory for rows the file does not hold.
        if (column < 0 || column >= kColumnCount || row < 0 || row >= kMaxTableRows || row >= linesRead) {
            ++report.cellsOutside;
            return;
        }
        if (!report.firstLineDamaged && row >= declared)
            ++report.cellsOutside;
        std::string cellText = DecodeCellText(text.substr(second + 1));
        // Rows grow as cells arrive, so memory follows what the file really holds.
        if (row >= loaded.rowCount()) {
            if (cellText.empty())
                return;
            loaded.setRowCount(static_cast<int>(row) + 1);
        }
        if (lineCut || cellText.size() > kMaxCellLength) {
            cellText.resize(std::min(cellText.size(), kMaxCellLength));
            ++report.cutCells;
        }
        anyCell = anyCell || !cellText.empty();
        loaded.setCell(static_cast<int>(column), static_cast<int>(row), std::move(cellText));
    };
    // A damaged first line may be a cell line that lost its place.
    if (report.firstLineDamaged && hasFirstLine && !cut)
        readLine(line, false);
    while (lines.next(line, cut)) {
        readLine(line, cut);
        pump.tick();
    }
    if (lines.failed())
        throw Error("Cannot open file " + path);
    // Without a sound first line, only cells make it a table.
    if (report.firstLineDamaged && !anyCell)
        throw Error(corrupt);
    // The rows the file holds, and at most the one empty row a saved table ends with; declared
    // rows beyond that hold nothing, and memory follows what was read, not what was declared.
    int held = loaded.rowCount();
    auto isEmptyRow = [&](int r) {
        const std::vector<std::string>& cells = loaded.rows()[r].cells;
        return std::all_of(cells.begin(), cells.end(), [](const std::string& c) { return c.empty(); });
    };
    while (held > 1 && isEmptyRow(held - 1))
        --held;
    const int rows = !report.firstLineDamaged && declared > held ? held + 1 : held;
    if (!report.firstLineDamaged && declared > rows)
        report.rowsMissing = declared - rows;
    loaded.setRowCount(rows);
    report.lastLineIncomplete = !lines.lastLineEnded();
    report.stoppedAtCtrlZ = lines.stoppedEarly();
    countRowsWithoutRom(loaded, report);
    // What is in memory is what is on disk.
    loaded.setModified(false);
    loaded.setKeepsBackup(report.damaged());
    loaded.setKeepsDamagedFile(report.damaged() || report.cutCells > 0);
    table = std::move(loaded);
    return report;
}

std::string CutCellsMessage(const std::string& path, long long cutCells) {
    return path + ": " + std::to_string(cutCells) + (cutCells == 1 ? " cell" : " cells") + " longer than " +
           std::to_string(kMaxCellLength) + " bytes " + (cutCells == 1 ? "was" : "were") +
           " cut to that length";
}

std::string DamagedTableMessage(const std::string& path, const TableLoadReport& report, bool backupExists) {
    std::vector<std::string> found;
    if (report.firstLineDamaged)
        found.push_back("its first line (columns and rows) is damaged");
    if (report.stoppedAtCtrlZ)
        found.push_back("a Ctrl-Z byte ends it before the bytes that follow");
    if (report.lastLineIncomplete)
        found.push_back("its last line is incomplete");
    if (report.rowsWithoutRom > 0)
        found.push_back(std::to_string(report.rowsWithoutRom) +
                        (report.rowsWithoutRom == 1 ? " row has" : " rows have") + " no ROM name (the first is row " +
                        std::to_string(report.firstRowWithoutRom) + ")");
    if (report.cellsOutside > 0)
        found.push_back(std::to_string(report.cellsOutside) + (report.cellsOutside == 1 ? " cell lies" : " cells lie") +
                        " outside the rows and columns it declares");
    if (report.rowsMissing > 0)
        found.push_back(std::to_string(report.rowsMissing) + (report.rowsMissing == 1 ? " row" : " rows") +
                        " it declares at its end " + (report.rowsMissing == 1 ? "is" : "are") + " missing");
    if (found.empty())
        return {};
    std::string text = path + " looks damaged: ";
    for (size_t i = 0; i < found.size(); ++i)
        text += (i == 0 ? "" : i + 1 == found.size() ? " and " : ", ") + found[i];
    text += ". The table was loaded as it is";
    if (backupExists)
        text += "; " + BackupPathOf(path) + " holds the file as it was before the last save";
    return text + ".";
}

std::vector<std::string> TableLoadWarnings(const std::string& path, const TableLoadReport& report) {
    std::vector<std::string> warnings;
    if (report.cutCells > 0)
        warnings.push_back(CutCellsMessage(path, report.cutCells));
    const bool backupExists = entryKind(BackupPathOf(path)) == EntryKind::File;
    if (std::string damage = DamagedTableMessage(path, report, backupExists); !damage.empty())
        warnings.push_back(std::move(damage));
    return warnings;
}

bool isReadOnlyFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    // The permission bits, not access(): root may write anything, yet the user marked it read-only.
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

TableStartLoad LoadTableDataAtStart(const std::string& path, GameTable& table,
                                    const std::function<void()>& pumpEvents) {
    try {
        return {true, TableLoadWarnings(path, LoadTableData(path, table, pumpEvents))};
    } catch (const std::exception& e) {
        // Whatever it holds stays on disk until the first save has kept it aside.
        const bool keep = entryKind(path) == EntryKind::File;
        table.setKeepsDamagedFile(keep);
        return {false, {std::string(e.what()) + (keep ? ". The table starts empty; the file will be kept aside "
                                                        "before anything is saved over it."
                                                      : ". The table starts empty.")}};
    }
}

namespace {

// A name for the damaged copy that no file has yet; candidates in the order tried.
std::string damagedName(const std::string& path, int attempt) {
    if (attempt == 0)
        return path + ".damaged";
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = path + ".damaged-" + stamp;
    if (attempt > 1)
        name += "-" + std::to_string(attempt);
    return name;
}

} // namespace

std::string KeepDamagedFile(const std::string& path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = damagedName(path, attempt);
        std::string error;
        switch (copyToNewName(path, name, &error)) {
        case CopyOutcome::Made:
            return name;
        case CopyOutcome::NameTaken:
            continue;
        case CopyOutcome::Failed:
            throw Error(path + " looks damaged and could not be kept as " + name + " (" + error +
                        "), so it was not saved over");
        }
    }
    throw Error(path + " looks damaged and no free name was found to keep it under, so it was not saved over");
}

long long GamesInTableFile(const std::string& path) {
    GameTable table;
    try {
        LoadTableData(path, table);
    } catch (const std::exception&) {
        return 0;
    }
    const int rom = ColumnIndex("ROM");
    long long games = 0;
    for (int r = 1; r < table.rowCount(); ++r)
        games += table.cell(rom, r).empty() ? 0 : 1;
    return games;
}

namespace {

bool hasGames(const GameTable& table) {
    const int rom = ColumnIndex("ROM");
    for (int r = 1; r < table.rowCount(); ++r)
        if (!table.cell(rom, r).empty())
            return true;
    return false;
}

// Writes every column, Bio and Info included, which the grid keeps hidden around the write.
void writeWholeTable(GameTable& table, const std::string& path) {
    table.SetBioInfoHidden(false);
    try {
        WriteTableDataFile(table, path);
    } catch (...) {
        table.SetBioInfoHidden(true);
        throw;
    }
    table.SetBioInfoHidden(true);
}

void report(Ui& ui, const std::string& text) {
    ui.setStatus(0, text);
    ui.appendConsoleLine(text);
}

} // namespace

bool SaveTableData(GameTable& table, const AppContext& ctx, Ui& ui, std::string* whyNot) {
    const std::string path = ctx.tableDataPath();
    if (whyNot)
        whyNot->clear();
    if (isReadOnlyFile(path)) {
        const std::string text = path + " not saved: read only";
        report(ui, text);
        if (whyNot)
            *whyNot = text;
        return false;
    }
    // A failed refresh or an unreadable file leaves a table of no games; writing it would push the
    // user's games out of the file and, at the next save, out of the backup too.
    if (!hasGames(table) && entryKind(path) == EntryKind::File) {
        if (const long long games = GamesInTableFile(path); games > 0) {
            const std::string count = std::to_string(games) + (games == 1 ? " game" : " games");
            if (!ui.askYesNo("The table holds no games, while " + path + " holds " + count +
                             ".\n\nReplace the file with the empty table?")) {
                report(ui, path + " not saved: it keeps its " + count);
                return false;
            }
        }
    }
    std::string keptAs;
    if (table.keepsDamagedFile()) {
        if (entryKind(path) == EntryKind::File)
            keptAs = KeepDamagedFile(path);
        table.setKeepsDamagedFile(false);
        if (!keptAs.empty())
            ui.appendConsoleLine(path + " looked damaged: it was kept as " + keptAs + " before being saved over");
    }
    writeWholeTable(table, path);
    table.setModified(false);
    const std::string text = "Data saved to " + path;
    ui.setStatus(0, keptAs.empty() ? text : text + "; the damaged file was kept as " + keptAs);
    ui.appendConsoleLine(text);
    if (table.keepsBackup())
        ui.appendConsoleLine(BackupPathOf(path) + " was left as it was: the table came from a damaged file");
    return true;
}

void SaveTableDataCopy(GameTable& table, const std::string& path, Ui& ui) {
    writeWholeTable(table, path);
    report(ui, "Data saved to " + path + "; the table's own file was not changed");
}

bool SaveChangesBeforeClose(GameTable& table, const AppContext& ctx, Ui& ui) {
    if (!table.modified())
        return true;
    std::string failure;
    try {
        // An empty table the user chose not to write loses nothing.
        if (SaveTableData(table, ctx, ui, &failure) || failure.empty())
            return true;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    ui.appendConsoleLine(failure);
    return ui.askYesNo("The table's changes (play counts and the like) could not be saved:\n" + failure +
                       "\n\nClose anyway and lose them?");
}

} // namespace zarn
