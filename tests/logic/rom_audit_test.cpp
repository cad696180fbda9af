// The ROM set audit on a hand-made list whose CRCs are those of files made here, with the sets
// as zip, 7z and folders, merged and split.
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_schema.h"
#include "logic/catalogue_support.h"
#include "logic/test_support.h"
#include "roms/audit_run.h"
#include "roms/chd_header.h"
#include "roms/statistics.h"
#include "table/game_table.h"
#include "roms/rom_audit.h"

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <chrono>
#include <functional>

using namespace zarn;
using namespace zarn::test;

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// The content of each ROM of the list: distinct bytes, so each has its own CRC.
std::string content(const std::string& name, size_t size) {
    // Byte i is the name's character at i modulo the name's length, plus i. So "a.bin" starts with
    // 'a' and then '.'+1, and the same name and size always give the same bytes.
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(name[i % name.size()] + i);
    return bytes;
}

// zlib's crc32 starts from a seed of 0. "%08lx" writes the result as eight lower-case hex digits
// with leading zeros, which fills the nine-byte buffer with its terminator and matches the crc
// attributes of the list.
std::string crcOf(const std::string& bytes) {
    char text[9];
    std::snprintf(text, sizeof text, "%08lx",
                  crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
    return text;
}

// extra is pasted into the rom element as it stands, for example a merge or optional attribute.
struct Rom {
    const char* name;
    size_t size;
    const char* extra; // further attributes
};

// Size and CRC come from content with the same name and size, so a file made by filesOf from this
// Rom matches this line.
std::string romLine(const Rom& rom) {
    return "\t\t<rom name=\"" + std::string(rom.name) + "\" size=\"" + std::to_string(rom.size) + "\" crc=\"" +
           crcOf(content(rom.name, rom.size)) + "\" sha1=\"0000000000000000000000000000000000000000\" " + rom.extra +
           "/>\n";
}

// Each file gets the same bytes its Rom's line in the list describes.
Files filesOf(std::initializer_list<Rom> roms) {
    Files files;
    for (const Rom& rom : roms)
        files.emplace_back(rom.name, content(rom.name, rom.size));
    return files;
}

const Rom kA{"a.bin", 16, ""}, kB{"b.bin", 32, ""}, kC{"c.bin", 24, ""}, kG{"g.bin", 8, ""}, kSys{"sys.bin", 12, ""},
    kD{"d.bin", 20, ""}, kP{"p.bin", 10, ""}, kO{"o.bin", 10, ""}, kH{"h.bin", 6, ""}, kDv{"dv.bin", 9, ""};

const char* kDiskSha1 = "0123456789abcdef0123456789abcdef01234567";

std::string listXml() {
    std::string xml = "<?xml version=\"1.0\"?>\n<mame build=\"0.251 (unknown)\" debug=\"no\" mameconfig=\"10\">\n";
    auto machine = [&](const std::string& head, const std::string& body) {
        xml += "\t<machine " + head + ">\n\t\t<description>" + head.substr(6, 8) + "</description>\n" + body +
               "\t</machine>\n";
    };
    // The parent holds a.bin and b.bin, and the clone takes a.bin from it by merge and adds c.bin.
    // A parent zip holding all three files therefore serves both sets.
    machine("name=\"parent\"", romLine(kA) + romLine(kB));
    machine("name=\"clone\" cloneof=\"parent\" romof=\"parent\"",
            romLine({"a.bin", 16, "merge=\"a.bin\""}) + romLine(kC));
    machine("name=\"bios\" isbios=\"yes\"", romLine(kSys));
    // biosgame names bios as its romof and merges sys.bin, so that file is looked for in the bios
    // set.
    machine("name=\"biosgame\" romof=\"bios\"", romLine({"sys.bin", 12, "merge=\"sys.bin\""}) + romLine(kG));
    // n.bin has no CRC and the nodump status. With d.bin present, dumpless is judged best
    // available, with code 3.
    machine("name=\"dumpless\"", romLine(kD) + "\t\t<rom name=\"n.bin\" size=\"64\" status=\"nodump\"/>\n");
    machine("name=\"romless\"", "");
    // o.bin is optional. optgame is good with p.bin alone and bad with o.bin alone.
    machine("name=\"optgame\"", romLine(kP) + romLine({"o.bin", 10, "optional=\"yes\""}));
    // devgame needs the dev device's dv.bin through device_ref. When dv.bin is missing, it is
    // reported as looked for in dev and then in devgame.
    machine("name=\"devgame\"", romLine(kH) + "\t\t<device_ref name=\"dev\"/>\n");
    machine("name=\"dev\" isdevice=\"yes\" runnable=\"no\"", romLine(kDv));
    // The disk is looked for as hdd.chd in the set's folder, and its header's SHA1 is compared
    // with kDiskSha1.
    machine("name=\"diskgame\"", romLine(kG) + "\t\t<disk name=\"hdd\" sha1=\"" + std::string(kDiskSha1) +
                                     "\" region=\"ide\" index=\"0\" writable=\"no\"/>\n");
    return xml + "</mame>\n";
}

// A CHD version 5 header giving sha1 (40 hex digits) for the whole.
std::string chdHeader(const std::string& sha1) {
    // The header is 124 bytes long with the tag at the start. The 20 SHA1 bytes, each parsed from
    // two hex digits, lie at offsets 84 to 103. A copy cut to 90 bytes ends among them, and
    // ReadChdSha1 gives nullopt for it.
    std::string header(124, '\0');
    header.replace(0, 8, "MComprHD");
    header[11] = 124;
    header[15] = 5;
    for (size_t i = 0; i < 20; ++i)
        header[84 + i] = static_cast<char>(std::stoi(sha1.substr(i * 2, 2), nullptr, 16));
    return header;
}

// Each Fixture has its own temporary folder, a catalogue built from listXml, and an empty roms
// folder. Sets are then made in roms by zip, folder or write7z.
struct Fixture {
    TempDir dir;
    Catalogue catalogue;
    std::string roms;

    Fixture() {
        // BuildCatalogue returns an empty text on success and the problem otherwise. The catalogue
        // is opened only after it is built.
        EXPECT_EQ(BuildCatalogue(list(), path()), "");
        catalogue.open(path());
        roms = dir.folder() + "roms/";
        std::filesystem::create_directories(roms);
    }
    std::string list() { return dir.write("list.xml", listXml()); }
    std::string path() const { return dir.folder() + kCatalogueFileName; }
    // Makes the catalogue again as if the list had given table.
    void madeFor(const GameTable& table) {
        // The catalogue is closed before the file is built again under the same path, and the new
        // one is then opened.
        catalogue.close();
        EXPECT_EQ(BuildCatalogue(list(), path(), &table), "");
        catalogue.open(path());
    }
    void zip(const std::string& set, const Files& files) { writeZip(roms + set + ".zip", files); }
    void folder(const std::string& set, const Files& files) {
        for (const auto& [name, bytes] : files)
            dir.write("roms/" + set + "/" + name, bytes);
    }
};

std::string joinedWhy(const SetVerdict& v) {
    std::string text;
    for (const std::string& line : v.why)
        text += line + "\n";
    return text;
}

} // namespace

