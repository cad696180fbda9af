// The machine catalogue seen from the windows: made by a refresh, kept by a failed one, read by
// the information box, and never in the way when it is missing or damaged.
#include "windows/window_fixture.h"

#include "catalogue/catalogue_schema.h"
#include "catalogue/machine_summary.h"
#include "console/console_window.h"
#include "mame/list_import_command.h"
#include "settings/paths_dialog.h"
#include "table/game_table_model.h"
#include "table/table_file.h"
#include "app/application.h"
#include "tools/view_bar.h"

#include <QComboBox>
#include <QTest>

#include <QLineEdit>
#include <QPlainTextEdit>

#include <cstdlib>
#include <filesystem>

using namespace zarn;

namespace {

class CatalogueWindowTest : public WindowTest {
protected:
    ~CatalogueWindowTest() override {
        ::unsetenv("FAKE_MAME_LISTXML_FILE");
        ::unsetenv("FAKE_MAME_HANG_SECONDS");
    }
    std::string cataloguePath() const { return ctx.programDir + kCatalogueFileName; }
    // The information box's text once the selection has settled on the game's row.
    QString boxFor(const std::string& rom) {
        form->setCurrentRow(rowOf(rom));
        form->GridTimerTimer();
        return part<QPlainTextEdit>(form, "BioBox")->toPlainText();
    }
    QStringList console() const { return w.ConsoleFrm->lines(); }
    // Starts up and refreshes from today's MAME, whose rompath holds a folder for galaga with a
    // file that belongs to no set.
    void refreshWithTodaysMame() {
        startUp();
        const std::string roms = dir.folder() + "roms";
        dir.write("roms/galaga/anything.bin", "1234");
        const std::string mame =
            test::writeModernMame(dir, "modern/mame", test::showconfigWith({{"rompath", roms}}));
        part<QLineEdit>(w.SettingsFrm, "MLocationEdit")->setText(QString::fromStdString(mame));
        ::setenv("FAKE_MAME_LISTXML_FILE", test::fixturePath("mame0251/catalogue.xml").c_str(), 1);
        run([&] { form->Readgames1Click(); });
    }
};

QString lastLine(const QString& text) { return text.section(QLatin1Char('\n'), -1); }

} // namespace

TEST_F(CatalogueWindowTest, RefreshMakesTheCatalogueThatTheInformationBoxReads) {
    startUp();
    refreshFrom("catalogue_087.xml");
    ASSERT_TRUE(form->TableReady);
    ASSERT_TRUE(std::filesystem::exists(cataloguePath()));
    EXPECT_FALSE(std::filesystem::exists(cataloguePath() + ".new"));
    EXPECT_TRUE(form->catalogue().ready()) << form->catalogue().problem();

    // The texts it always showed, then one line of what MAME says.
    form->table().setCell(ColumnIndex("Bio"), rowOf("pacman"), "A story.");
    EXPECT_EQ(boxFor("pacman"), QStringLiteral("\nA story.\nEmulation: good; color good; sound good. 2 players, "
                                               "joy4way, 1 button. Screen: vertical raster 224x288."));
    EXPECT_EQ(lastLine(boxFor("neogeo")), QStringLiteral("Emulation: good; color good; sound good. 2 players, "
                                                         "joy8way, 4 buttons. Screen: horizontal raster 320x224. "
                                                         "BIOS."));
    EXPECT_TRUE(lastLine(boxFor("kinst")).endsWith(QStringLiteral("Needs a CHD.")));
    // Table cells are decoded like the catalogue's texts.
    EXPECT_EQ(form->table().cell(ColumnIndex("Description"), rowOf("zed")), "Tom & Jerry <prototype> \"Zed\" '99");
    EXPECT_EQ(form->table().cell(ColumnIndex("Manufacturer"), rowOf("kinst")), "Rare & Nintendo!");
}

