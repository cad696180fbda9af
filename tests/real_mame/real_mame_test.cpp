// The roads of the program against the MAME that Debian ships (/usr/games/mame). MAME runs without
// a screen or sound card, and with a home folder of the test's own, so that its rompath and inipath
// folders ($HOME/mame/roms, $HOME/.mame) are the test's and nothing of the user's is touched.
#include "windows/window_fixture.h"

#include "console/console_window.h"
#include "emulator/options_dialog.h"
#include "mame/mame_capabilities.h"
#include "roms/rom_availability.h"
#include "settings/paths_dialog.h"
#include "table/game_table_model.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QXmlStreamReader>

#include <filesystem>
#include <map>

using namespace zarn;

namespace {

const std::string kMame = "/usr/games/mame";

class Variable {
public:
    Variable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name))
            saved_ = old;
        had_ = std::getenv(name) != nullptr;
        ::setenv(name, value.c_str(), 1);
    }
    ~Variable() {
        if (had_)
            ::setenv(name_, saved_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::string saved_;
    bool had_ = false;
};

class RealMameTest : public WindowTest {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kMame))
            GTEST_SKIP() << kMame << " is missing: these tests need Debian's mame package (scripts/install-deps installs it)";
        home = dir.folder() + "home";
        std::filesystem::create_directories(home);
        homeVar = std::make_unique<Variable>("HOME", home);
        video = std::make_unique<Variable>("SDL_VIDEODRIVER", "dummy");
        audio = std::make_unique<Variable>("SDL_AUDIODRIVER", "dummy");
        startUp();
        part<QLineEdit>(w.SettingsFrm, "MLocationEdit")->setText(QString::fromStdString(kMame));
    }
    void TearDown() override {
        if (form && form->emulator().active()) {
            form->KillBtnClick();
            tickUntilIdle();
        }
    }
    void rows(const std::vector<std::string>& roms) {
        form->model().bulkChange([&] {
            form->table().setRowCount(static_cast<int>(roms.size()) + 1);
            for (size_t i = 0; i < roms.size(); ++i)
                form->table().setCell(ColumnIndex("ROM"), static_cast<int>(i) + 1, roms[i]);
        });
    }
    std::string cell(const char* column, int row) const { return form->table().cell(ColumnIndex(column), row); }
    int rowOf(const std::string& rom) const {
        for (int row = 1; row < form->table().rowCount(); ++row)
            if (cell("ROM", row) == rom)
                return row;
        return -1;
    }
    void tickUntilIdle() {
        for (int i = 0; i < 30 && part<QTimer>(form, "proctimer")->isActive(); ++i) {
            QThread::msleep(200);
            run([this] { form->proctimerTimer(); });
        }
    }
    QStringList consoleLines() const { return w.ConsoleFrm->lines(); }

    std::string home;
    std::unique_ptr<Variable> homeVar, video, audio;
};

// The games of MAME's list as a real XML parser reads it: name and year of every machine that is
// no device, in the order of the list.
std::vector<std::pair<std::string, std::string>> gamesByXmlReader() {
    QProcess mame;
    mame.start(QString::fromStdString(kMame), {QStringLiteral("-listxml")});
    EXPECT_TRUE(mame.waitForStarted());
    QXmlStreamReader xml;
    std::vector<std::pair<std::string, std::string>> games;
    bool device = false;
    bool inYear = false;
    while (mame.state() != QProcess::NotRunning || mame.bytesAvailable() > 0) {
        mame.waitForReadyRead(1000);
        xml.addData(mame.readAllStandardOutput());
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::StartElement && xml.name() == QStringLiteral("machine")) {
                device = xml.attributes().value(QStringLiteral("isdevice")) == QStringLiteral("yes");
                if (!device)
                    games.emplace_back(xml.attributes().value(QStringLiteral("name")).toString().toStdString(), "");
            } else if (token == QXmlStreamReader::StartElement && xml.name() == QStringLiteral("year")) {
                inYear = !device;
            } else if (token == QXmlStreamReader::Characters && inYear) {
                games.back().second += xml.text().toString().toStdString();
            } else if (token == QXmlStreamReader::EndElement && xml.name() == QStringLiteral("year")) {
                inYear = false;
            }
        }
    }
    EXPECT_EQ(xml.error(), QXmlStreamReader::NoError) << xml.errorString().toStdString();
    return games;
}

} // namespace

TEST_F(RealMameTest, ItIsTodaysMameWithTheDebianFolders) {
    const MameCapabilities& caps = ProbeMame(kMame);
    EXPECT_TRUE(caps.modern());
    EXPECT_FALSE(caps.version.empty());
    EXPECT_FALSE(caps.knowsVerifySets());
    EXPECT_EQ(RomFoldersOf(kMame, caps),
              (std::vector<std::string>{home + "/mame/roms", "/usr/local/share/games/mame/roms",
                                        "/usr/share/games/mame/roms"}));
}

