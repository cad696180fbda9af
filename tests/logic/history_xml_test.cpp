/*
 * Tests the history.xml import: it reads an XML file, fills the Bio cell of the first table row
 * whose ROM matches each system of an entry, and reports faults and progress through RecordingUi.
 * Each test builds a document from the helpers below, writes it into a TempDir, runs
 * ParseHistoryXml, ReadHistoryFile or HistoryXmlBio on a table from tableWithRoms, and checks
 * cells and recorded messages. Several tests hold the XML reader to ParseHistoryDat: the same
 * header, paragraph layout, progress text and file errors. The last tests check the limits that
 * refuse oversized tags, declarations and text while keeping memory bounded.
 */
#include "logic/test_support.h"
#include "media/history_dat.h"
#include "media/history_xml.h"
#include "table/game_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sys/resource.h>

using namespace zarn;
using zarn::test::RecordingUi;
using zarn::test::TempDir;
using zarn::test::fixturePath;
using zarn::test::tableWithRoms;

namespace {

const int kBio = ColumnIndex("Bio");
const std::string kStars(37, '*');

// The header of an entry as the information box shows it, as for history.dat.
std::string shownHeader(const std::string& name) {
    // Unlike the history.dat reader, XML cells also end in a line feed after the text, which the
    // expectations below append.
    return " \n" + kStars + " \nhistory.dat info for rom [" + name + "]:\n \n";
}

std::string fixture() {
    std::ifstream in(fixturePath("history.xml"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A history.xml document of the given entries.
std::string document(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<history version=\"1\">\n" + entries + "</history>\n";
}

// Splits the systems on commas, one system element per piece; since the loop runs while pos <=
// size, "a,b" gives "a" then "b" (pos 0, then 2, then 4 > 3 stops), and "" gives one system with
// an empty name.
std::string entry(const std::string& systems, const std::string& text) {
    std::string out = "\t<entry>\n\t\t<systems>\n";
    size_t pos = 0;
    while (pos <= systems.size()) {
        size_t comma = systems.find(',', pos);
        if (comma == std::string::npos)
            comma = systems.size();
        out += "\t\t\t<system name=\"" + systems.substr(pos, comma - pos) + "\" />\n";
        pos = comma + 1;
    }
    return out + "\t\t</systems>\n\t\t<text>" + text + "</text>\n\t</entry>\n";
}

// The document with its root element renamed.
std::string withRoot(std::string doc, const std::string& root) {
    // Replaces the 8 characters of "<history", keeping the space and attributes after it, and the
    // 10 of "</history>"; without "<history " find gives npos and replace throws
    // std::out_of_range.
    doc.replace(doc.find("<history "), 8, "<" + root);
    doc.replace(doc.rfind("</history>"), 10, "</" + root + ">");
    return doc;
}

// The peak resident memory of this process in megabytes.
long peakMegabytes() {
    // ru_maxrss is the peak and never drops, so callers compare two readings; it is in kilobytes
    // on Linux, hence the division.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

TEST(HistoryXml, FixtureFillsTheFirstRowOfEverySystem) {
    TempDir dir;
    const std::string path = dir.write("history.xml", fixture());
    // Rows are numbered from 1; the "old" texts show which rows the import left alone.
    GameTable t = tableWithRoms({"puckman", "x", "pacman", "pacman", "galaga", "mspacman"});
    for (int row = 1; row <= 6; ++row)
        t.setCell(kBio, row, "old " + std::to_string(row));
    RecordingUi ui;
    EXPECT_TRUE(ParseHistoryXml(t, path, ui));
    EXPECT_TRUE(ui.messages.empty());

    // Both systems of the first entry get its text, headed by its first system's name; entities
    // and character references are decoded, paragraphs laid out as for history.dat.
    const std::string pacman = shownHeader("pacman") +
                               "Pac-Man \xC2\xA9 1980 Namco. \n"
                               "Eat the dots & dodge the ghosts: <Blinky>, \"Pinky\", 'Inky' and Clyde. \n"
                               "- TRIVIA - \n"
                               "Level 256 is the \xE2\x80\x9Csplit screen\xE2\x80\x9D.\n"
                               "Nobody's ever cleared it.\n";
    EXPECT_EQ(t.cell(kBio, 1), pacman);
    EXPECT_EQ(t.cell(kBio, 3), pacman);
    EXPECT_EQ(t.cell(kBio, 4), "old 4"); // the first row of a name only
    // The white space around the text (the file's indentation) goes.
    EXPECT_EQ(t.cell(kBio, 5), shownHeader("galaga") + "Galaga (c) 1981 Namco. \nSequel to Galaxian.\n");
    EXPECT_EQ(t.cell(kBio, 2), "old 2");
    EXPECT_EQ(t.cell(kBio, 6), "old 6");
}

// The same text in both formats must give byte-identical cells; the history.dat copy uses CR LF
// and a blank line before "$end".
TEST(HistoryXml, ShowsParagraphsAsTheSameEntryOfHistoryDatDoes) {
    TempDir dir;
    const std::string dat = dir.write(
        "history.dat", "$info=abc,\r\n$bio\r\n\r\nAlpha (c) 1981.\r\n\r\nOne paragraph.\r\n\r\n"
                       "- TRIVIA -\r\n\r\n\r\nAfter two empty lines.\r\n\r\n$end\r\n");
    const std::string xml = dir.write(
        "history.xml", document(entry("abc", "Alpha (c) 1981.\n\nOne paragraph.\n\n- TRIVIA -\n\n\n"
                                             "After two empty lines.")));
    GameTable fromDat = tableWithRoms({"abc"});
    GameTable fromXml = tableWithRoms({"abc"});
    RecordingUi ui;
    ASSERT_TRUE(ParseHistoryDat(fromDat, dat, ui));
    ASSERT_TRUE(ParseHistoryXml(fromXml, xml, ui));
    EXPECT_EQ(fromXml.cell(kBio, 1), fromDat.cell(kBio, 1));
    EXPECT_TRUE(ui.messages.empty());
}

TEST(HistoryXml, BioLayout) {
    // This header stops before the " \n" line, because an empty text yields only "\n" after
    // "]:\n".
    const std::string header = " \n" + kStars + " \nhistory.dat info for rom [a]:\n";
    struct Case {
        std::string in;
        std::string out; // after the header
    };
    const Case cases[] = {
        {"", "\n"},                                   // the header alone
        {" \t\r\n ", "\n"},                           // white space only
        {"One.", " \nOne.\n"},
        {"ab\n\ncd", " \nab \ncd\n"},                 // an empty line between paragraphs disappears
        {"ab\n\n\ncd", " \nab\n \ncd\n"},             // two empty lines become one holding a blank
        {"ab\ncd\nef", " \nab\ncd\nef\n"},            // lines that follow directly lose nothing
        {"ab\r\n\r\ncd\r", " \nab \ncd\n"},           // carriage returns go
        {"\n\n  ab\n\n\t", " \nab\n"},                 // white space around the text goes
        {"a  \n\nb", " \na   \nb\n"},                 // blanks inside stay
    };
    // HistoryXmlBio needs no file: it takes the name and raw text and returns the whole cell, so
    // layout rules are checked apart from parsing.
    for (const Case& c : cases)
        EXPECT_EQ(HistoryXmlBio("a", c.in), header + c.out) << "input: " << c.in;
}

TEST(HistoryXml, CdataLineEndsAndEncodings) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string data;
        std::string bio;
    };
    // All cases write the same file name in one folder, each replacing the last. Latin-1 byte E9
    // comes out as UTF-8 C3 A9, so cells are UTF-8 whatever the file's encoding; a lone CR ends a
    // line as CR LF does, per XML line-end handling.
    const Case cases[] = {
        {"cdata", document(entry("abc", "<![CDATA[1 < 2 & <b>bold</b>]]> &amp; more")),
         shownHeader("abc") + "1 < 2 & <b>bold</b> & more\n"},
        {"crlf", "<?xml version=\"1.0\"?>\r\n<history>\r\n<entry><systems><system name=\"abc\"/></systems>"
                 "<text>A.\r\n\r\nB.\rC.</text></entry>\r\n</history>\r\n",
         shownHeader("abc") + "A. \nB.\nC.\n"},
        {"latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><history><entry><systems>"
                    "<system name=\"abc\"/></systems><text>Caf\xE9</text></entry></history>",
         shownHeader("abc") + "Caf\xC3\xA9\n"},
        {"byte-order mark", "\xEF\xBB\xBF" + document(entry("abc", "Marked.")), shownHeader("abc") + "Marked.\n"},
        {"declared entity", "<!DOCTYPE history [<!ENTITY maker \"Namco &amp; co\">]>"
                            "<history><entry><systems><system name=\"abc\"/></systems>"
                            "<text>By &maker;.</text></entry></history>",
         shownHeader("abc") + "By Namco & co.\n"},
        {"comments and nested elements", document("<!-- c --><entry><systems><!-- c --><system name=\"abc\"/>"
                                                  "</systems><text>A<i>b</i>c<!-- hidden -->d</text></entry>"),
         shownHeader("abc") + "Abcd\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write("history.xml", c.data);
        GameTable t = tableWithRoms({"abc"});
        RecordingUi ui;
        EXPECT_TRUE(ParseHistoryXml(t, path, ui));
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
        EXPECT_EQ(t.cell(kBio, 1), c.bio);
    }
}

TEST(HistoryXml, EntriesWithoutSystemsOrTextChangeNothing) {
    TempDir dir;
    const std::string path = dir.write(
        "history.xml",
        document("<entry><software><item list=\"nes\" name=\"abc\"/></software><text>Soft.</text></entry>\n"
                 "<entry><systems></systems><text>Nobody.</text></entry>\n"
                 "<entry><systems><system name=\"abc\"/></systems></entry>\n"   // no text
                 "<entry><systems><system/><system name=\"\"/></systems><text>No name.</text></entry>\n"
                 "<other><entry><systems><system name=\"abc\"/></systems><text>Deep.</text></entry></other>\n"
                 "<entry><systems><other><system name=\"abc\"/></other></systems><text>Deep.</text></entry>\n"
                 "<entry><text>Text first.</text><systems><system name=\"xyz\"/></systems></entry>\n"));
    // The empty ROM in row 3 must stay although one entry names an empty system.
    GameTable t = tableWithRoms({"abc", "xyz", ""});
    t.setCell(kBio, 1, "old");
    t.setCell(kBio, 3, "empty ROM keeps this");
    RecordingUi ui;
    EXPECT_TRUE(ParseHistoryXml(t, path, ui));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(t.cell(kBio, 1), "old");
    // Only the last entry counts: the others lack systems, text or a name, or hold their systems
    // anywhere but directly in an entry under the root.
    EXPECT_EQ(t.cell(kBio, 2), shownHeader("xyz") + "Text first.\n"); // the text may come first
    EXPECT_EQ(t.cell(kBio, 3), "empty ROM keeps this");
}

TEST(HistoryXml, DamagedFilesAreReportedAndKeepTheEntriesBefore) {
    const std::string good = entry("abc", "First.");
    const std::string full = document(good + entry("xyz", "Second."));
    const std::string cut = full.substr(0, full.find("Second") + 3); // inside the second entry
    std::mt19937 random(11);
    std::string garbage(5000, '\0');
    for (char& c : garbage)
        c = static_cast<char>(random() % 256);
    garbage[0] = 'G';
    // Characters 32 to 126 only, so the reader meets no invalid UTF-8 and reports the markup fault
    // at "<<&&".
    std::string printable(5000, ' '); // no encoding fault: the tokens before it arrive
    for (char& c : printable)
        c = static_cast<char>(' ' + random() % 95);

    struct Case {
        const char* name;
        std::string data;
        std::string says;  // part of the message
        bool firstKept;    // the entry before the fault was imported
        bool secondKept = false;
    };
    const Case cases[] = {
        {"truncated in an entry", cut, "damaged at line 13, column 11: Premature end of document.", true},
        {"truncated after the declaration", full.substr(0, 40), "Premature end of document.", false},
        {"empty", "", "Premature end of document.", false},
        {"garbage", garbage, "damaged at line 1, column ", false},
        // Bytes that are not UTF-8 stop the reader where it stands, before what came first in the
        // same piece of the file; other garbage after the entries that it follows.
        {"garbage after an entry", document(good).substr(0, 60 + good.size()) + "<<&&" + printable,
         "The 1 entry before that point was imported", true},
        {"mismatched tags", document(good + "<entry><text>x</entry>"), "tag mismatch", true},
        {"undeclared entity", document(good + entry("xyz", "a&nbsp;b")), "Entity 'nbsp' not declared.", true},
        {"content after the root", full + "<history/>", "Extra content at end of document.", true, true},
        {"wrong root", withRoot(fixture(), "mame"),
         "not a history.xml file: its root element is <mame>, not <history>. Nothing was imported.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.write("history.xml", c.data);
        GameTable t = tableWithRoms({"abc", "xyz", "pacman"});
        for (int row = 1; row <= 3; ++row)
            t.setCell(kBio, row, "old");
        RecordingUi ui;
        // ReadHistoryFile picks the reader from the content; every case here goes to the XML
        // reader and fails with exactly one message.
        EXPECT_FALSE(ReadHistoryFile(t, path, ui));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(ui.messages[0].starts_with(path + ": ")) << ui.messages[0];
        EXPECT_NE(ui.messages[0].find(c.says), std::string::npos) << ui.messages[0];
        // firstKept and secondKept record what was stored before the fault; a wrong root stores
        // nothing even though the fixture's entries are well formed.
        EXPECT_EQ(t.cell(kBio, 1), c.firstKept ? shownHeader("abc") + "First.\n" : "old");
        EXPECT_EQ(t.cell(kBio, 2), c.secondKept ? shownHeader("xyz") + "Second.\n" : "old");
        // "pacman" matches an entry only in the renamed fixture, which is refused whole.
        EXPECT_EQ(t.cell(kBio, 3), "old");
    }
}

TEST(HistoryXml, MessageNamesLineColumnAndWhatWasKept) {
    TempDir dir;
    const std::string path = dir.write("history.xml", document(entry("abc", "First.")) + "junk");
    GameTable t = tableWithRoms({"abc"});
    RecordingUi ui;
    EXPECT_FALSE(ParseHistoryXml(t, path, ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], path + ": this history.xml file is damaged at line 10, column 1: "
                                     "Extra content at end of document. The 1 entry before that point "
                                     "was imported; the rest of the file was not.");
}

TEST(HistoryXml, MissingFileOrFolderIsReportedAsForHistoryDat) {
    TempDir dir;
    // The first path names no file, the second a folder; all three entry points must give the same
    // single message.
    for (const std::string& path : {dir.folder() + "history.xml", dir.folder()}) {
        GameTable t = tableWithRoms({"abc"});
        RecordingUi viaXml;
        RecordingUi viaRead;
        RecordingUi viaDat;
        EXPECT_FALSE(ParseHistoryXml(t, path, viaXml));
        EXPECT_FALSE(ReadHistoryFile(t, path, viaRead));
        EXPECT_FALSE(ParseHistoryDat(t, path, viaDat));
        ASSERT_EQ(viaDat.messages.size(), 1u);
        EXPECT_EQ(viaXml.messages, viaDat.messages);
        EXPECT_EQ(viaRead.messages, viaDat.messages);
    }
}

TEST(HistoryXml, FormatIsToldByContentFirst) {
    // Arguments are content then file name. The content is checked first: white space, a UTF-8
    // byte-order mark or a UTF-16 one before "<" means XML, even under a .dat name.
    EXPECT_EQ(DetectHistoryFormat("<?xml version=\"1.0\"?><history>", "h.dat"), HistoryFormat::Xml);
    EXPECT_EQ(DetectHistoryFormat(" \r\n\t<history>", "history.dat"), HistoryFormat::Xml);
    EXPECT_EQ(DetectHistoryFormat("\xEF\xBB\xBF<history>", "x"), HistoryFormat::Xml);
    // The length is given since the bytes hold zeros, at which a plain C string would end.
    EXPECT_EQ(DetectHistoryFormat(std::string("\xFF\xFE \0<\0h\0", 8), "x"), HistoryFormat::Xml);
    EXPECT_EQ(DetectHistoryFormat(std::string("\xFE\xFF\0<\0h", 6), "x"), HistoryFormat::Xml);
    EXPECT_EQ(DetectHistoryFormat("<mame build=\"0.87\">", "list.dat"), HistoryFormat::Xml);
    // history.dat content never goes the XML way, whatever the name.
    EXPECT_EQ(DetectHistoryFormat("## REVISION: 1\r\n\r\n$info=abc,\r\n$bio\r\n", "history.xml"), HistoryFormat::Dat);
    EXPECT_EQ(DetectHistoryFormat("$info=abc,\n", "HISTORY.XML"), HistoryFormat::Dat);
    // "$info" at the start of a line makes it history.dat even after mixed line breaks; in "x
    // $info=a" below it is not at a line start, so the .xml name decides.
    EXPECT_EQ(DetectHistoryFormat("text\n\r\r$info=a\n", "h.xml"), HistoryFormat::Dat);
    EXPECT_EQ(DetectHistoryFormat("## comment\n", "history.dat"), HistoryFormat::Dat);
    EXPECT_EQ(DetectHistoryFormat("", "history.dat"), HistoryFormat::Dat);
    // Anything else named .xml is read as XML, so that it is reported.
    EXPECT_EQ(DetectHistoryFormat("garbage", "history.xml"), HistoryFormat::Xml);
    // The extension test ignores case and folders; "xml" without a dot is no extension.
    EXPECT_EQ(DetectHistoryFormat("", "/x/History.Xml"), HistoryFormat::Xml);
    EXPECT_EQ(DetectHistoryFormat("x $info=a", "h.xml"), HistoryFormat::Xml);
    EXPECT_EQ(DetectHistoryFormat("garbage", "xml"), HistoryFormat::Dat);
}

TEST(HistoryXml, ReadHistoryFileFollowsTheContent) {
    TempDir dir;
    // A history.xml renamed to history.dat is still read as XML...
    const std::string renamed = dir.write("history.dat", fixture());
    // ...and a history.dat named history.xml as history.dat, exactly as before.
    const std::string dat = dir.write("history.xml", "$info=abc,\n$bio\n\nDat text.\n$end\n");
    GameTable t = tableWithRoms({"pacman", "abc"});
    RecordingUi ui;
    EXPECT_TRUE(ReadHistoryFile(t, renamed, ui));
    EXPECT_TRUE(ReadHistoryFile(t, dat, ui));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(t.cell(kBio, 1).starts_with(shownHeader("pacman") + "Pac-Man"));
    // The history.dat cell has no trailing line feed while XML cells do, so this tells which
    // reader ran.
    EXPECT_EQ(t.cell(kBio, 2), shownHeader("abc") + "Dat text.");
    // The traditional file keeps its own algorithm through ReadHistoryFile.
    GameTable direct = tableWithRoms({"pacman", "abc"});
    ParseHistoryDat(direct, dat, ui);
    // The return value is not checked here; only the cell must match ReadHistoryFile's.
    EXPECT_EQ(direct.cell(kBio, 2), t.cell(kBio, 2));
}

TEST(HistoryXml, ProgressIsShownEveryFiftyEntries) {
    std::string entries;
    for (int i = 0; i < 120; ++i)
        entries += entry("g" + std::to_string(i), "text");
    TempDir dir;
    const std::string path = dir.write("history.xml", document(entries));
    GameTable t = tableWithRoms({"g0", "g119"});
    RecordingUi ui;
    // Progress uses the history.dat wording: with 120 entries the statuses are 0, 50 and 100, and
    // status[0] collects them in order.
    ASSERT_TRUE(ParseHistoryXml(t, path, ui));
    const std::vector<std::string> expected = {"Entries in history.dat: 0", "Entries in history.dat: 50",
                                               "Entries in history.dat: 100"};
    EXPECT_EQ(ui.status[0], expected);
    EXPECT_GE(ui.eventPumps, 3);
    // g119 is the last entry, so storing must go on after the last progress step.
    EXPECT_NE(t.cell(kBio, 2).find("rom [g119]"), std::string::npos);
}

TEST(HistoryXml, EventsDuringTheImportMayChangeTheTable) {
    std::string entries;
    for (int i = 0; i < 200; ++i)
        entries += entry("g" + std::to_string(i), "text " + std::to_string(i));
    TempDir dir;
    const std::string path = dir.write("history.xml", document(entries));
    // Three of 200 entries match, spread so that some come before the swap below and some after
    // it.
    GameTable t = tableWithRoms({"g10", "g150", "g199"});

    // A sort while the import runs: the rows swap places.
    class SortingUi : public RecordingUi {
    public:
        explicit SortingUi(GameTable& table) : table_(table) {}
        void processEvents() override {
            RecordingUi::processEvents();
            // On the second event pump, part-way through, rows 1 and 3 (g10 and g199) change
            // places as a sort would.
            if (eventPumps == 2)
                std::swap(table_.rows()[1], table_.rows()[3]);
        }
        GameTable& table_;
    } ui(t);
    ASSERT_TRUE(ParseHistoryXml(t, path, ui));
    // Each Bio must name the ROM of the row it ends in, so a cell written before the swap moves
    // with its row and one written after must find the row by ROM.
    for (int row = 1; row <= 3; ++row) {
        const std::string& rom = t.cell(ColumnIndex("ROM"), row);
        EXPECT_NE(t.cell(kBio, row).find("[" + rom + "]"), std::string::npos) << rom;
    }
}

// Quotes, '>' and '<' inside comments, CDATA, instructions, attribute values and the document type
// declaration must not make the reader's guard take a long text that follows for one long tag.
TEST(HistoryXml, MarkupOfEveryKindBeforeALongText) {
    const std::string longText(200 * 1024, 't');
    // Inside the internal subset a comment holds "]" and ">", an instruction holds ">", and the
    // gt2 entity's value is ]>'> while q is one double quote.
    const std::string doctype = "<!DOCTYPE history [\n<!-- it's ] > \" -->\n<?pi don't > ?>\n"
                                "<!ENTITY gt2 \"]>'>\">\n<!ENTITY q '\"'>\n]>\n";
    const std::string before = "<!-- don't \" < > - -->"
                               "<?note it's \" > ?>"
                               "<![CDATA[ ' \" < > ] ]] ]]>"
                               "<x a='\">' b=\"'>\"/>"
                               "<x/><x >&gt2;&q;</x>";
    TempDir dir;
    const std::string path = dir.write(
        "history.xml", doctype + "<history>" + before +
                           "<entry><systems><system name='abc'/></systems><text>" + before + longText +
                           "</text></entry></history>");
    GameTable t = tableWithRoms({"abc"});
    RecordingUi ui;
    EXPECT_TRUE(ParseHistoryXml(t, path, ui));
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
    const std::string& bio = t.cell(kBio, 1);
    // The CDATA gives " ' \" < > ] ]] ", then &gt2; and &q; add ]>'> and a quote; the leading
    // blank goes with the trimming, and comments and instructions add nothing.
    const std::string shown = shownHeader("abc") + "' \" < > ] ]] ]>'>\"";
    EXPECT_EQ(bio.substr(0, shown.size()), shown);
    // Header, that prefix, the 200 KiB text and the final line feed: nothing of the long text is
    // lost or changed.
    EXPECT_EQ(bio.size(), shown.size() + longText.size() + 1);
    EXPECT_TRUE(bio.ends_with("tt\n"));
}

// In UTF-16 and UTF-32 the bytes of other characters include '<', '>' and quotes: the guard reads
// code units there, as the reader does.
TEST(HistoryXml, WideEncodingsAreFollowedByCodeUnit) {
    // In UTF-16 and UTF-32 each code unit of U+3C22 holds the bytes for '"' and '<', which a
    // byte-wise guard would take for markup.
    const std::u32string text(100 * 1024, U'\u3C22'); // bytes 22 3C or 3C 22
    // 70 Ki blanks make a tag past the 64 KiB limit in either width.
    const std::u32string longTag = U"<x" + std::u32string(70 * 1024, U' ') + U"/>";
    const auto doc = [](const std::u32string& inner) {
        return U"\uFEFF<history><entry><systems><system name='abc'/></systems><text>" + inner +
               U"</text></entry></history>";
    };
    // Writes each code point as width bytes in the chosen order; the U+FEFF at the start becomes
    // the byte-order mark that tells the reader the encoding.
    const auto encode = [](const std::u32string& s, int width, bool bigEndian) {
        std::string out;
        for (char32_t c : s)
            for (int k = 0; k < width; ++k)
                out += static_cast<char>(c >> (8 * (bigEndian ? width - 1 - k : k)));
        return out;
    };
    for (const int width : {2, 4}) {
        for (const bool bigEndian : {false, true}) {
            SCOPED_TRACE(std::to_string(width * 8) + (bigEndian ? " BE" : " LE"));
            TempDir dir;
            GameTable t = tableWithRoms({"abc"});
            RecordingUi ui;
            EXPECT_TRUE(ParseHistoryXml(t, dir.write("history.xml", encode(doc(text), width, bigEndian)), ui));
            EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
            // Each U+3C22 becomes 3 UTF-8 bytes in the cell, plus the final line feed.
            EXPECT_EQ(t.cell(kBio, 1).size(), shownHeader("abc").size() + 3 * text.size() + 1);
            EXPECT_FALSE(ParseHistoryXml(t, dir.write("long.xml", encode(doc(longTag), width, bigEndian)), ui));
            // ui is shared with the parse above, which must have added no message, so this one is
            // the only one.
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_NE(ui.messages[0].find("a tag is longer than 64 KiB."), std::string::npos) << ui.messages[0];
        }
    }
}

// What the reader would take whole and work on for minutes is refused as soon as it is too long.
TEST(HistoryXml, OversizedMarkupIsRefusedEarly) {
    std::string attributes;
    // Attributes are added until the tag passes 1 MiB; the entry before it must still be stored.
    for (int i = 0; attributes.size() < (1 << 20); ++i)
        attributes += " a" + std::to_string(i) + "=\"\"";
    std::string declarations;
    // Entity declarations fill the internal subset past 70 KiB, over the 64 KiB limit.
    while (declarations.size() < 70 * 1024)
        declarations += "<!ENTITY e" + std::to_string(declarations.size()) + " \"x\">";
    struct Case {
        const char* name;
        std::string data;
        std::string says;
    };
    const Case cases[] = {
        {"a tag of a megabyte", document(entry("abc", "First.") + "<entry" + attributes + "/>"),
         "a tag is longer than 64 KiB. The 1 entry before that point was imported"},
        {"a long document type declaration", "<!DOCTYPE history [" + declarations + "]><history/>",
         "the document type declaration is longer than 64 KiB."},
        {"attribute lists", "<!DOCTYPE history [<!ATTLIST entry a CDATA 'x'>]><history/>",
         "the document type declaration declares attribute lists"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.write("history.xml", c.data);
        GameTable t = tableWithRoms({"abc"});
        RecordingUi ui;
        EXPECT_FALSE(ParseHistoryXml(t, path, ui));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].find(c.says), std::string::npos) << ui.messages[0];
    }
}

TEST(HistoryXml, AGigabyteOnOneLineStopsEarlyWithBoundedMemory) {
    TempDir dir;
    const std::string prefix = "<?xml version=\"1.0\"?><history><entry><systems><system name=\"abc\"/>"
                               "</systems><text>";
    struct Case {
        const char* name;
        std::string start; // the rest of the gigabyte reads as zero bytes
        std::string says;
    };
    const Case cases[] = {
        // One text run of a gigabyte: the reader stops at the limit.
        {"one text run", prefix + std::string(24 << 20, 'a'),
         "a single text, comment or other piece is longer than 16 MiB."},
        // One comment of a gigabyte.
        {"one comment", "<history><!--" + std::string(24 << 20, 'c'),
         "a single text, comment or other piece is longer than 16 MiB."},
        // Many small pieces of one entry's text: the entry's own limit.
        {"one entry's text", [&] {
             std::string s = prefix;
             // 20 pieces of 1 MiB each stay under the piece limit, but the entry's text reaches 20
             // MiB, so only the per-entry limit can stop it.
             const std::string piece = std::string(1 << 20, 'b') + "<i/>";
             for (int i = 0; i < 20; ++i)
                 s += piece;
             return s;
         }(),
         "the text of an entry is longer than 16 MiB."},
        // Garbage: a gigabyte of zero bytes after the root's start tag.
        {"zero bytes", "<history>", "Unexpected"},
    };
    // The peak is read once before all cases; as it only grows, the check below bounds every case.
    const long before = peakMegabytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write("history.xml", c.start);
        std::filesystem::resize_file(path, 1ull << 30); // sparse: nothing more is written
        GameTable t = tableWithRoms({"abc"});
        RecordingUi ui;
        EXPECT_FALSE(ParseHistoryXml(t, path, ui));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].find(c.says), std::string::npos) << ui.messages[0];
        EXPECT_NE(ui.messages[0].find("damaged at line 1,"), std::string::npos) << ui.messages[0];
        // The row had no Bio and no entry was finished, so it must stay empty.
        EXPECT_EQ(t.cell(kBio, 1), "");
        // Removing each gigabyte file keeps the folder from holding several at once.
        std::filesystem::remove(path);
    }
    // A few times the limit at most; reading the file whole would take gigabytes.
    EXPECT_LT(peakMegabytes() - before, 400);
}