// Codes are 0 for good, 1 for bad, 3 for best available and 4 for not found, as RunRomAudit's
// summary and notes below confirm.
TEST(RomAudit, VerdictsFollowMamesRules) {
    const Files wrongA{{"a.bin", std::string(16, 'x')}};
    const Files shortA{{"a.bin", content("a.bin", 15)}};
    struct Case {
        const char* what;
        std::function<void(Fixture&)> build;
        const char* set;
        int code;
        std::string why; // a part of the why text, or nothing
    };
    // A clone counts as not found when none of its own files exists, even if its parent's files
    // are there. It is bad when its own file exists but a parent file is missing. A damaged
    // archive counts as absent and is named among the reasons. An empty archive is not found. A
    // file under another name is still matched by its CRC. A device set alone does not make
    // devgame found.
    const std::vector<Case> cases{
        {"merged parent", [](Fixture& f) { f.zip("parent", filesOf({kA, kB, kC})); }, "parent", 0, ""},
        {"merged clone in its parent's zip", [](Fixture& f) { f.zip("parent", filesOf({kA, kB, kC})); }, "clone", 0,
         ""},
        {"split clone as 7z",
         [](Fixture& f) {
             f.zip("parent", filesOf({kA, kB}));
             write7z(f.roms + "clone.7z", filesOf({kC}));
         },
         "clone", 0, ""},
        {"parent as a folder", [](Fixture& f) { f.folder("parent", filesOf({kA, kB})); }, "parent", 0, ""},
        {"clone whose own file is nowhere", [](Fixture& f) { f.zip("parent", filesOf({kA, kB})); }, "clone", 4,
         "none of its own files"},
        {"split clone missing its parent's file", [](Fixture& f) { f.zip("clone", filesOf({kC})); }, "clone", 1,
         "a.bin: missing (looked in clone, parent)"},
        {"a file missing", [](Fixture& f) { f.zip("parent", filesOf({kB})); }, "parent", 1, "a.bin: missing"},
        {"wrong file of the right size",
         [&](Fixture& f) {
             Files files = filesOf({kB});
             files.push_back(wrongA.front());
             f.zip("parent", files);
         },
         "parent", 1, ("a.bin: wrong CRC, expected " + crcOf(content("a.bin", 16)) + ", found " +
                       crcOf(std::string(16, 'x')))},
        {"wrong size in 7z",
         [&](Fixture& f) {
             Files files = filesOf({kB});
             files.push_back(shortA.front());
             write7z(f.roms + "parent.7z", files);
         },
         "parent", 1, "a.bin: wrong size, expected 16, found 15"},
        {"wrong file in a folder",
         [&](Fixture& f) {
             f.folder("parent", filesOf({kB}));
             f.folder("parent", wrongA);
         },
         "parent", 1, "wrong CRC"},
        {"corrupt archive counts as absent", [](Fixture& f) { f.dir.write("roms/parent.zip", "PK\3\4 broken"); },
         "parent", 4, "parent.zip cannot be read: "},
        {"split clone whose parent's archive is damaged",
         [](Fixture& f) {
             f.zip("clone", filesOf({kC}));
             f.dir.write("roms/parent.zip", "PK\3\4 broken");
         },
         "clone", 1, "parent.zip cannot be read: "},
        {"empty archive",
         [](Fixture& f) { f.zip("parent", {}); }, "parent", 4, ""},
        {"file renamed, found by its CRC", [](Fixture& f) { f.zip("parent", {{"A.BIN", content("a.bin", 16)},
                                                                              filesOf({kB}).front()}); },
         "parent", 0, ""},
        {"BIOS set present", [](Fixture& f) {
             f.zip("biosgame", filesOf({kG}));
             f.zip("bios", filesOf({kSys}));
         }, "biosgame", 0, ""},
        {"BIOS set absent", [](Fixture& f) { f.zip("biosgame", filesOf({kG})); }, "biosgame", 1,
         "sys.bin: missing"},
        {"not dumped file", [](Fixture& f) { f.zip("dumpless", filesOf({kD})); }, "dumpless", 3, ""},
        {"machine needing no file", [](Fixture&) {}, "romless", 3, ""},
        {"set the list does not know", [](Fixture& f) { f.zip("stranger", filesOf({kA})); }, "stranger", 4,
         "not in the machine list"},
        {"optional file absent", [](Fixture& f) { f.zip("optgame", filesOf({kP})); }, "optgame", 0, ""},
        {"device set present", [](Fixture& f) {
             f.zip("devgame", filesOf({kH}));
             f.zip("dev", filesOf({kDv}));
         }, "devgame", 0, ""},
        {"device set absent", [](Fixture& f) { f.zip("devgame", filesOf({kH})); }, "devgame", 1,
         "dv.bin: missing (looked in dev, devgame)"},
        {"only the device set present", [](Fixture& f) { f.zip("dev", filesOf({kDv})); }, "devgame", 4, ""},
        {"disk with the right SHA1", [](Fixture& f) {
             f.folder("diskgame", filesOf({kG}));
             f.dir.write("roms/diskgame/hdd.chd", chdHeader(kDiskSha1));
         }, "diskgame", 0, ""},
        {"disk with another SHA1", [](Fixture& f) {
             f.folder("diskgame", filesOf({kG}));
             f.dir.write("roms/diskgame/hdd.chd", chdHeader(std::string(40, 'f')));
         }, "diskgame", 1, "hdd.chd: wrong SHA1"},
        {"disk missing", [](Fixture& f) { f.folder("diskgame", filesOf({kG})); }, "diskgame", 1, "hdd.chd: missing"},
    };
    // A fresh Fixture for each case keeps one case's files away from the next. The rompath index
    // is built only after build has made the files, so it sees them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        ASSERT_TRUE(f.catalogue.ready()) << f.catalogue.problem();
        c.build(f);
        RompathIndex rompath;
        ASSERT_TRUE(rompath.addFolder(f.roms, nullptr));
        RomAudit audit(f.catalogue, rompath);
        const SetVerdict verdict = audit.audit(c.set);
        EXPECT_EQ(verdict.code, c.code) << joinedWhy(verdict);
        // When no reason is expected, why is empty, and find("") returns 0 on any text. Such cases
        // then check only the code.
        EXPECT_NE(joinedWhy(verdict).find(c.why), std::string::npos) << joinedWhy(verdict);
        // A good verdict carries no reasons at all.
        if (c.code == 0) {
            EXPECT_TRUE(verdict.why.empty()) << joinedWhy(verdict);
        }
    }
}

