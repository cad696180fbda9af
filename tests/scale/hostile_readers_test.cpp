// Every reader of a file written by someone else, on input built to hurt it: a line of a gigabyte,
// a row count of two billion, a history.dat whose entries never end. The reader runs in a child
// process, so a crash fails the test instead of ending it, and the child's peak resident memory
// must stay within kMemoryBoundKb of a child that reads nothing.
#ifndef _WIN32

#include "logic/test_support.h"
#include "mame/list_import.h"
#include "media/history_dat.h"
#include "media/nplayers_ini.h"
#include "roms/verification.h"
#include "scale/hostile_input.h"
#include "table/table_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

using namespace zarn;
using zarn::test::brief;
using zarn::test::ChildRun;
using zarn::test::kGigabyte;
using zarn::test::StreamedFile;
using zarn::test::tableWithRoms;

namespace {

const int kRom = ColumnIndex("ROM");

// Keeps the short console lines (the reports) and only counts the long ones: the console window is
// the sink of a report, and this measures the reader, not the sink.
class SummaryUi : public Ui {
public:
    std::vector<std::string> reports;
    long long consoleLines = 0;
    size_t longestLine = 0;

    void setStatus(int, const std::string&) override {}
    void appendConsoleLine(const std::string& line) override {
        ++consoleLines;
        longestLine = std::max(longestLine, line.size());
        if (line.size() < 200)
            reports.push_back(line);
    }
    void appendConsoleLines(const std::vector<std::string>& lines) override {
        for (const std::string& line : lines)
            appendConsoleLine(line);
    }
    bool askYesNo(const std::string&) override { return true; }
    void showMessage(const std::string& text) override { reports.push_back("message: " + text); }
    void setCursor(CursorKind) override {}
    CursorKind cursorKind() const override { return CursorKind::Normal; }
    void processEvents() override {}
};

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

struct HostileCase {
    const char* name;
    const char* fileName;
    std::uint64_t bytes; // about the size of the input, for the free-space check
    std::function<void(StreamedFile&)> write;
    // Runs in the child: reads the file and tells what came of it.
    std::function<std::string(const std::string& path)> read;
    std::function<std::string(const std::string& path)> expected;
    long boundKb = test::kMemoryBoundKb;
};

// ---- zarn_data.dat

std::string loadTable(const std::string& path) {
    GameTable t;
    try {
        const TableLoadReport report = LoadTableData(path, t);
        std::string out = "rows " + std::to_string(t.rowCount()) + ", cut " + std::to_string(report.cutCells);
        for (int row = 1; row < t.rowCount(); ++row)
            out += "; " + brief(t.cell(1, row)) + " " + brief(t.cell(2, row));
        return out;
    } catch (const std::exception& e) {
        return std::string("error: ") + e.what();
    }
}

// ---- the list import's capture of "-listxml"

std::string game(const std::string& name, const std::string& description) {
    return "\t<game name=\"" + name + "\">\n\t\t<description>" + description + "</description>\n\t</game>\n";
}

std::string importList(const std::string& path) {
    GameTable t;
    t.clearGameRows();
    GameListParser parser(t);
    if (!ParseCaptureFile(path, parser))
        return "cannot open";
    std::string out = std::to_string(parser.rowsWritten()) + " rows";
    for (int row = 1; row < t.rowCount(); ++row)
        out += "; " + t.cell(kRom, row) + " " + brief(t.cell(ColumnIndex("Description"), row)) + " " +
               t.cell(ColumnIndex("Year"), row);
    return out;
}

constexpr int kGamesPastTheLimit = 100;

std::string importManyGames(const std::string& path) {
    GameTable t;
    t.clearGameRows();
    GameListParser parser(t);
    if (!ParseCaptureFile(path, parser))
        return "cannot open";
    return std::to_string(parser.gamesSeen()) + " games, " + std::to_string(parser.rowsWritten()) + " rows, " +
           std::to_string(parser.gamesLeftOut()) + " left out; last " + t.cell(kRom, t.rowCount() - 1);
}

// ---- the verification report of "-verifysets"

std::string applyReport(const std::string& path) {
    GameTable t = tableWithRoms({"abc", "xyz"});
    const RomNameSet archives = {"xyz.zip"};
    std::FILE* in = std::fopen(path.c_str(), "r");
    if (!in)
        return "cannot open";
    SummaryUi ui;
    const VerifyCounters n = ApplyVerifyReport(in, t, archives, ui);
    std::fclose(in);
    return "total " + std::to_string(n.total) + ", good " + std::to_string(n.good) + ", not working " +
           std::to_string(n.notWorking) + "; abc " + t.cell(0, 1) + ", xyz " + t.cell(0, 2) + "; console " +
           std::to_string(ui.consoleLines) + " lines, the longest " + std::to_string(ui.longestLine) + "\n" +
           joined(ui.reports);
}

// ---- history.dat

std::string importHistory(const std::string& path, std::initializer_list<const char*> roms) {
    GameTable t = tableWithRoms(roms);
    const int bio = ColumnIndex("Bio");
    for (int row = 1; row < t.rowCount(); ++row)
        t.setCell(bio, row, "old");
    SummaryUi ui;
    if (!ParseHistoryDat(t, path, ui))
        return "not read\n" + joined(ui.reports);
    std::string out;
    for (int row = 1; row < t.rowCount(); ++row)
        out += t.cell(kRom, row) + ": " + brief(t.cell(bio, row)) + "\n";
    return out + joined(ui.reports);
}

// The Bio text of an entry whose text is the given lines, as the import stores it.
std::string storedEntry(const std::string& name, const std::string& lines) {
    std::string text = (HistoryEntryHeader(name) + lines).substr(0, kMaxCellLength);
    HistoryLineBreaks(text);
    return text;
}

constexpr int kEntriesWithoutEnd = 1000000;

std::string entryWithoutEnd(int i) {
    return "$info=g" + std::to_string(i) + ",\n$bio\n\nThe story of game " + std::to_string(i) +
           ", told at some length, as history texts are.\n\n";
}

// ---- nplayers.ini

std::string importPlayers(const std::string& path) {
    AppContext ctx;
    ctx.programDir = path.substr(0, path.rfind('/') + 1);
    GameTable t = tableWithRoms({"abc", "xyz"});
    SummaryUi ui;
    const bool found = ParseNPlayersIni(t, ctx, ui) != ColumnImport::Missing;
    const int players = ColumnIndex("Players");
    return (found ? "" : "not found; ") + brief(t.cell(players, 1)) + " " + t.cell(players, 2) + "\n" +
           joined(ui.reports);
}

// The number of report pieces of one line of bytes characters and its line feed.
long long piecesOf(std::uint64_t bytes) { return static_cast<long long>((bytes + 1 + kReportPieceLength - 1) / kReportPieceLength); }

const HostileCase kCases[] = {
    {"TableDataDeclaringTwoBillionRows", "zarn_data.dat", 0,
     [](StreamedFile& f) { f << "16,2000000000\r\ncw 0,18\r\n1,1,abc\r\n1,1999999999,far\r\n"; },
     loadTable,
     // The count is no guide: the one cell a table can hold is read, and nothing past it.
     [](const std::string&) { return std::string("rows 2, cut 0; abc "); }},

    {"TableDataWithACellLineOfAGigabyte", "zarn_data.dat", kGigabyte,
     [](StreamedFile& f) {
         f << "16,3\r\ncw 0,18\r\n1,1,abc\r\n2,1,";
         f.fill('d', kGigabyte) << "\r\n1,2,xyz\r\n2,2,after\r\n";
     },
     loadTable,
     [](const std::string&) {
         return "rows 3, cut 1; abc " + brief(std::string(kMaxCellLength, 'd')) + "; xyz after";
     }},

    {"ListCaptureWithALineOfAGigabyte", "zarn_gamelist.txt", kGigabyte,
     [](StreamedFile& f) {
         f << "<?xml version=\"1.0\"?>\n<mame build=\"0.87\">\n" << game("abc", "Alpha");
         f << "\t<game name=\"big\">\n\t\t<description>";
         f.fill('x', kGigabyte) << "</description>\n\t\t<year>1999</year>\n\t</game>\n";
         f << game("xyz", "Omega") << "</mame>\n";
     },
     importList,
     [](const std::string&) {
         // The first piece of the long line holds the description's start; the rest are no lines
         // the import knows.
         return "3 rows; abc Alpha ; big " + brief(std::string(kCapturePieceLimit - 15, 'x')) + " 1999; xyz Omega ";
     }},

    {"ListCaptureOfMoreGamesThanATableHolds", "zarn_gamelist.txt", std::uint64_t(kMaxTableRows) * 30,
     [](StreamedFile& f) {
         for (int i = 1; i < kMaxTableRows + kGamesPastTheLimit; ++i)
             f << "\t<game name=\"g" + std::to_string(i) + "\">\n\t</game>\n";
     },
     importManyGames,
     [](const std::string&) {
         // The header row, the games, and one row free for the import's empty last row.
         const int games = kMaxTableRows - 2;
         return std::to_string(kMaxTableRows + kGamesPastTheLimit - 1) + " games, " + std::to_string(games) +
                " rows, " + std::to_string(kGamesPastTheLimit + 1) + " left out; last g" + std::to_string(games);
     },
     // The rows kept are the table's own: a row of empty cells costs about 600 bytes.
     test::kMemoryBoundKb + kMaxTableRows},

    {"VerificationReportWithALineOfAGigabyte", "zarn_romstatus.txt", kGigabyte,
     [](StreamedFile& f) {
         f << "romset abc is good\n";
         f.fill('v', kGigabyte) << "\nromset xyz is bad\n";
     },
     applyReport,
     [](const std::string&) {
         // The long line's last piece is short enough to be kept with the reports.
         const std::string lastPiece((kGigabyte + 1) % kReportPieceLength - 1, 'v');
         return "total 2, good 1, not working 1; abc 0, xyz 1; console " + std::to_string(2 + piecesOf(kGigabyte)) +
                " lines, the longest " + std::to_string(kReportPieceLength) + "\nromset abc is good\n" + lastPiece +
                "\nromset xyz is bad\n";
     }},

    {"HistoryDatWithALineOfAGigabyte", "history.dat", kGigabyte,
     [](StreamedFile& f) {
         f << "$info=abc,\n$bio\n\n";
         f.fill('h', kGigabyte) << "\n$end\n$info=xyz,\n$bio\n\nSmall.\n$end\n";
     },
     [](const std::string& path) { return importHistory(path, {"abc", "xyz"}); },
     [](const std::string& path) {
         return "abc: " + brief(storedEntry("abc", "\n" + std::string(kMaxCellLength, 'h'))) + "\n" +
                "xyz: " + brief(storedEntry("xyz", "\nSmall.")) + "\n" + path + ": 1 entry longer than " +
                std::to_string(kMaxCellLength) + " bytes was cut to that length\n";
     }},

    {"HistoryDatWithoutEndOnAnyEntry", "history.dat", std::uint64_t(kEntriesWithoutEnd) * 100,
     [](StreamedFile& f) {
         for (int i = 0; i < kEntriesWithoutEnd; ++i)
             f << entryWithoutEnd(i);
     },
     [](const std::string& path) {
         return importHistory(path, {"g0", "g1", "g999999"});
     },
     [](const std::string& path) {
         // Each entry's text ends at the next "$info" and is dropped with it; the last one ends
         // with the file, which ends the entry.
         const std::string last = entryWithoutEnd(kEntriesWithoutEnd - 1);
         const std::string lastText = last.substr(last.find("$bio\n") + 5);
         return "g0: old\ng1: old\ng999999: " + brief(storedEntry("g999999", lastText.substr(0, lastText.size() - 1))) +
                "\n" + path + ": " + std::to_string(kEntriesWithoutEnd - 1) +
                " entries had no \"$end\" line and were not stored\n";
     }},

    {"NPlayersIniWithALineOfAGigabyte", "nplayers.ini", kGigabyte,
     [](StreamedFile& f) {
         f << "[NPlayers]\r\nabc=";
         f.fill('2', kGigabyte) << "\r\nxyz=1P\r\n";
     },
     importPlayers,
     [](const std::string&) { return brief(std::string(2047, '2')) + " 1P\n"; }},
};

// Test names and messages show the case's name, not its bytes.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class HostileInput : public testing::TestWithParam<HostileCase> {};

} // namespace

TEST_P(HostileInput, ReaderSurvivesWithinTheMemoryBound) {
    const HostileCase& c = GetParam();
    test::TempDir dir;
    if (const std::string why = test::lackOfSpace(dir.path(), c.bytes); !why.empty())
        GTEST_SKIP() << why;
    const std::string path = dir.folder() + c.fileName;
    {
        StreamedFile file(path);
        c.write(file);
        ASSERT_TRUE(file.close()) << "cannot write " << path;
    }

    const ChildRun idle = test::runInChild([] { return std::string(); });
    const ChildRun run = test::runInChild([&] { return c.read(path); });
    ASSERT_EQ(run.failure, "") << run.output;
    EXPECT_EQ(run.output, c.expected(path));

    const long growth = run.peakKb - idle.peakKb;
    RecordProperty("peak_kb_above_idle_child", std::to_string(growth));
    std::printf("%s: peak %ld kB, %ld kB above a child that reads nothing (bound %ld kB)\n", c.name, run.peakKb,
                growth, c.boundKb);
    EXPECT_LT(growth, c.boundKb);
}

INSTANTIATE_TEST_SUITE_P(Readers, HostileInput, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

#endif