TEST_F(CatalogueWindowTest, FailedRefreshKeepsTheCatalogueAndANewOneReplacesIt) {
    startUp();
    refreshFrom("catalogue_087.xml");
    ASSERT_TRUE(form->catalogue().machine("puckman"));
    const std::string before = dir.read("program/" + std::string(kCatalogueFileName));

    // MAME does not finish in time: the old catalogue stays as it was.
    ::setenv("FAKE_MAME_HANG_SECONDS", "60", 1);
    run([&] { form->listImport().readGameList(1); });
    ::unsetenv("FAKE_MAME_HANG_SECONDS");
    EXPECT_TRUE(form->TableReady); // as it was before the command
    EXPECT_EQ(dir.read("program/" + std::string(kCatalogueFileName)), before);
    EXPECT_FALSE(std::filesystem::exists(cataloguePath() + ".new"));
    EXPECT_TRUE(form->catalogue().machine("puckman"));

    // A complete refresh replaces it, and the program reads the new one without a restart.
    refreshFrom("mame0251/catalogue.xml");
    EXPECT_TRUE(form->TableReady);
    EXPECT_FALSE(form->catalogue().oldShape());
    EXPECT_TRUE(form->catalogue().machine("puckman"));
    EXPECT_FALSE(form->catalogue().machine("neogeo"));
    EXPECT_TRUE(form->catalogue().machine("namco51")->isDevice);
    // Devices are in the catalogue, never rows of the table.
    EXPECT_EQ(rowOf("namco51"), 0);
}