TEST(RomAudit, UnreadableArchiveIsNamed) {
    Fixture f;
    // A damaged parent archive. clone.7z is absent, so the clone's own c.bin is found nowhere and
    // both sets are not found.
    f.dir.write("roms/parent.7z", "7z\xBC\xAF\x27\x1C damaged");
    RompathIndex rompath;
    ASSERT_TRUE(rompath.addFolder(f.roms, nullptr));
    RomAudit audit(f.catalogue, rompath);
    // Each set found absent because of it says so among its reasons.
    for (const std::string set : {"parent", "clone"}) {
        const SetVerdict verdict = audit.audit(set);
        EXPECT_EQ(verdict.code, 4) << set;
        EXPECT_NE(joinedWhy(verdict).find(f.roms + "parent.7z cannot be read: "), std::string::npos)
            << set << ": " << joinedWhy(verdict);
    }
    // The two audits share one RomAudit, so the damaged archive was read once and listed once.
    ASSERT_EQ(audit.unreadable().size(), 1u); // read once, named once
    EXPECT_NE(audit.unreadable()[0].find(f.roms + "parent.7z cannot be read: "), std::string::npos);
}

TEST(RomAudit, ChdHeaderGivesItsSha1) {
    TempDir dir;
    // The header's SHA1 is returned as hex equal to kDiskSha1. A cut header, another tag or a
    // missing file give nullopt.
    EXPECT_EQ(ReadChdSha1(dir.write("good.chd", chdHeader(kDiskSha1) + "data")), std::string(kDiskSha1));
    EXPECT_EQ(ReadChdSha1(dir.write("short.chd", chdHeader(kDiskSha1).substr(0, 90))), std::nullopt);
    EXPECT_EQ(ReadChdSha1(dir.write("other.chd", "not a CHD at all")), std::nullopt);
    EXPECT_EQ(ReadChdSha1(dir.folder() + "absent.chd"), std::nullopt);
}

