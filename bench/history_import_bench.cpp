// The history.dat, history.xml and nplayers.ini imports on a full-size table.
#include "bench_support.h"

#include "core/context.h"
#include "core/ui.h"
#include "media/history_dat.h"
#include "media/history_xml.h"
#include "media/nplayers_ini.h"
#include "table/game_table.h"

#include <QFile>
#include <QXmlStreamReader>

#include <cstdio>
#include <fstream>
#include <random>

namespace {

std::string setName(int i) { return "game" + std::to_string(i); }

std::string sentence(std::mt19937& random) {
    static const char* words[] = {"the",    "game",    "player", "arcade", "released", "cabinet",
                                  "version", "Japan",  "score",  "level",  "enemy",    "ship",
                                  "bonus",  "stage",   "was",    "by",     "in",       "with"};
    std::string s;
    const int n = 8 + static_cast<int>(random() % 10);
    for (int i = 0; i < n; ++i) {
        s += words[random() % (sizeof words / sizeof *words)];
        s += i + 1 < n ? " " : ". ";
    }
    return s;
}

// 30,000 entries of about a kilobyte each, in the usual layout with CR LF line ends.
void writeHistory(const std::string& path) {
    std::mt19937 random(42);
    std::ofstream out(path, std::ios::binary);
    out << "## history.dat generated for benchmarking\r\n\r\n";
    for (int e = 0; e < 30000; ++e) {
        // Sets every 3rd of them a clone named beside its parent; some names miss the table.
        out << "$info=" << setName(e) << "," << setName(e + 45000) << ",\r\n$bio\r\n\r\n";
        out << setName(e) << " (c) 19" << 80 + e % 20 << " Maker.\r\n\r\n";
        for (int p = 0; p < 3; ++p) {
            std::string paragraph;
            while (paragraph.size() < 260)
                paragraph += sentence(random);
            out << paragraph << "\r\n\r\n";
        }
        out << "- TRIVIA -\r\n\r\n" << sentence(random) << "\r\n$end\r\n\r\n";
    }
}

// The same 30,000 entries as today's history.xml lays them out: two systems each, a software list
// now and then, the text after <text> on its line, entities for what XML must escape.
void writeHistoryXml(const std::string& path) {
    std::mt19937 random(42);
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<history version=\"2.89\" date=\"bench\">\n";
    for (int e = 0; e < 30000; ++e) {
        out << "\t<entry>\n\t\t<systems>\n\t\t\t<system name=\"" << setName(e) << "\" />\n\t\t\t<system name=\""
            << setName(e + 45000) << "\" />\n\t\t</systems>\n";
        if (e % 10 == 0)
            out << "\t\t<software>\n\t\t\t<item list=\"nes\" name=\"" << setName(e) << "\" />\n\t\t</software>\n";
        out << "\t\t<text>" << setName(e) << " (c) 19" << 80 + e % 20 << " Maker &amp; Sons.\n\n";
        for (int p = 0; p < 3; ++p) {
            std::string paragraph;
            while (paragraph.size() < 260)
                paragraph += sentence(random);
            out << paragraph << "\n\n";
        }
        out << "- TRIVIA -\n\n&quot;" << sentence(random) << "&quot;</text>\n\t</entry>\n";
    }
    out << "</history>\n";
}

zarn::GameTable fullTable() {
    zarn::GameTable t;
    t.writeHeaders();
    t.setRowCount(45001);
    for (int r = 1; r <= 45000; ++r)
        t.setCell(zarn::ColumnIndex("ROM"), r, setName(r - 1));
    return t;
}

} // namespace

int main() {
    const std::string folder = zarn::bench::scratchFolder("history");
    const std::string path = folder + "history.dat";
    writeHistory(path);

    // Reading the file line by line with nothing else done: the floor for any import.
    long lines = 0;
    const double baseline = zarn::bench::bestSeconds(3, [&] {
        std::FILE* f = std::fopen(path.c_str(), "r");
        char buffer[2040];
        lines = 0;
        while (std::fgets(buffer, sizeof buffer, f))
            ++lines;
        std::fclose(f);
    });
    zarn::bench::QuietUi ui;
    const double import = zarn::bench::bestSeconds(3, [&] {
        zarn::GameTable t = fullTable();
        zarn::ParseHistoryDat(t, path, ui);
    });
    zarn::bench::reportRatio("history-import-30k-into-45k", import, baseline);

    // history.xml: the same entries, imported the way the menu command reads them, against
    // QXmlStreamReader reading the file through with nothing else done, in the same run.
    const std::string xmlPath = folder + "history.xml";
    writeHistoryXml(xmlPath);
    long entries = 0;
    const double xmlBaseline = zarn::bench::bestSeconds(3, [&] {
        QFile file(QString::fromStdString(xmlPath));
        file.open(QIODevice::ReadOnly);
        QXmlStreamReader xml(&file);
        entries = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"entry")
                ++entries;
        }
    });
    zarn::GameTable xmlTable = fullTable();
    const double xmlImport = zarn::bench::bestSeconds(3, [&] { zarn::ReadHistoryFile(xmlTable, xmlPath, ui); });
    if (entries != 30000 || xmlTable.cell(zarn::ColumnIndex("Bio"), 30000).empty())
        std::fprintf(stderr, "history.xml bench: the file was not read whole (%ld entries)\n", entries);
    zarn::bench::reportRatio("history-xml-import-30k-into-45k", xmlImport, xmlBaseline);

    // nplayers.ini: one key per set, 45,000 rows to fill.
    zarn::AppContext ctx;
    ctx.programDir = folder;
    {
        std::ofstream ini(folder + "nplayers.ini", std::ios::binary);
        ini << "[NPlayers]\r\n";
        for (int i = 0; i < 40000; ++i)
            ini << "GAME" << i << "=" << (i % 4 + 1) << "P alt\r\n";
    }
    const double tableOnly = zarn::bench::bestSeconds(3, [&] { zarn::GameTable t = fullTable(); });
    const double players = zarn::bench::bestSeconds(3, [&] {
        zarn::GameTable t = fullTable();
        zarn::ParseNPlayersIni(t, ctx, ui);
    });
    zarn::bench::reportRatio("nplayers-import-45k", players, tableOnly);
    return 0;
}
