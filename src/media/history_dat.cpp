#include "media/history_dat.h"

#include "core/bounded_lines.h"
#include "core/paths.h"
#include "core/ui.h"
#include "media/rom_rows.h"
#include "table/game_table.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace zarn {

namespace {

// Reads a file line by line the way text mode does on the system the file comes from: every CR is
// dropped and a Ctrl-Z ends the file. A line arrives whole up to kMaxHistoryLine characters; the
// rest of a longer one is skipped. Lines are never split into pieces, since a piece that happened
// to start with "$" would end an entry's text early or be taken for a line of its own.
class TextLineReader {
public:
    explicit TextLineReader(std::FILE* file) : file_(file), buf_(2 * kBlock) {}

    // The next line without its line feed; newline tells whether one ended it. The view stays
    // valid until the next call. False at the end of the file.
    bool next(std::string_view& line, bool& newline) {
        for (;;) {
            const size_t from = pos_ + scanned_;
            if (const void* lf = std::memchr(buf_.data() + from, '\n', end_ - from)) {
                const size_t at = static_cast<size_t>(static_cast<const char*>(lf) - buf_.data());
                const size_t start = pos_;
                pos_ = at + 1;
                scanned_ = 0;
                if (skipping_) {
                    skipping_ = false;
                    continue;
                }
                line = std::string_view(buf_.data() + start, at - start);
                newline = true;
                return true;
            }
            scanned_ = end_ - pos_;
            if (skipping_) {
                pos_ = end_;
                scanned_ = 0;
            } else if (end_ - pos_ >= kMaxHistoryLine) {
                // Its start is the line; the rest, up to its line feed, is skipped.
                line = std::string_view(buf_.data() + pos_, kMaxHistoryLine);
                newline = true;
                pos_ += kMaxHistoryLine;
                scanned_ = 0;
                skipping_ = true;
                return true;
            }
            if (!fill()) {
                if (skipping_ || pos_ >= end_)
                    return false;
                line = std::string_view(buf_.data() + pos_, end_ - pos_);
                newline = false;
                pos_ = end_;
                scanned_ = 0;
                return true;
            }
        }
    }

    // The system's error number of a failed read, 0 when none.
    int error() const { return error_; }

private:
    static constexpr size_t kBlock = 1 << 16;

    // Adds a block after what is left; false when the file has nothing more.
    bool fill() {
        if (ended_)
            return false;
        std::memmove(buf_.data(), buf_.data() + pos_, end_ - pos_);
        end_ -= pos_;
        pos_ = 0;
        // Room grows with the line being read, never past the longest line kept and a block.
        if (end_ + kBlock > buf_.size())
            buf_.resize(std::min(std::max(2 * buf_.size(), end_ + kBlock), kBlock + kMaxHistoryLine));
        const size_t n = std::fread(buf_.data() + end_, 1, kBlock, file_);
        if (n == 0) {
            if (std::ferror(file_))
                error_ = errno ? errno : EIO;
            ended_ = true;
            return false;
        }
        char* first = buf_.data() + end_;
        char* last = first + n;
        if (void* eof = std::memchr(first, 26, n)) {
            last = static_cast<char*>(eof);
            ended_ = true;
        }
        end_ = static_cast<size_t>(std::remove(first, last, '\r') - buf_.data());
        return true;
    }

    std::FILE* file_;
    std::vector<char> buf_;
    size_t pos_ = 0;
    size_t end_ = 0;
    size_t scanned_ = 0; // characters after pos_ already known to hold no line feed
    bool skipping_ = false;
    bool ended_ = false;
    int error_ = 0;
};

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

bool contains(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}

// The names of an "$info" line: the text after its first six characters split at commas, as
// strtok does it (no empty pieces, except that a comma just before the line feed leaves one).
std::vector<std::string> infoNames(std::string_view line, bool newline) {
    std::string rest = line.size() > 6 ? std::string(line.substr(6)) : std::string();
    if (newline && line.size() >= 6)
        rest += '\n';
    std::vector<std::string> names;
    size_t pos = 0;
    while (pos < rest.size()) {
        while (pos < rest.size() && rest[pos] == ',')
            ++pos;
        if (pos >= rest.size())
            break;
        size_t end = rest.find(',', pos);
        if (end == std::string::npos)
            end = rest.size();
        std::string piece = rest.substr(pos, end - pos);
        if (!piece.empty() && piece.back() == '\n')
            piece.pop_back();
        names.push_back(std::move(piece));
        pos = end;
    }
    return names;
}

} // namespace

std::string HistoryEntryHeader(std::string_view firstName) {
    std::string header = "\n\n*************************************\n\nhistory.dat info for rom [";
    header += firstName;
    header += "]:\n\n";
    return header;
}

void HistoryLineBreaks(std::string& text) {
    const size_t n = text.size();
    if (n < 3)
        return;
    // Every j from 1 to n - 2. Only the character before j changes, which later steps never read.
    size_t j = 1;
    while (j + 1 < n) {
        const void* lf = std::memchr(text.data() + j, '\n', n - 1 - j);
        if (!lf)
            break;
        j = static_cast<const char*>(lf) - text.data();
        if (text[j + 1] != '\n')
            text[j - 1] = ' ';
        ++j;
    }
}

