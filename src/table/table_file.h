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
// first. Throws Error("Cannot Create " + path). A backup that could not be made does not stop the
// save: *backupError (when given) says why, and is empty otherwise.
// A table that keepsBackup() replaces the file without touching the backup.
void WriteTableDataFile(const GameTable& table, const std::string& path, std::string* backupError = nullptr);

// What a load had to change, and what looks damaged: cell texts longer than kMaxCellLength keep
// only their start; a last line without its line end (a file cut short); game rows without a ROM
// name (the last row may be empty); cell lines for rows or columns the file does not declare.
struct TableLoadReport {
    long long cutCells = 0;
    bool lastLineIncomplete = false;
    long long rowsWithoutRom = 0;
    int firstRowWithoutRom = 0;
    long long cellsOutside = 0;

    // Something in the file says it was cut or damaged (cut cells are a limit, not damage).
    bool damaged() const { return lastLineIncomplete || rowsWithoutRom > 0 || cellsOutside > 0; }
};

// Reads a table data file into table (which should be in its starting state), a block at a time.
// pumpEvents, when given, is called now and then (about every 20 ms) while cells are read. Throws
// Error with "Cannot open file " or "File contains no data or corrupt file " followed by the path;
// the table is then back in its starting state.
TableLoadReport LoadTableData(const std::string& path, GameTable& table,
                              const std::function<void()>& pumpEvents = {});

// The message for cells that a load cut, e.g. "... 1 cell longer than 1048576 bytes was cut ...".
std::string CutCellsMessage(const std::string& path, long long cutCells);

// The warning for a file that looks damaged, naming it and what looks wrong; empty when nothing
// does. Cut cells have their own message (CutCellsMessage).
std::string DamagedTableMessage(const std::string& path, const TableLoadReport& report, bool backupExists);
// Every warning a load calls for, cut cells first; empty for a sound file.
std::vector<std::string> TableLoadWarnings(const std::string& path, const TableLoadReport& report);

// True when path names an existing file that is marked read-only.
bool isReadOnlyFile(const std::string& path);

// Saves the whole table to the program's "zarn_data.dat" and reports the outcome in status panel 0
// and the console. A read-only file is left alone (" not saved: read only") and false returned.
// A save marks the table unmodified.
bool SaveTableData(GameTable& table, const AppContext& ctx, Ui& ui);

// At exit: saves the table when it holds changes not yet saved. When that save fails, says why
// and asks whether to close all the same. True when the program may close.
bool SaveChangesBeforeClose(GameTable& table, const AppContext& ctx, Ui& ui);

} // namespace zarn