namespace {

// A view that records what it was shown and never cancels.
struct RecordingView : AuditView {
    // sets and last stay -1 until begin and setProgress are called. A -1 after a run therefore
    // means the audit never began.
    int sets = -1, last = -1;
    bool ended = false;
    void begin(int count) override { sets = count; }
    void setProgress(int done) override { last = done; }
    bool cancelled() override { return false; }
    void end() override { ended = true; }
};

// Row 0 is left for the headers. Each set goes into the ROM column from row 1 on with Status "6",
// so a row still showing "6" afterwards was never written.
GameTable tableOf(const std::vector<std::string>& sets) {
    GameTable table;
    table.setRowCount(static_cast<int>(sets.size()) + 1);
    for (size_t i = 0; i < sets.size(); ++i) {
        table.setCell(ColumnIndex("ROM"), static_cast<int>(i) + 1, sets[i]);
        table.setCell(ColumnIndex("Status"), static_cast<int>(i) + 1, "6");
    }
    return table;
}

} // namespace

TEST(RunRomAudit, AppliesVerdictsSavesTheTableAndKeepsStatistics) {
    Fixture f;
    f.zip("parent", filesOf({kA, kB}));
    f.zip("optgame", filesOf({kO})); // only the optional file: present, but its required one is missing
    // The executable's showconfig gives the roms folder as rompath, and RunRomAudit takes its
    // folders from there.
    const std::string exe =
        writeModernMame(f.dir, "mame dir/mame", showconfigWith({{"rompath", "\"" + f.roms + "\""}}));
    const AppContext ctx = contextIn(f.dir);
    GameTable table = tableOf({"parent", "clone", "romless", "dumpless", "optgame"});
    // The catalogue is rebuilt for this table. Otherwise the audit would refuse it as made from
    // another list, as a test below shows.
    f.madeFor(table);
    RecordingUi ui;
    RecordingView view;
    ASSERT_TRUE(RunRomAudit(table, exe, f.catalogue, ctx, ui, view));
    EXPECT_TRUE(ui.messages.empty());
    std::vector<std::string> codes;
    for (int row = 1; row < table.rowCount(); ++row)
        codes.push_back(table.cell(ColumnIndex("Status"), row));
    // parent is good. clone is not found because c.bin is nowhere. romless needs no file, so it is
    // best available. dumpless has no archive and is not found. optgame has only its optional file
    // and is bad.
    EXPECT_EQ(codes, (std::vector<std::string>{"0", "4", "3", "4", "1"}));
    // Row 3 is romless, which needs no file, so its size is written as zero.
    EXPECT_EQ(table.cell(ColumnIndex("RomSize"), 3), "0.00Kb");
    EXPECT_EQ(view.sets, 5);
    EXPECT_TRUE(view.ended);

    // One block per set that is not good, and the summary last.
    const auto& console = ui.console;
    ASSERT_FALSE(console.empty());
    EXPECT_NE(std::find(console.begin(), console.end(), "Audit: 1 good, 1 best available, 1 bad, 2 not found"),
              console.end());
    const auto clone = std::find(console.begin(), console.end(), "romset clone:");
    ASSERT_NE(clone, console.end());
    // The reason follows on the line after the set's heading.
    EXPECT_NE((clone + 1)->find("none of its own files found"), std::string::npos);
    // A good set gets no block in the console.
    EXPECT_EQ(std::find(console.begin(), console.end(), "romset parent:"), console.end());

    VerifyCounters expected;
    expected.total = 5;
    expected.good = 1;
    expected.bestAvailable = 1;
    expected.notWorking = 1;
    expected.notFound = 2;
    // The saved counters must match the five verdicts, and the table file must have been written.
    EXPECT_EQ(LoadStatistics(ctx), expected);
    EXPECT_TRUE(std::filesystem::exists(ctx.tableDataPath()));
}

// The catalogue is never opened, so the audit stops before it begins. view.sets stays -1 and the
// status stays "6".
TEST(RunRomAudit, WithoutCatalogueAsksForARefreshAndChangesNothing) {
    TempDir dir;
    Catalogue none;
    GameTable table = tableOf({"parent"});
    RecordingUi ui;
    RecordingView view;
    EXPECT_FALSE(RunRomAudit(table, "/nonexistent/mame", none, contextIn(dir), ui, view));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Refresh the game list to audit the ROM sets"});
    EXPECT_EQ(table.cell(ColumnIndex("Status"), 1), "6");
    EXPECT_EQ(view.sets, -1);
}