TEST_F(CatalogueWindowTest, StartUpWithADamagedOrMissingCatalogueLoadsTheTable) {
    GameTable saved;
    saved.setRowCount(2);
    saved.setCell(ColumnIndex("ROM"), 1, "pacman");
    saved.setCell(ColumnIndex("Info"), 1, "Info text");
    WriteTableDataFile(saved, ctx.tableDataPath());

    struct Case {
        const char* what;
        const char* content; // no file when null
        const char* console;
    };
    const Case cases[] = {
        {"missing", nullptr, nullptr},
        {"damaged", "this is not a database, nor was it ever one\n", " is damaged (not a catalogue: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.content)
            dir.write("program/" + std::string(kCatalogueFileName), c.content);
        startUp();
        EXPECT_TRUE(shownTexts().isEmpty());
        EXPECT_EQ(form->statusText(0), QStringLiteral("Gamelist loaded"));
        EXPECT_TRUE(form->TableReady);
        EXPECT_EQ(form->table().cell(ColumnIndex("ROM"), 1), "pacman");
        if (c.console) {
            ASSERT_EQ(console().size(), 1);
            EXPECT_TRUE(console()[0].startsWith(QString::fromStdString(cataloguePath() + c.console))) << console()[0].toStdString();
            EXPECT_TRUE(console()[0].endsWith(QStringLiteral(": refresh the game list to make it again")));
        } else {
            EXPECT_TRUE(console().isEmpty());
        }
        EXPECT_EQ(boxFor("pacman"), QStringLiteral("Info text\n") + QString::fromStdString(MachineSummaryUnavailable()));
        EXPECT_EQ(MachineSummaryUnavailable(), "Refresh the game list to see what MAME says about this machine.");
    }
}

// With today's MAME the ROM check uses the catalogue: a machine that needs no file is there
// without an archive, a set in a folder is found, and only sets that need files are missing.
TEST_F(CatalogueWindowTest, RomCheckWithTodaysMameUsesTheCatalogue) {
    refreshWithTodaysMame();
    ASSERT_TRUE(form->catalogue().ready()) << form->catalogue().problem();

    run([&] { form->Checkexistance1Click(); });
    auto status = [&](const char* set) { return form->table().cell(ColumnIndex("Status"), rowOf(set)); };
    EXPECT_EQ(status("pong"), "0");
    EXPECT_EQ(form->table().cell(ColumnIndex("RomSize"), rowOf("pong")), "0.00Kb");
    EXPECT_EQ(status("galaga"), "0");
    EXPECT_EQ(status("pacman"), "4");
    EXPECT_TRUE(console().contains(QStringLiteral("pacman")));
    EXPECT_FALSE(console().contains(QStringLiteral("pong")));
    EXPECT_FALSE(console().contains(QStringLiteral("pong.zip")));
}

TEST_F(CatalogueWindowTest, TheInformationBoxSaysWhyTheAuditFoundASetNotGood) {
    refreshWithTodaysMame();
    ASSERT_TRUE(form->catalogue().ready()) << form->catalogue().problem();
    // Before any audit the box says nothing of one.
    EXPECT_FALSE(boxFor("pacman").contains(QStringLiteral("ROM audit")));

    run([&] { form->AuditRomSets1Click(); });
    const QString pacman = boxFor("pacman");
    const qsizetype why = pacman.indexOf(QStringLiteral("\nROM audit: not found\n"));
    ASSERT_GE(why, 0) << pacman.toStdString();
    // Under the machine's summary line, where the audit looked.
    EXPECT_GT(why, pacman.indexOf(QStringLiteral("Pac-Man")));
    EXPECT_TRUE(pacman.mid(why).contains(QStringLiteral("looked for pacman, puckman"))) << pacman.toStdString();
    EXPECT_TRUE(boxFor("pong").contains(QStringLiteral("ROM audit: best available"))) << boxFor("pong").toStdString();
}

// The catalogue of an earlier list left beside the table (as a refresh that could not write it
// once did) would call the table's games "not found": the audit says it is out of date instead.
TEST_F(CatalogueWindowTest, AnAuditBesideTheCatalogueOfAnotherListAsksForARefresh) {
    refreshWithTodaysMame();
    const std::string earlier = dir.read("program/" + std::string(kCatalogueFileName));
    ::setenv("FAKE_MAME_LISTXML_FILE", test::fixturePath("catalogue_087.xml").c_str(), 1);
    run([&] { form->Readgames1Click(); });
    ASSERT_TRUE(form->catalogue().oldShape());
    dir.write("program/" + std::string(kCatalogueFileName), earlier);
    ASSERT_TRUE(form->catalogue().ready()) << form->catalogue().problem();
    ASSERT_FALSE(form->catalogue().oldShape());
    const std::string table = SerializeTableData(form->table());
    const std::string tableBytes = dir.read("program/zarn_data.dat");
    const int consoleBefore = static_cast<int>(console().size());
    const int shownBefore = static_cast<int>(shownTexts().size());

    run([&] { form->AuditRomSets1Click(); });
    EXPECT_EQ(shownTexts().mid(shownBefore),
              QStringList{QString::fromStdString(cataloguePath() + " is out of date: it was made from another game "
                                                                   "list than the table's. Refresh the game list to "
                                                                   "audit the ROM sets")});
    EXPECT_EQ(SerializeTableData(form->table()), table);
    EXPECT_EQ(dir.read("program/zarn_data.dat"), tableBytes);
    EXPECT_EQ(console().size(), consoleBefore);
}

TEST_F(CatalogueWindowTest, PlayersListFollowsTheCatalogueAndItsChoiceIsRestored) {
    startUp();
    QComboBox* players = form->viewBar().playersList();
    EXPECT_FALSE(players->isEnabled());
    refreshFrom("catalogue_087.xml");
    ASSERT_TRUE(form->catalogue().ready()) << form->catalogue().problem();
    EXPECT_TRUE(players->isEnabled());
    EXPECT_FALSE(players->toolTip().contains(QStringLiteral("Read GameInfo")));
    ASSERT_EQ(players->findText(QStringLiteral("1")), 1);
    players->setFocus();
    QTest::keyClick(players, Qt::Key_Down); // "Any" to "1"
    std::vector<std::string> shown;
    for (int row : form->visibleGames())
        shown.push_back(form->table().cell(ColumnIndex("ROM"), row));
    EXPECT_EQ(shown, std::vector<std::string>{"zed"});
    form->saveViewState();

    AppWindows next = createAppWindows(ctx);
    runHandler([&] { next.Form1->FormShow(); });
    EXPECT_EQ(next.Form1->viewBar().playersList()->currentText(), QStringLiteral("1"));
    ASSERT_EQ(next.Form1->visibleGames().size(), 1u);
    EXPECT_EQ(next.Form1->table().cell(ColumnIndex("ROM"), next.Form1->visibleGames()[0]), "zed");
    delete next.Form1;
}
