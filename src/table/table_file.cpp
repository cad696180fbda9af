#include "table/table_file.h"

#include "core/context.h"
#include "core/error.h"
#include "core/paths.h"
#include "core/ui.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>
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
            end_ = static_cast<size_t>(static_cast<const char*>(z) - block_.data());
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
// (and a table without games is one empty row), but not with other cells in it.
void countRowsWithoutRom(const GameTable& table, TableLoadReport& report) {
    const int rom = ColumnIndex("ROM");
    const int last = table.rowCount() - 1;
    for (int r = 1; r <= last; ++r) {
        const std::vector<std::string>& cells = table.rows()[r].cells;
        if (!cells[rom].empty())
            continue;
        if (r == last && std::all_of(cells.begin(), cells.end(), [](const std::string& c) { return c.empty(); }))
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

void WriteTableDataFile(const GameTable& table, const std::string& path, std::string* backupError) {
    std::string error;
    const bool written = writeFileAtomically(
        path, [&](const PieceWriter& piece) { return SerializeTableData(table, piece); },
        table.keepsBackup() ? std::string() : BackupPathOf(path), &error);
    if (!written)
        throw Error("Cannot Create " + path);
    if (backupError)
        *backupError = error;
}

TableLoadReport LoadTableData(const std::string& path, GameTable& table,
                              const std::function<void()>& pumpEvents) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        throw Error("Cannot open file " + path);
    const std::string corrupt = "File contains no data or corrupt file " + path;

    LineReader lines(file.get());
    std::string_view line;
    bool cut = false;
    long long columns = 0;
    long long rows = 0;
    if (lines.next(line, cut) && !line.empty()) {
        const size_t comma = line.find(',');
        columns = ParseTableInteger(line.substr(0, comma));
        rows = comma == std::string_view::npos ? 0 : ParseTableInteger(line.substr(comma + 1));
    }
    // A folder opens but cannot be read.
    if (lines.failed())
        throw Error("Cannot open file " + path);
    // No MAME lists more than a small fraction of this; a larger declaration is damage, and
    // believing it would exhaust memory.
    if (columns != kColumnCount || rows <= 0 || rows > kMaxTableRows || cut)
        throw Error(corrupt);

    TableLoadReport report;
    table = GameTable();
    table.setRowCount(1);
    EventPump pump(pumpEvents);
    while (lines.next(line, cut)) {
        if (line.starts_with("cw")) {
            const std::string_view rest = line.size() > 3 ? line.substr(3) : std::string_view();
            const size_t comma = rest.find(',');
            const long long column = ParseTableInteger(rest.substr(0, comma));
            const std::string_view width =
                comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1, 255);
            if (column >= 0 && column < columns)
                table.setColumnWidth(static_cast<int>(column), static_cast<int>(ParseTableInteger(width)));
            continue;
        }
        const size_t first = line.find(',');
        const size_t second = first == std::string_view::npos ? first : line.find(',', first + 1);
        if (second != std::string_view::npos) {
            const long long column = ParseTableInteger(line.substr(0, first));
            const long long row = ParseTableInteger(line.substr(first + 1, second - first - 1));
            const bool inside = column >= 0 && column < columns && row >= 0 && row < rows;
            if (!inside)
                ++report.cellsOutside;
            if (inside) {
                // Rows grow as cells arrive, so memory follows what the file really holds.
                if (row >= table.rowCount())
                    table.setRowCount(static_cast<int>(row) + 1);
                std::string text = DecodeCellText(line.substr(second + 1));
                if (cut || text.size() > kMaxCellLength) {
                    text.resize(std::min(text.size(), kMaxCellLength));
                    ++report.cutCells;
                }
                table.setCell(static_cast<int>(column), static_cast<int>(row), std::move(text));
            }
        }
        pump.tick();
    }
    if (lines.failed()) {
        table = GameTable();
        throw Error("Cannot open file " + path);
    }
    table.setRowCount(static_cast<int>(rows));
    report.lastLineIncomplete = !lines.lastLineEnded();
    countRowsWithoutRom(table, report);
    // What is in memory is what is on disk.
    table.setModified(false);
    table.setKeepsBackup(report.damaged());
    return report;
}

std::string CutCellsMessage(const std::string& path, long long cutCells) {
    return path + ": " + std::to_string(cutCells) + (cutCells == 1 ? " cell" : " cells") + " longer than " +
           std::to_string(kMaxCellLength) + " bytes " + (cutCells == 1 ? "was" : "were") +
           " cut to that length";
}

std::string DamagedTableMessage(const std::string& path, const TableLoadReport& report, bool backupExists) {
    std::vector<std::string> found;
    if (report.lastLineIncomplete)
        found.push_back("its last line is incomplete");
    if (report.rowsWithoutRom > 0)
        found.push_back(std::to_string(report.rowsWithoutRom) +
                        (report.rowsWithoutRom == 1 ? " row has" : " rows have") + " no ROM name (the first is row " +
                        std::to_string(report.firstRowWithoutRom) + ")");
    if (report.cellsOutside > 0)
        found.push_back(std::to_string(report.cellsOutside) + (report.cellsOutside == 1 ? " cell lies" : " cells lie") +
                        " outside the rows and columns it declares");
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

bool SaveTableData(GameTable& table, const AppContext& ctx, Ui& ui) {
    const std::string path = ctx.tableDataPath();
    if (isReadOnlyFile(path)) {
        const std::string text = path + " not saved: read only";
        ui.setStatus(0, text);
        ui.appendConsoleLine(text);
        return false;
    }
    table.SetBioInfoHidden(false);
    std::string backupError;
    try {
        WriteTableDataFile(table, path, &backupError);
    } catch (...) {
        table.SetBioInfoHidden(true);
        throw;
    }
    table.SetBioInfoHidden(true);
    table.setModified(false);
    const std::string text = "Data saved to " + path;
    ui.setStatus(0, text);
    ui.appendConsoleLine(text);
    if (!backupError.empty())
        ui.appendConsoleLine("The previous table was not kept as " + BackupPathOf(path) + ": " + backupError);
    if (table.keepsBackup())
        ui.appendConsoleLine(BackupPathOf(path) + " was left as it was: the table came from a damaged file");
    return true;
}

bool SaveChangesBeforeClose(GameTable& table, const AppContext& ctx, Ui& ui) {
    if (!table.modified())
        return true;
    std::string failure;
    try {
        if (SaveTableData(table, ctx, ui))
            return true;
        failure = ctx.tableDataPath() + " not saved: read only";
    } catch (const std::exception& e) {
        failure = e.what();
    }
    ui.appendConsoleLine(failure);
    return ui.askYesNo("The table's changes (play counts and the like) could not be saved:\n" + failure +
                       "\n\nClose anyway and lose them?");
}

} // namespace zarn