// A catalogue made from another list would call the table's games "not found": the audit says it
// is out of date and writes nothing.
TEST(RunRomAudit, ACatalogueOfAnotherListAsksForARefreshAndChangesNothing) {
    Fixture f;
    f.zip("parent", filesOf({kA, kB}));
    const std::string exe =
        writeModernMame(f.dir, "mame dir/mame", showconfigWith({{"rompath", "\"" + f.roms + "\""}}));
    const AppContext ctx = contextIn(f.dir);
    GameTable table = tableOf({"parent", "clone", "romless"});
    // The catalogue is made for four sets, including "gone", while the table holds three.
    f.madeFor(tableOf({"parent", "clone", "romless", "gone"}));
    ASSERT_TRUE(f.catalogue.ready()) << f.catalogue.problem();
    RecordingUi ui;
    RecordingView view;
    EXPECT_FALSE(RunRomAudit(table, exe, f.catalogue, ctx, ui, view));
    EXPECT_EQ(ui.messages, std::vector<std::string>{f.path() + " is out of date: it was made from another game "
                                                             "list than the table's. Refresh the game list to audit "
                                                             "the ROM sets"});
    for (int row = 1; row < table.rowCount(); ++row)
        EXPECT_EQ(table.cell(ColumnIndex("Status"), row), "6") << row;
    EXPECT_EQ(view.sets, -1);
    EXPECT_TRUE(ui.console.empty());
    // Nothing is written: no table file, no statistics beyond the defaults, and no console lines.
    EXPECT_FALSE(std::filesystem::exists(ctx.tableDataPath()));
    EXPECT_EQ(LoadStatistics(ctx), VerifyCounters());
}

TEST(RunRomAudit, StoppedAuditIsIncomplete) {
    Fixture f;
    RompathIndex rompath;
    ASSERT_TRUE(rompath.addFolder(f.roms, nullptr));
    std::atomic<int> done{0};
    std::atomic<bool> stop{true};
    // The stop is set before the start, so no set is judged and the result is marked incomplete.
    const AuditResults stopped = AuditSets(f.catalogue.path(), rompath, {"parent", "clone"}, &done, &stop);
    EXPECT_FALSE(stopped.complete);
    EXPECT_TRUE(stopped.verdicts.empty());
    stop = false;
    const AuditResults full = AuditSets(f.catalogue.path(), rompath, {"parent", "clone"}, &done, &stop);
    EXPECT_TRUE(full.complete);
    EXPECT_EQ(full.verdicts.size(), 2u);
    // The full run judged both sets, and done ends at 2.
    EXPECT_EQ(done.load(), 2);
}

TEST(RomAudit, TruncatedArchivesAreAbsentAndNamed) {
    Fixture whole;
    whole.zip("parent", filesOf({kA, kB}));
    write7z(whole.roms + "clone.7z", filesOf({kC}));
    for (const char* file : {"parent.zip", "clone.7z"}) {
        const std::string bytes = whole.dir.read(std::string("roms/") + file);
        // Each archive is cut to 10 bytes, to half its size, and to one byte short. Every cut must
        // make the set not found and be named once.
        for (size_t length : {size_t(10), bytes.size() / 2, bytes.size() - 1}) {
            SCOPED_TRACE(std::string(file) + " cut to " + std::to_string(length));
            Fixture f;
            f.dir.write(std::string("roms/") + file, bytes.substr(0, length));
            RompathIndex rompath;
            ASSERT_TRUE(rompath.addFolder(f.roms, nullptr));
            RomAudit audit(f.catalogue, rompath);
            // The set's name is the file name up to its first dot.
            EXPECT_EQ(audit.audit(std::string(file).substr(0, std::string(file).find('.'))).code, 4);
            ASSERT_EQ(audit.unreadable().size(), 1u);
            EXPECT_NE(audit.unreadable()[0].find(file), std::string::npos);
        }
    }
}

namespace {

// Writes bytes over a file and puts its modification time back, as a change the file's stamp
// cannot see.
void rewriteKeepingStamp(const std::string& path, const std::function<void()>& write) {
    // The stamp is read before writing and put back afterwards, so the change leaves the time as
    // it was.
    const auto time = std::filesystem::last_write_time(path);
    write();
    std::filesystem::last_write_time(path, time);
}

void touch(const std::string& path) {
    // Moving the stamp five seconds forward changes it without touching the content.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
}

// Everything an audit says, as one text.
std::string saidBy(const AuditResults& results) {
    // Code, size and reasons of every verdict, followed by the unreadable lines. Two audits with
    // equal text said the same things in the same order.
    std::string text;
    for (const SetVerdict& v : results.verdicts)
        text += std::to_string(v.code) + " " + v.size + "\n" + joinedWhy(v);
    for (const std::string& line : results.unreadable)
        text += line + "\n";
    return text;
}

std::vector<int> codesOf(const AuditResults& results) {
    std::vector<int> codes;
    for (const SetVerdict& v : results.verdicts)
        codes.push_back(v.code);
    return codes;
}

// The fixture's rompath with a set in each form: zip, 7z and folder.
struct MemoryFixture : Fixture {
    RompathIndex rompath;
    std::string memory;
    const std::vector<std::string> sets{"parent", "clone", "biosgame", "bios"};