TEST_F(RealMameTest, TheWholeListGivesOneRowPerGame) {
    run([this] { form->Readgames1Click(); });
    ASSERT_TRUE(form->TableReady) << consoleLines().join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(shownTexts().size() == 1) << shownTexts().join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(consoleLines().contains(QStringLiteral("Calling /usr/games/mame -listxml")));

    const auto games = gamesByXmlReader();
    // Tens of thousands of games; the row after them is the empty one every refresh leaves.
    ASSERT_GT(games.size(), 30000u);
    ASSERT_EQ(form->table().rowCount(), static_cast<int>(games.size()) + 2);
    int yearsDiffering = 0;
    for (size_t i = 0; i < games.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        ASSERT_EQ(cell("ROM", row), games[i].first) << row;
        yearsDiffering += cell("Year", row) != games[i].second;
        EXPECT_FALSE(cell("Description", row).empty()) << games[i].first;
    }
    EXPECT_EQ(yearsDiffering, 0);

    const int pacman = rowOf("pacman");
    ASSERT_GT(pacman, 0);
    const std::map<std::string, std::string> expected = {
        {"Description", "Pac-Man (Midway)"}, {"Year", "1980"}, {"Manufacturer", "Namco (Midway license)"},
        {"Clone Of", "puckman"}, {"Rom Of", "puckman"}, {"CPU", "Zilog Z80 3.07 Mhz"},
        {"Resolution", "288x224"}, {"Type", "raster"}, {"Played", "0"}};
    for (const auto& [column, value] : expected)
        EXPECT_EQ(cell(column.c_str(), pacman), value) << column;
    EXPECT_EQ(rowOf("z80"), -1); // a device
    EXPECT_TRUE(std::filesystem::exists(ctx.tableDataPath()));
}

TEST_F(RealMameTest, VerificationGivesTheVerdictOfTheSetInTheRomFolder) {
    // An archive whose only file has the wrong contents: MAME says the set is bad.
    std::filesystem::create_directories(home + "/mame/roms");
    const std::string contents = dir.write("pm1_prg1.6e", std::string(2048, 'x'));
    ASSERT_EQ(QProcess::execute(QStringLiteral("python3"),
                                {QStringLiteral("-c"),
                                 QStringLiteral("import sys, zipfile\n"
                                                "with zipfile.ZipFile(sys.argv[1], 'w') as z: z.write(sys.argv[2], 'pm1_prg1.6e')"),
                                 QString::fromStdString(home + "/mame/roms/puckman.zip"),
                                 QString::fromStdString(contents)}),
              0);
    // And one that is no archive at all: MAME cannot read it and says nothing of the set.
    dir.write("home/mame/roms/galaxian.zip", std::string(3000, 'j'));
    rows({"puckman", "pacman", "notaset", "galaxian"});
    run([this] { form->Verify1Click(); });

    EXPECT_TRUE(consoleLines().contains(QStringLiteral("Calling /usr/games/mame -verifyroms")));
    EXPECT_TRUE(consoleLines().contains(QStringLiteral("romset puckman is bad")));
    EXPECT_EQ(shownTexts().size(), 1) << shownTexts().join(QStringLiteral("\n")).toStdString(); // the question only
    EXPECT_EQ(cell("Status", 1), "1"); // bad, its archive is there
    EXPECT_EQ(cell("Status", 2), "4"); // bad, and no archive of its own
    EXPECT_EQ(cell("Status", 3), "4"); // not named by MAME: the availability result stays
    EXPECT_TRUE(consoleLines().filter(QStringLiteral("romset galaxian")).isEmpty());
    EXPECT_EQ(cell("Status", 4), "6"); // found, but MAME could not tell its condition
    EXPECT_TRUE(consoleLines().contains(QStringLiteral("Sets found but not named by MAME, so of unknown condition: 1")));
    EXPECT_FALSE(cell("RomSize", 1).empty());
    // The statistics are those of the four rows, whatever else (devices) MAME's report names.
    run([this] { form->StatsBtnClick(); });
    EXPECT_EQ(part<QPlainTextEdit>(form, "BioBox")->toPlainText(),
              QStringLiteral("Total Sets Supported in this version:4\nTotal Sets Found:4\nGood Sets:0\nMissing Sets:2\n"
                             "Not Working Sets:1\nBest Available:0\nUnknown Condition:1"));
}

TEST_F(RealMameTest, PongRunsWithTheDefaultOptionsUntilKilled) {
    // No screen here: the user's own MAME settings say so, as they would on a machine without one.
    dir.write("home/.mame/mame.ini", "video none\n");
    rows({"pong"});
    form->setCurrentRow(1);
    part<QCheckBox>(w.MAMEOpts, "usethem")->setChecked(true);
    run([this] { form->PlayBtnClick(); });
    ASSERT_TRUE(part<QTimer>(form, "proctimer")->isActive()) << form->statusText(0).toStdString();
    const QString calling = consoleLines().filter(QStringLiteral("Calling \"/usr/games/mame pong -v ")).join(QString());
    EXPECT_TRUE(calling.contains(QStringLiteral("-brightness 1"))) << calling.toStdString();
    EXPECT_FALSE(calling.contains(QStringLiteral("-hwstretch")));
    EXPECT_EQ(consoleLines().filter(QStringLiteral("left out: -noscanlines -hwstretch")).size(), 1);

    // Still running after a few seconds: MAME took every option it was given.
    for (int i = 0; i < 3; ++i) {
        QThread::msleep(1000);
        run([this] { form->proctimerTimer(); });
    }
    ASSERT_TRUE(form->emulator().active()) << consoleLines().join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(part<QAction>(form, "KillBtn")->isEnabled());

    run([this] { form->KillBtnClick(); });
    tickUntilIdle();
    EXPECT_FALSE(form->emulator().active());
    const QStringList lines = consoleLines();
    EXPECT_EQ(lines.last(), QStringLiteral("-----------------------"));
    EXPECT_TRUE(lines.filter(QStringLiteral("unknown option")).isEmpty());
    // MAME's own words reached the console.
    EXPECT_FALSE(lines.filter(QStringLiteral("Starting Pong")).isEmpty()) << lines.join(QStringLiteral("\n")).toStdString();
}

TEST_F(RealMameTest, CreateMameIniWritesItIntoTheFirstInipathFolder) {
    run([this] { form->Createmameini1Click(); });
    EXPECT_TRUE(std::filesystem::is_regular_file(home + "/.mame/mame.ini"));
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path("/usr/games"));
}