HistoryFile OpenHistoryFile(const std::string& path, Ui& ui) {
    // Never a FIFO or device of that name: reading one could wait for ever.
    HistoryFile file(openRegularFile(path), &std::fclose);
    if (!file) {
        const int error = errno;
        ui.showMessage(error == EINVAL ? openFailureText(path, error) : path + " " + systemErrorText(error));
    }
    return file;
}

bool ParseHistoryDat(GameTable& table, const std::string& path, Ui& ui) {
    const int romColumn = ColumnIndex("ROM");
    const int bioColumn = ColumnIndex("Bio");

    const HistoryFile file = OpenHistoryFile(path, ui);
    if (!file)
        return false;
    if (romColumn < 0 || bioColumn < 0 || romColumn >= table.columnCount() ||
        bioColumn >= table.columnCount())
        return true;

    // Left in, the mark would hide a first "$info" line.
    SkipByteOrderMark(file.get());
    TextLineReader reader(file.get());
    RomRows rows(table, romColumn);

    unsigned entries = 0;
    long long shownEntries = -1;
    unsigned linesSincePump = 0;
    std::vector<std::string> names;
    std::string text;
    // Entries whose names came but whose "$end" never did, and entries cut to kMaxCellLength.
    bool pending = false;
    long long unstored = 0;
    long long cutEntries = 0;

    // The closing line of an entry's text is read again by the main loop.
    std::string again;
    bool againNewline = false;
    bool haveAgain = false;

    auto pump = [&] {
        ui.processEvents();
        linesSincePump = 0;
    };
    auto store = [&] {
        for (const std::string& name : names) {
            const int row = rows.find(name);
            if (row > 0 && bioColumn < table.columnCount())
                table.setCell(bioColumn, row, text);
        }
        names.clear();
        text.clear();
        pending = false;
    };

    std::string_view line;
    bool newline = false;
    for (;;) {
        if (haveAgain) {
            line = again;
            newline = againNewline;
            haveAgain = false;
        } else if (!reader.next(line, newline)) {
            break;
        }

        // Progress: once per count that is a multiple of 50, and events now and then in between
        // so that a long stretch without entries keeps the window alive.
        if (entries % 50 == 0 && shownEntries != entries) {
            shownEntries = entries;
            ui.setStatus(0, "Entries in history.dat: " + std::to_string(entries));
            pump();
        } else if (++linesSincePump >= 4096) {
            pump();
        }

        if (startsWith(line, "$info")) {
            ++entries;
            unstored += pending ? 1 : 0;
            pending = true;
            names = infoNames(line, newline);
            // A new entry starts with no text, even when the last one never reached its "$end".
            text.clear();
        } else if (contains(line, "$bio")) {
            text = HistoryEntryHeader(names.empty() ? std::string_view() : names.front());
            bool closed = false;
            bool cut = false;
            std::string_view textLine;
            bool textNewline = false;
            while (reader.next(textLine, textNewline)) {
                const bool closing = startsWith(textLine, "$") || contains(textLine, "$end");
                // Text past the longest cell is read and dropped; the closing line is kept
                // whole or not at all, so that it is never half removed below.
                if (!cut && text.size() + textLine.size() + (textNewline ? 1 : 0) <= kMaxCellLength) {
                    text.append(textLine);
                    if (textNewline)
                        text += '\n';
                } else if (!cut) {
                    cut = true;
                    ++cutEntries;
                    if (!closing)
                        text.append(textLine.substr(0, kMaxCellLength - text.size()));
                }
                if (++linesSincePump >= 4096)
                    pump();
                if (closing) {
                    closed = true;
                    again.assign(textLine);
                    againNewline = textNewline;
                    haveAgain = true;
                    break;
                }
            }
            if (cut) {
                // The closing line, if any, was not added.
            } else if (closed) {
                // The closing line and the line feed before it.
                const size_t cut = againNewline ? 6 : 5;
                text.resize(text.size() - std::min(cut, text.size()));
            } else if (!text.empty() && text.back() == '\n') {
                text.pop_back();
            }
            HistoryLineBreaks(text);
            // The file ended inside the entry: the entry ends there.
            if (!closed)
                store();
        } else if (contains(line, "$end")) {
            store();
        }
    }

    unstored += pending ? 1 : 0;
    const auto entryCount = [](long long n) { return std::to_string(n) + (n == 1 ? " entry " : " entries "); };
    if (cutEntries > 0)
        ui.appendConsoleLine(path + ": " + entryCount(cutEntries) + "longer than " + std::to_string(kMaxCellLength) +
                             (cutEntries == 1 ? " bytes was" : " bytes were") + " cut to that length");
    if (unstored > 0)
        ui.appendConsoleLine(path + ": " + entryCount(unstored) + "had no \"$end\" line and " +
                             (unstored == 1 ? "was" : "were") + " not stored");
    if (reader.error() != 0)
        ui.showMessage(path + " " + systemErrorText(reader.error()));
    return true;
}

} // namespace zarn