    MemoryFixture() {
        zip("parent", filesOf({kA, kB}));
        write7z(roms + "clone.7z", filesOf({kC}));
        folder("biosgame", filesOf({kG}));
        zip("bios", filesOf({kSys}));
        EXPECT_TRUE(rompath.addFolder(roms, nullptr));
        memory = dir.folder() + kAuditMemoryFileName;
    }
    // No counter and no stop are passed, and the memory file lies in the fixture's folder.
    AuditResults run() { return AuditSets(catalogue.path(), rompath, sets, nullptr, nullptr, memory); }
};

} // namespace

TEST(AuditMemory, UnchangedArchivesAreRecalledAndChangedOnesReadAgain) {
    MemoryFixture f;
    const AuditResults first = f.run();
    EXPECT_EQ(first.reads, 4);
    EXPECT_EQ(codesOf(first), (std::vector<int>{0, 0, 0, 0}));
    const AuditResults again = f.run();
    // With nothing changed, the memory answers everything: no reads, the same text, and no memory
    // problem.
    EXPECT_EQ(again.reads, 0);
    EXPECT_EQ(saidBy(again), saidBy(first));
    EXPECT_EQ(again.memoryProblem, "");

    // Content changed behind the stamps: the remembered directories answer, so nothing was read.
    rewriteKeepingStamp(f.roms + "parent.zip", [&] {
        f.zip("parent", {filesOf({kB}).front(), {"a.bin", std::string(16, 'x')}});
    });
    rewriteKeepingStamp(f.roms + "biosgame/g.bin", [&] { f.folder("biosgame", {{"g.bin", std::string(8, 'x')}}); });
    const AuditResults blind = f.run();
    EXPECT_EQ(blind.reads, 0);
    // With contents changed but stamps unchanged, nothing is read and the codes stay good.
    EXPECT_EQ(codesOf(blind), codesOf(first));

    // Touched, each is read again, and only it.
    touch(f.roms + "parent.zip");
    const AuditResults zipTouched = f.run();
    EXPECT_EQ(zipTouched.reads, 1);
    // Only parent.zip is read again. Its a.bin is now wrong, so the parent turns bad, and so does
    // the clone, whose a.bin comes from parent.zip.
    EXPECT_EQ(codesOf(zipTouched), (std::vector<int>{1, 1, 0, 0}));
    touch(f.roms + "biosgame/g.bin");
    const AuditResults fileTouched = f.run();
    EXPECT_EQ(fileTouched.reads, 1);
    // Only the biosgame folder is read again, and its wrong g.bin makes that set bad.
    EXPECT_EQ(codesOf(fileTouched), (std::vector<int>{1, 1, 1, 0}));

    // A file added to a set folder, or an archive removed, is seen too.
    f.folder("biosgame", {{"extra.bin", "x"}});
    std::filesystem::remove(f.roms + "clone.7z");
    // A new index sees the added file and the removed archive. Only the changed biosgame folder is
    // read, and the clone is not found once its c.bin is gone.
    RompathIndex fresh;
    ASSERT_TRUE(fresh.addFolder(f.roms, nullptr));
    const AuditResults changed = AuditSets(f.catalogue.path(), fresh, f.sets, nullptr, nullptr, f.memory);
    EXPECT_EQ(changed.reads, 1);
    EXPECT_EQ(codesOf(changed), (std::vector<int>{1, 4, 1, 0}));
}

TEST(AuditMemory, ARefreshedListIsAuditedFromTheRememberedDirectories) {
    MemoryFixture f;
    EXPECT_EQ(codesOf(f.run()), (std::vector<int>{0, 0, 0, 0}));
    // The new list wants another b.bin: the parent turns bad without a read (its clone needs no b.bin).
    std::string xml = listXml();
    const std::string oldB = crcOf(content("b.bin", 32));
    // Only the text of b.bin's CRC is replaced, so every other line of the list stays the same.
    xml.replace(xml.find(oldB), oldB.size(), "12345678");
    f.catalogue.close();
    // The open catalogue is closed before it is built again at the same path.
    ASSERT_EQ(BuildCatalogue(f.dir.write("list2.xml", xml), f.catalogue.path()), "");
    const AuditResults after = f.run();
    EXPECT_EQ(after.reads, 0);
    EXPECT_EQ(codesOf(after), (std::vector<int>{1, 0, 0, 0}));
    // The reason names the archive the remembered file came from.
    EXPECT_NE(joinedWhy(after.verdicts[0]).find("b.bin: wrong CRC, expected 12345678, found " + oldB + " (in " +
                                                f.roms + "parent.zip)"),
              std::string::npos)
        << joinedWhy(after.verdicts[0]);
}

