// The ROM commands (availability check, verification, audit) against what a real rompath and a
// real table hold: the empty row an import leaves at the end, and files no archive reader must
// ever open. Archives are written by libzip and libarchive.
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_schema.h"
#include "logic/catalogue_support.h"
#include "logic/test_support.h"
#include "roms/audit_run.h"
#include "roms/rom_availability.h"
#include "roms/statistics.h"
#include "roms/verification.h"
#include "table/game_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/stat.h>

using namespace zarn;
using namespace zarn::test;

namespace {

const int kStatus = ColumnIndex("Status");
const int kRom = ColumnIndex("ROM");

using Files = std::vector<std::pair<std::string, std::string>>;

Files romsOf(Catalogue& c, const std::string& set) {
    Files files;
    for (const RomFacts& rom : c.roms(set))
        if (rom.status != "nodump")
            files.emplace_back(rom.name, std::string(static_cast<size_t>(rom.size), 'r'));
    return files;
}

struct NeverCancelled : AuditView {
    int sets = -1;
    void begin(int count) override { sets = count; }
    void setProgress(int) override {}
    bool cancelled() override { return false; }
    void end() override {}
};

struct QuietVerifyView : VerifyView {
    void begin() override {}
    void setStage(int) override {}
    void setProgressMaximum(int) override {}
    void setProgress(int) override {}
    void UpdateVerifyProgress(const std::string&) override {}
    void suspendTableRepaint() override {}
    void resumeTableRepaint() override {}
    void end() override {}
};

// MAME 0.251's catalogue, a rompath folder "roms" beside a 0.87 stand-in (whose own roms folder
// it is) and a stand-in for today's MAME whose rompath is that same folder.
struct Fixture {
    TempDir dir;
    AppContext ctx = contextIn(dir);
    Catalogue catalogue;
    RecordingUi ui;
    GameTable table;
    std::string roms, oldMame, newMame;

    Fixture() {
        const std::string path = dir.folder() + kCatalogueFileName;
        EXPECT_EQ(BuildCatalogue(fixturePath("mame0251/catalogue.xml"), path), "");
        catalogue.open(path);
        oldMame = dir.write("mame/mame", "#!/bin/sh\n");
        std::filesystem::permissions(oldMame, std::filesystem::perms::owner_all);
        roms = dir.folder() + "mame/roms/";
        std::filesystem::create_directories(roms);
        newMame = writeModernMame(dir, "today/mame", showconfigWith({{"rompath", "\"" + roms + "\""}}));
    }
    // The table's games; the catalogue is made again for them, as a refresh makes both.
    void rows(const std::vector<std::string>& sets) {
        table.setRowCount(static_cast<int>(sets.size()) + 1);
        for (size_t i = 0; i < sets.size(); ++i)
            table.setCell(kRom, static_cast<int>(i) + 1, sets[i]);
        const std::string path = dir.folder() + kCatalogueFileName;
        catalogue.close();
        EXPECT_EQ(BuildCatalogue(fixturePath("mame0251/catalogue.xml"), path, &table), "");
        catalogue.open(path);
    }
    void fifo(const std::string& name) {
        std::filesystem::create_directories(std::filesystem::path(roms + name).parent_path());
        ASSERT_EQ(::mkfifo((roms + name).c_str(), 0600), 0) << name;
    }
    bool consoleHas(const std::string& line) const {
        return std::find(ui.console.begin(), ui.console.end(), line) != ui.console.end();
    }
    long consoleCount(const std::string& line) const {
        return std::count(ui.console.begin(), ui.console.end(), line);
    }
    // A verification whose MAME run is a stand-in writing report into the capture file.
    void verify(const std::string& exe, const std::string& report) {
        QuietVerifyView view;
        RomNameSet names;
        VerifyOptions options;
        options.run = [report](const CapturedRun& run, const AppContext& c, Ui&) {
            std::FILE* out = std::fopen((c.tempDir + run.captureFileName).c_str(), "wb");
            std::fwrite(report.data(), 1, report.size(), out);
            std::fclose(out);
            return RunOutcome::Finished;
        };
        VerifyRoms(table, exe, names, ctx, ui, view, options);
    }
    int audit() {
        NeverCancelled view;
        EXPECT_TRUE(RunRomAudit(table, newMame, catalogue, ctx, ui, view));
        return view.sets;
    }
    void checkAvailability(bool today) {
        RomNameSet names;
        EXPECT_TRUE(CheckRomAvailability(table, today ? newMame : oldMame, names, ctx, ui,
                                         today ? &catalogue : nullptr));
    }
};

} // namespace

