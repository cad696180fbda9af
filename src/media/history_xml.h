#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zarn {

class GameTable;
class Ui;

// Today's MAME history file, history.xml, beside the traditional history.dat:
//
//   <history version="..." date="...">
//     <entry>
//       <systems><system name="pacman"/><system name="puckman"/></systems>
//       <software><item list="nes" name="..."/></software>     (names no row: ignored)
//       <text>Pac-Man (c) 1980 Namco.&#10;...</text>
//     </entry>
//   </history>

enum class HistoryFormat { Dat, Xml };

// How many bytes of the start of a file DetectHistoryFormat looks at.
constexpr std::size_t kHistorySniffBytes = 64 * 1024;

// The format of a history file from the first kHistorySniffBytes of its content and its name:
// - Xml when the first character that is not white space (after a byte-order mark) is '<', so a
//   history.xml renamed to anything is still read as one (and an XML file of another kind is
//   reported as such rather than read as an empty history.dat);
// - otherwise Xml when the name ends in ".xml" (any case) and no line of the start begins with
//   "$info", so that a broken or foreign file named history.xml is reported as a damaged XML file;
// - otherwise Dat. A history.dat (whose first character is '#' or '$', and which has "$info"
//   lines) is therefore never read as XML, whatever its name.
HistoryFormat DetectHistoryFormat(std::string_view start, std::string_view path);

// The menu command's reader: looks at the file's start (DetectHistoryFormat) and hands it to
// ParseHistoryXml or to ParseHistoryDat, whose algorithm is unchanged. A file that cannot be read
// goes to ParseHistoryDat, which reports it as before.
bool ReadHistoryFile(GameTable& table, const std::string& path, Ui& ui);

// What ParseHistoryXml accepts at most. Real entries are a few kilobytes, real tags a few dozen
// bytes; the limits keep a damaged or crafted file from taking the memory or the time of the
// whole file for one piece of it.
struct HistoryXmlLimits {
    // Bytes of one text run, comment or other piece of the file, and characters of one entry's
    // text.
    std::size_t piece = 16 * 1024 * 1024;
    // Bytes of one tag, and of the document type declaration (see MarkupGuard).
    std::size_t markup = 64 * 1024;
};

// Imports a history.xml file, streamed through QXmlStreamReader (entities, character references
// and CDATA decoded; the file is never held whole in memory). For every entry, once its closing
// tag is read, the entry's text goes into the "Bio" cell of the first row whose "ROM" equals each
// of its systems' names, with the header of a history.dat entry for its first system name
// (HistoryXmlBio). Entries without systems (software lists only) or without a text element change
// nothing; other Bio cells keep their text. Progress goes to status panel 0 as for history.dat.
//
// A damaged file (truncated, not well-formed, a root element other than <history>, beyond the
// limits, attribute-list declarations) stops the import with one message box naming the path, the
// line and column, and what was wrong. Entries completed before that point stay imported; a wrong
// root imports nothing. A file that cannot be opened is reported as ParseHistoryDat does (path, a
// blank, the system's error text). Returns true when the whole file was read without a fault.
bool ParseHistoryXml(GameTable& table, const std::string& path, Ui& ui,
                     const HistoryXmlLimits& limits = {});

// The Bio text of a history.xml entry: HistoryEntryHeader(firstName), an empty line, the entry's
// text (UTF-8) without carriage returns and without the white space around it, and a line feed,
// laid out as history.dat's line-break transform shows a history.dat entry: the line feed that
// ends an empty line becomes a blank, so paragraphs separated by an empty line are shown on
// consecutive lines. Unlike HistoryLineBreaks, no character of the text is ever lost: two text
// lines that follow each other directly stay as they are. An empty text gives the header alone.
std::string HistoryXmlBio(std::string_view firstName, std::string_view text);

} // namespace zarn
