#pragma once

#include "core/line_sink.h"
#include "table/game_table.h"

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zarn {

inline constexpr const char* kGameListCapture = "zarn_gamelist.txt";
inline constexpr int kListLimitSeconds = 55;
// A capture line longer than this arrives as several pieces, each handled as a line.
inline constexpr size_t kCapturePieceLimit = 29999;

// Replaces every occurrence of search, left to right, continuing after each replacement so that
// replaced text is never searched again.
void ReplaceAll(std::string& buffer, std::string_view search, std::string_view replacement);

// The fields collected for the game element being read. Values are kept whole, however long.
struct GameRecord {
    std::string name;
    std::string cloneOf;
    std::string romOf;
    std::string description;
    std::string year;
    std::string manufacturer;
    std::string cpu;
    std::string screenType;
    std::string resolution;
    std::string category;
    std::string info;
    float clock = 0;

    void clear();
};

// Reads a capture file the way the list import reads text: pieces of at most kCapturePieceLimit
// characters ending at a line feed (the line feed itself not included), CR LF read as LF, and a
// Ctrl-Z byte ending the text as it does for a text-mode read.
class CaptureReader {
public:
    CaptureReader() = default;
    ~CaptureReader();
    CaptureReader(const CaptureReader&) = delete;
    CaptureReader& operator=(const CaptureReader&) = delete;

    // False when the file cannot be opened; *errorNumber then holds the reason.
    bool open(const std::string& path, int* errorNumber = nullptr);
    // The next piece; the view is valid until the next call. False at the end of the text.
    bool next(std::string_view& piece);
    void close();

private:
    bool fill();

    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
    size_t begin_ = 0;
    size_t end_ = 0;
    bool eof_ = false;
};

// Turns the lines of MAME's "-listxml" output into table rows with fixed line patterns (no XML
// parser): one row is appended at the end of the table for every game element's end line, up to
// kMaxTableRows. Both MAME 0.87's <game> and <video> lines and today's <machine> and <display>
// lines are read. Texts are decoded from their XML character references.
class GameListParser {
public:
    // onGameSeen, when given, receives the number of game elements seen each time it grows.
    explicit GameListParser(GameTable& table, std::function<void(int)> onGameSeen = {});

    void parseLine(std::string_view line);
    // Every line parsed is handed on to sink as well (the machine catalogue reads the same pass).
    void setLineSink(LineSink* sink) { sink_ = sink; }
    // Every piece the reader has left.
    void parseAll(CaptureReader& reader);

    int gamesSeen() const { return games_; }
    int rowsWritten() const { return rows_; }
    // Games not written because the table was full: it keeps one row free for the import's last,
    // empty row, so that the saved table never holds more than kMaxTableRows rows.
    int gamesLeftOut() const { return leftOut_; }
    bool inGame() const { return inGame_; }
    // The list's closing "</mame>" line was read after its last game: MAME printed all of it.
    bool listClosed() const { return closed_; }
    // The build attribute of the list's "<mame" line, e.g. "0.251 (unknown)"; empty without one.
    const std::string& build() const { return build_; }
    const GameRecord& record() const { return record_; }

private:
    void root(std::string_view line);
    void startGame(std::string_view line);
    void startMachine(std::string_view line);
    void chip(std::string_view line);
    void history(std::string_view line);
    void video(std::string_view line);
    void display(std::string_view line);
    void setResolution(std::string_view line);
    void endGame();
    void endMachine();

    GameTable& table_;
    std::function<void(int)> onGameSeen_;
    LineSink* sink_ = nullptr;
    GameRecord record_;
    bool inGame_ = false;
    bool inDevice_ = false;   // inside a machine marked isdevice="yes"
    bool displaySeen_ = false; // the machine's first screen line was read
    bool closed_ = false;
    std::string build_;
    int games_ = 0;
    int rows_ = 0;
    int leftOut_ = 0;
    // Column numbers looked up once for the whole list.
    int colRom_, colDescription_, colYear_, colManufacturer_, colCloneOf_, colCategory_,
        colResolution_, colType_, colCpu_, colRomOf_, colInfo_, colPlayed_;
};

// Opens the capture at path and reads all of it through parser. False, with *errorNumber, when it
// cannot be opened.
bool ParseCaptureFile(const std::string& path, GameListParser& parser, int* errorNumber = nullptr);

// The CPU text suffix for a clock in Hz: the value in MHz (single precision) as " %2.2f Mhz".
std::string ClockText(float hertz);

} // namespace zarn