// A list import leaves one row without a ROM name at the end. It names no set, so no command
// gives it a status or a size, lists it, or counts it.
TEST(RomCommands, TheRowWithoutARomNameIsLeftAsItIsAndNotCounted) {
    struct Command {
        const char* name;
        std::function<void(Fixture&)> run;
        std::optional<VerifyCounters> statistics; // what the command keeps, if it keeps any
    };
    const std::string report = "romset galaga is good\nromset invaders is bad\n";
    const Command commands[] = {
        {"availability, MAME 0.87", [](Fixture& f) { f.checkAvailability(false); }, std::nullopt},
        {"availability, today's MAME", [](Fixture& f) { f.checkAvailability(true); }, std::nullopt},
        {"verification, MAME 0.87", [&](Fixture& f) { f.verify(f.oldMame, report); },
         VerifyCounters{.total = 2, .good = 1, .notFound = 1}},
        {"verification, today's MAME", [&](Fixture& f) { f.verify(f.newMame, report); },
         VerifyCounters{.total = 2, .good = 1, .notFound = 1}},
        // galaga's files are there by name but hold other bytes.
        {"audit", [](Fixture& f) { EXPECT_EQ(f.audit(), 2); },
         VerifyCounters{.total = 2, .notFound = 1, .notWorking = 1}},
    };
    struct Trailing {
        const char* name;
        const char* status;
        int icon;
        const char* size;
    };
    // As an import leaves it, and as a save made by an earlier version left it.
    const Trailing trailings[] = {{"empty", "", kNoIcon, ""}, {"with a status", "4", StatusNotFound, "1.00Kb"}};

    for (const Command& command : commands) {
        for (const Trailing& trailing : trailings) {
            SCOPED_TRACE(std::string(command.name) + ", trailing row " + trailing.name);
            Fixture f;
            ASSERT_TRUE(f.catalogue.ready()) << f.catalogue.problem();
            writeZip(f.roms + "galaga.zip", romsOf(f.catalogue, "galaga"));
            f.rows({"galaga", "invaders", ""});
            f.table.setCell(kStatus, 3, trailing.status);
            f.table.setCell(ColumnIndex("RomSize"), 3, trailing.size);
            f.table.setIcon(3, trailing.icon);
            const TableRow before = f.table.rows()[3];

            command.run(f);

            EXPECT_EQ(f.table.rows()[3].cells, before.cells);
            EXPECT_EQ(f.table.icon(3), trailing.icon);
            // The named rows were judged.
            EXPECT_FALSE(f.table.cell(kStatus, 1).empty());
            EXPECT_EQ(f.table.cell(kStatus, 2), "4");
            EXPECT_FALSE(f.consoleHas(".zip"));
            EXPECT_FALSE(f.consoleHas("romset :"));
            if (command.statistics) {
                EXPECT_EQ(LoadStatistics(f.ctx), *command.statistics);
            }
            EXPECT_TRUE(f.ui.messages.empty()) << f.ui.messages.front();
        }
    }
}

// A FIFO where an archive, a CHD or a ROM file belongs would make any reader wait for a writer
// for ever. The availability check and the audit finish, and name it once like an archive that
// cannot be read. A hang here shows as the test's time-out.
TEST(RomCommands, AFifoInTheRompathIsNamedAndNothingWaitsForIt) {
    struct Case {
        const char* fifo;    // under the rompath folder
        std::string named;   // the console's line, after the rompath folder
    };
    const Case cases[] = {
        {"puckman.7z", "puckman.7z cannot be read: not a regular file"},
        {"puckman.zip", "puckman.zip cannot be read: not a regular file"},
        {"puckman/pm1_prg1.6e", "puckman cannot be read: pm1_prg1.6e is not a regular file"},
        {"2spicy/dvp-0027a.chd", "2spicy cannot be read: dvp-0027a.chd is not a regular file"},
    };
    for (const Case& c : cases) {
        for (const bool audit : {false, true}) {
            SCOPED_TRACE(std::string(c.fifo) + (audit ? ", audit" : ", availability"));
            Fixture f;
            ASSERT_TRUE(f.catalogue.ready()) << f.catalogue.problem();
            f.fifo(c.fifo);
            // pacman takes its ROMs from puckman's place: the same place is named once.
            f.rows({"puckman", "pacman", "2spicy"});
            if (audit)
                f.audit();
            else
                f.checkAvailability(true);
            EXPECT_EQ(f.consoleCount(f.roms + c.named), 1) << testing::PrintToString(f.ui.console);
            EXPECT_TRUE(f.ui.messages.empty());
            // The set whose place it is was judged, and not as good.
            const int row = std::string(c.fifo).starts_with("2spicy") ? 3 : 1;
            EXPECT_NE(f.table.cell(kStatus, row), "");
            EXPECT_NE(f.table.cell(kStatus, row), "0");
        }
    }
}