TEST(AuditMemory, DamagedMemoryIsReadPastAndStartedAgain) {
    struct Case {
        const char* what;
        std::function<void(MemoryFixture&)> damage;
        // Four reads mean the whole memory was dropped. One read means only the damaged archive's
        // entry was dropped.
        int reads; // on the audit after the damage
    };
    // An ASSERT inside this lambda ends only the lambda, not the test.
    auto sqlite = [](MemoryFixture& f, const std::string& statement) {
        sql::Db db;
        ASSERT_TRUE(db.open(f.memory, false));
        ASSERT_TRUE(db.exec(statement.c_str())) << db.error();
    };
    const std::vector<Case> cases{
        {"not a database", [](MemoryFixture& f) { f.dir.write(kAuditMemoryFileName, "garbage, not SQLite"); }, 4},
        {"cut short", [](MemoryFixture& f) {
             // The file is cut to its first 1500 bytes.
             f.dir.write(kAuditMemoryFileName, f.dir.read(kAuditMemoryFileName).substr(0, 1500));
         }, 4},
        {"another version", [&](MemoryFixture& f) { sqlite(f, "PRAGMA user_version = 99"); }, 4},
        {"a table of another shape", [&](MemoryFixture& f) {
             sqlite(f, "DROP TABLE directory; CREATE TABLE directory (path TEXT)");
         }, 4},
        {"the notes' table of another shape", [&](MemoryFixture& f) {
             sqlite(f, "DROP TABLE note; CREATE TABLE note (first TEXT)");
         }, 4},
        {"one directory garbled", [&](MemoryFixture& f) {
             sqlite(f, "UPDATE directory SET entries = 'a.bin\tlots\t\n' WHERE path LIKE '%parent.zip';"
                       "DELETE FROM kept");
         }, 1},
        {"a kept verdict garbled", [&](MemoryFixture& f) {
             sqlite(f, "UPDATE note SET notes = replace(notes, '1:0', '2:99')");
         }, 0},
        // What a power cut during a save may leave: rows that read well but belong to other writes.
        {"a directory row holding another archive's files", [&](MemoryFixture& f) {
             sqlite(f, "UPDATE directory SET entries = (SELECT entries FROM directory WHERE path LIKE '%clone.7z') "
                       "WHERE path LIKE '%parent.zip'; DELETE FROM kept WHERE key = 'signature'");
         }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFixture f;
        const std::vector<int> good = codesOf(f.run());
        // The run before the damage wrote the memory. The run after it must give the same codes
        // with c.reads reads, and the run after that must read nothing, so the memory was made
        // whole again.
        c.damage(f);
        const AuditResults damaged = f.run();
        EXPECT_EQ(codesOf(damaged), good);
        EXPECT_EQ(damaged.reads, c.reads);
        const AuditResults next = f.run();
        EXPECT_EQ(next.reads, 0) << next.memoryProblem;
        EXPECT_EQ(codesOf(next), good);
    }
}

// A power cut while a save is written may leave the last audit's description beside notes of the
// audit before: those notes never stand for the last audit.
TEST(AuditMemory, NotesLeftFromAnEarlierAuditAreNotTaken) {
    MemoryFixture f;
    auto sqlite = [&](const std::string& statement) {
        sql::Db db;
        ASSERT_TRUE(db.open(f.memory, false));
        ASSERT_TRUE(db.exec(statement.c_str())) << db.error();
    };
    ASSERT_EQ(codesOf(f.run()), (std::vector<int>{0, 0, 0, 0}));
    // The notes of the all-good audit are kept in a table of their own.
    sqlite("CREATE TABLE earlier AS SELECT * FROM note");
    std::filesystem::remove(f.roms + "parent.zip");
    RompathIndex without;
    ASSERT_TRUE(without.addFolder(f.roms, nullptr));
    const auto run = [&] { return AuditSets(f.catalogue.path(), without, f.sets, nullptr, nullptr, f.memory); };
    const std::vector<int> now = codesOf(run());
    ASSERT_EQ(now, (std::vector<int>{4, 1, 0, 0}));
    // After the audit without parent.zip, its notes are swapped for the earlier all-good ones.
    sqlite("DELETE FROM note; INSERT INTO note SELECT * FROM earlier");
    const AuditResults mixed = run();
    EXPECT_EQ(codesOf(mixed), now);
    EXPECT_EQ(mixed.reads, 0); // judged again from the remembered directories
}

// Many sets judged on several threads at once, sharing archives (a clone and its parent's), say
// what the sets judged one by one say, in the order asked for.
TEST(AuditMemory, SetsJudgedTogetherSayWhatEachSaysAlone) {
    MemoryFixture f;
    // A damaged archive for dumpless, so the shared run also has an unreadable file to name.
    f.dir.write("roms/dumpless.zip", "PK damaged");
    RompathIndex rompath;
    ASSERT_TRUE(rompath.addFolder(f.roms, nullptr));
    std::vector<std::string> many;
    // 200 rounds of 7 sets give 1400 sets, and each archive is wanted many times over.
    for (int round = 0; round < 200; ++round)
        for (const char* set : {"parent", "clone", "biosgame", "bios", "dumpless", "devgame", "stranger"})
            many.push_back(set);
    const AuditResults together = AuditSets(f.catalogue.path(), rompath, many, nullptr, nullptr, "");
    ASSERT_TRUE(together.complete);
    ASSERT_EQ(together.verdicts.size(), many.size());
    // The same sets are audited one by one with a single RomAudit on the same index, in the same
    // order.
    RomAudit alone(f.catalogue, rompath);
    for (size_t i = 0; i < many.size(); ++i) {
        const SetVerdict verdict = alone.audit(many[i]);
        ASSERT_EQ(together.verdicts[i].code, verdict.code) << many[i];
        ASSERT_EQ(joinedWhy(together.verdicts[i]), joinedWhy(verdict)) << many[i];
        ASSERT_EQ(together.verdicts[i].size, verdict.size) << many[i];
    }
    EXPECT_EQ(together.unreadable, alone.unreadable());
    ASSERT_EQ(together.unreadable.size(), 1u);
    // The four places of the fixture plus dumpless.zip make five reads. devgame and stranger have
    // nothing in roms.
    EXPECT_EQ(together.reads, 5); // each archive and folder once, however many threads wanted it
}

TEST(AuditMemory, AMemoryThatCannotBeMadeOnlyCostsReads) {
    MemoryFixture f;
    // The memory's folder does not exist, so the memory cannot be written.
    f.memory = f.dir.folder() + "no such folder/" + kAuditMemoryFileName;
    const AuditResults first = f.run();
    EXPECT_EQ(codesOf(first), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_NE(first.memoryProblem.find(f.memory), std::string::npos);
    // With no memory written, the second run reads all four places again.
    EXPECT_EQ(f.run().reads, 4);
}

TEST(AuditMemory, TheLastCompleteAuditSaysWhyEachSetIsNotGood) {
    Fixture f;
    f.zip("parent", filesOf({kA, kB}));
    f.zip("optgame", filesOf({kO}));
    f.zip("dumpless", filesOf({kD}));
    const std::string exe =
        writeModernMame(f.dir, "mame dir/mame", showconfigWith({{"rompath", "\"" + f.roms + "\""}}));
    const AppContext ctx = contextIn(f.dir);
    GameTable table = tableOf({"parent", "clone", "romless", "dumpless", "optgame"});
    f.madeFor(table);
    RecordingUi ui;
    RecordingView view;
    ASSERT_TRUE(RunRomAudit(table, exe, f.catalogue, ctx, ui, view));
    struct Expect {
        const char* set;
        std::string text;
    };
    // A note is "ROM audit: " with the verdict, followed by one line per reason. A good set and a
    // set outside the list have none.
    const std::vector<Expect> expected{
        {"parent", ""},
        {"clone", "ROM audit: not found\nnone of its own files found (looked for clone, parent)"},
        {"romless", "ROM audit: best available\nneeds no ROM file"},
        {"dumpless", "ROM audit: best available\nn.bin: never dumped, not needed"},
        {"optgame", "ROM audit: bad\np.bin: missing (looked in optgame)"},
        {"stranger", ""},
    };
    for (const Expect& e : expected)
        EXPECT_EQ(AuditWhyFor(ctx, e.set), e.text) << e.set;

    // Mended and audited again, a set loses its note; a stopped audit leaves the notes alone.
    f.zip("optgame", filesOf({kP}));
    ASSERT_TRUE(RunRomAudit(table, exe, f.catalogue, ctx, ui, view));
    EXPECT_EQ(AuditWhyFor(ctx, "optgame"), "");
    RompathIndex rompath;
    ASSERT_TRUE(rompath.addFolder(f.roms, nullptr));
    std::filesystem::remove(f.roms + "parent.zip");
    // The stop is set before the start, so the notes are not replaced. parent keeps its empty note
    // even though parent.zip is gone, and clone keeps its note.
    const std::atomic<bool> stop{true};
    AuditSets(f.catalogue.path(), rompath, {"parent"}, nullptr, &stop, ctx.dataFilePath(kAuditMemoryFileName));
    EXPECT_EQ(AuditWhyFor(ctx, "parent"), "");
    EXPECT_NE(AuditWhyFor(ctx, "clone"), "");
}

TEST(AuditMemory, AnAuditWithNothingChangedSaysAllTheLastOneSaid) {
    Fixture f;
    // The parent holds only a.bin, clone.7z is damaged, and diskgame has no hdd.chd. The first
    // audit therefore says something about each of these sets.
    f.zip("parent", filesOf({kA}));
    f.dir.write("roms/clone.7z", "7z\xBC\xAF\x27\x1C damaged");
    f.folder("diskgame", filesOf({kG}));
    RompathIndex rompath;
    ASSERT_TRUE(rompath.addFolder(f.roms, nullptr));
    const std::vector<std::string> sets{"parent", "clone", "romless", "diskgame", "stranger"};
    const std::string memory = f.dir.folder() + kAuditMemoryFileName;
    const AuditResults first = AuditSets(f.catalogue.path(), rompath, sets, nullptr, nullptr, memory);
    ASSERT_EQ(first.unreadable.size(), 1u);
    std::atomic<int> done{0};
    const AuditResults again = AuditSets(f.catalogue.path(), rompath, sets, &done, nullptr, memory);
    EXPECT_TRUE(again.complete);
    EXPECT_EQ(again.reads, 0);
    // All five sets count as done even though nothing was read.
    EXPECT_EQ(done.load(), 5);
    EXPECT_EQ(saidBy(again), saidBy(first));
    // Asked for other sets, it audits them.
    const AuditResults other = AuditSets(f.catalogue.path(), rompath, {"parent"}, nullptr, nullptr, memory);
    // The parent lacks b.bin, so it is bad.
    EXPECT_EQ(codesOf(other), std::vector<int>{1});
}
