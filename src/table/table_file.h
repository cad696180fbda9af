#pragma once

#include "table/game_table.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zarn {

class Ui;
struct AppContext;

// The bytes of the table data file for the table: "C,R", one width line per column, then one
// line per non-empty cell, every line ending in CR LF.
std::string SerializeTableData(const GameTable& table);
// The same bytes handed out in pieces of about a megabyte; stops when sink returns false.
bool SerializeTableData(const GameTable& table, const std::function<bool(std::string_view)>& sink);

// Cell texts with a CR are stored with CR as TAB and LF as BS; others unchanged.
std::string EncodeCellText(std::string_view text);
// The reverse, then cut at the first CR (cells hold one line).
std::string DecodeCellText(std::string_view text);

// Decimal integer of the whole text; anything that is not a number reads as 0.
long long ParseTableInteger(std::string_view text);

// Where a save keeps the file it replaces: path + ".bak".
inline std::string BackupPathOf(const std::string& path) { return path + ".bak"; }

// Writes the table to path through a temporary file in the same folder renamed over the old one,
// so a crash or a full disk leaves the old file whole; the old file is kept as BackupPathOf(path)
// first. Throws Error("Cannot Create " + path), or, when the backup could not be made, an Error
// naming the file, the backup and why: the file is then not replaced either.
// A table that keepsBackup() replaces the file without touching the backup.
void WriteTableDataFile(const GameTable& table, const std::string& path);

// What a load had to change, and what looks damaged: cell texts longer than kMaxCellLength keep
// only their start; a first line that declares no sensible table; a Ctrl-Z with bytes after it;
// a last line without its line end (a file cut short); game rows without a ROM name (the last row
// may be empty, or hold only a status); cell lines outside the declared rows or columns; declared
// rows missing at the end.
struct TableLoadReport {
    long long cutCells = 0;
    bool firstLineDamaged = false;
    bool stoppedAtCtrlZ = false;
    bool lastLineIncomplete = false;
    long long rowsWithoutRom = 0;
    int firstRowWithoutRom = 0;
    long long cellsOutside = 0;
    long long rowsMissing = 0;

    // Something in the file says it was cut or damaged (cut cells are a limit, not damage).
    bool damaged() const {
        return firstLineDamaged || stoppedAtCtrlZ || lastLineIncomplete || rowsWithoutRom > 0 || cellsOutside > 0 || rowsMissing > 0;
    }
};

// Reads a table data file into table (which should be in its starting state), a block at a time.
// Rows follow the cells read, whatever the first line declares: a damaged first line loses no
// rows, and a huge declared count costs nothing. A table the program saved loads back identical.
// pumpEvents, when given, is called now and then (about every 20 ms) while cells are read. Throws
// Error with "Cannot open file " (anything but a regular file included, never waiting on a FIFO)
// or "File contains no data or corrupt file " followed by the path; the table is then left as
// it was. A table loaded with a warning is marked keepsDamagedFile.
TableLoadReport LoadTableData(const std::string& path, GameTable& table,
                              const std::function<void()>& pumpEvents = {});

// The message for cells that a load cut, e.g. "... 1 cell longer than 1048576 bytes was cut ...".
std::string CutCellsMessage(const std::string& path, long long cutCells);

// The warning for a file that looks damaged, naming it and what looks wrong; empty when nothing
// does. Cut cells have their own message (CutCellsMessage).
std::string DamagedTableMessage(const std::string& path, const TableLoadReport& report, bool backupExists);
// Every warning a load calls for, cut cells first; empty for a sound file.
std::vector<std::string> TableLoadWarnings(const std::string& path, const TableLoadReport& report);

// The start-up load: never throws. A file that was refused is marked in table to be kept aside
// before the first save over it, like one loaded with a warning.
struct TableStartLoad {
    bool loaded = false;               // false when the file was refused
    std::vector<std::string> warnings; // what the user should see, a refusal among them
};
TableStartLoad LoadTableDataAtStart(const std::string& path, GameTable& table,
                                    const std::function<void()>& pumpEvents = {});

// Keeps the file at path aside under a name of its own: path + ".damaged", or when that exists
// path + ".damaged-" and the local time (a number added when needed); never replaces a file.
// Returns the name used. Throws Error naming the file and why when it cannot.
std::string KeepDamagedFile(const std::string& path);

// The games (rows with a ROM name) in the table file at path; 0 when it cannot be read.
long long GamesInTableFile(const std::string& path);

// True when path names an existing file that is marked read-only.
bool isReadOnlyFile(const std::string& path);

// Saves the whole table to the program's "zarn_data.dat" and reports the outcome in status panel 0
// and the console. A save marks the table unmodified. False, with the file left as it was, the
// table still modified and *whyNot (when given) saying why, for a read-only file (" not saved:
// read only"), or when the user answered No to replacing a file of games with a table of none
// (*whyNot empty: nothing is lost). Before the first save over a damaged file, that file is kept
// aside (KeepDamagedFile). Throws Error when the file cannot be written, its backup or the damaged
// copy cannot be made; the file is then left as it was.
bool SaveTableData(GameTable& table, const AppContext& ctx, Ui& ui, std::string* whyNot = nullptr);

// Writes the table to a file the user chose because the program's own could not be saved. The
// table stays modified: its own file still lacks the changes. Throws Error when it cannot be
// written.
void SaveTableDataCopy(GameTable& table, const std::string& path, Ui& ui);

// At exit: saves the table when it holds changes not yet saved. When that save fails, says why
// and asks whether to close all the same. True when the program may close.
bool SaveChangesBeforeClose(GameTable& table, const AppContext& ctx, Ui& ui);

} // namespace zarn
