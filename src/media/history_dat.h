#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace zarn {

// history.dat lines are read whole up to this many characters; the rest of a longer line is
// skipped (no real line comes near it: entries are a few kilobytes).
inline constexpr size_t kMaxHistoryLine = size_t(1) << 20;

class GameTable;
class Ui;

// Imports a history.dat file: for every entry ("$info=" names, "$bio", text lines, "$end"), the
// entry's text goes into the "Bio" cell of the first row whose "ROM" equals one of its names. Other
// Bio cells keep their text. The file is read as text (CR dropped, Ctrl-Z ends it). Progress goes to
// status panel 0. An entry's text keeps at most kMaxCellLength bytes; the entries cut so, and those
// never stored for want of an "$end" line, are counted in a console line each. A file that cannot
// be read is reported in a message box (path, a blank, the system's error text) and false
// returned; nothing changes then.
bool ParseHistoryDat(GameTable& table, const std::string& path, Ui& ui);

// A history file opened for reading. Empty when it cannot be: the message box (path, a blank, the
// system's error text) has been shown then. Shared by the history.dat and history.xml imports.
using HistoryFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
HistoryFile OpenHistoryFile(const std::string& path, Ui& ui);

// The text an entry starts with, before its own lines.
std::string HistoryEntryHeader(std::string_view firstName);

// Joins the lines of an entry the way the information box shows them: a line feed followed by
// something other than a line feed turns the character before it into a blank (so an empty line
// between paragraphs disappears).
void HistoryLineBreaks(std::string& text);

} // namespace zarn
