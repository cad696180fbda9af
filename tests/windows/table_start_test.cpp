// What start-up does with the table file: the saved table comes first, nothing in the file stops
// start-up, and a table of no games never quietly replaces a file of games.
#include "windows/window_fixture.h"

#include "app/application.h"

#include "console/console_window.h"
#include "table/game_table_model.h"
#include "table/table_file.h"

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace zarn;

namespace {

class TableStartTest : public WindowTest {
protected:
    void useFakeMame(bool refreshAtStart) {
        dir.write("program/zarn.ini", "[ZARN]\nEXECUTABLE=" + test::fakeMamePath() + "\n" +
                                          (refreshAtStart ? "AUTOEXTRACT=1\n" : ""));
    }
    static int gamesIn(const GameTable& table) {
        int games = 0;
        for (int r = 1; r < table.rowCount(); ++r)
            games += table.cell(ColumnIndex("ROM"), r).empty() ? 0 : 1;
        return games;
    }
    bool consoleSays(const std::string& part) const {
        for (const QString& line : w.ConsoleFrm->lines())
            if (line.contains(QString::fromStdString(part)))
                return true;
        return false;
    }
};

} // namespace

// A refresh leaves an empty row last; a ROM check once gave it a status. Such a file must load
// without a warning, and the backup must follow the saves again.
TEST_F(TableStartTest, TheEmptyLastRowWithAStatusLoadsQuietlyAndTheBackupFollows) {
    useFakeMame(false);
    startUp();
    run([this] { form->Readgames1Click(); });
    ASSERT_TRUE(form->TableReady);
    run([this] { form->Checkexistance1Click(); });
    GameTable& table = form->table();
    const int last = table.rowCount() - 1;
    ASSERT_TRUE(table.cell(ColumnIndex("ROM"), last).empty());
    form->model().bulkChange([&] { table.setCell(ColumnIndex("Status"), last, "4"); });
    run([this] { form->SaveTableDataNow1Click(); });
    ASSERT_TRUE(form->close());
    const std::string saved = dir.read("program/zarn_data.dat");
    ASSERT_NE(saved.find("0," + std::to_string(last) + ",4\r\n"), std::string::npos);
    const qsizetype boxesBefore = shownTexts().size();

    AppWindows next = createAppWindows(ctx);
    runHandler([&] { next.Form1->FormShow(); });
    EXPECT_EQ(shownTexts().size(), boxesBefore);
    EXPECT_FALSE(consoleSays("looks damaged"));
    EXPECT_EQ(next.Form1->statusText(0), QStringLiteral("Gamelist loaded"));
    EXPECT_FALSE(next.Form1->table().keepsBackup());

    next.Form1->model().bulkChange([&] { next.Form1->table().setCell(ColumnIndex("Played"), 1, "3"); });
    runHandler([&] { next.Form1->SaveTableDataNow1Click(); });
    EXPECT_EQ(dir.read("program/zarn_data.dat.bak"), saved);
    EXPECT_FALSE(std::filesystem::exists(ctx.tableDataPath() + ".damaged"));
    delete next.Form1;
}

// A start-up refresh that fails leaves the saved games on screen, and saving them writes them back.
TEST_F(TableStartTest, AFailedRefreshAtStartUpShowsTheSavedGames) {
    WriteTableDataFile(test::tableWithRoms({"pacman", "galaga", "dkong"}), ctx.tableDataPath());
    const std::string before = dir.read("program/zarn_data.dat");
    useFakeMame(true);
    test::ScopedEnv nothing("FAKE_MAME_LISTXML_MODE", "nothing");
    startUp();
    ASSERT_EQ(shownTexts().size(), 2); // the refresh's question, then why it failed
    EXPECT_TRUE(shownTexts()[1].contains(QStringLiteral("operation failed"))) << shownTexts()[1].toStdString();
    EXPECT_EQ(gamesIn(form->table()), 3);
    EXPECT_EQ(form->model().rowCount(), 3);
    EXPECT_TRUE(form->TableReady);
    EXPECT_EQ(dir.read("program/zarn_data.dat"), before);

    run([this] { form->SaveTableDataNow1Click(); });
    GameTable reloaded;
    LoadTableData(ctx.tableDataPath(), reloaded);
    EXPECT_EQ(gamesIn(reloaded), 3);
}

// A table of no games over a file of games is written only when the user says so.
TEST_F(TableStartTest, SavingAnEmptyTableOverAFileOfGamesAsksFirst) {
    WriteTableDataFile(test::tableWithRoms({"pacman", "galaga", "dkong"}), ctx.tableDataPath());
    WriteTableDataFile(test::tableWithRoms({"pacman", "galaga", "dkong"}), ctx.tableDataPath());
    const std::string before = dir.read("program/zarn_data.dat");
    startUp();
    form->model().bulkChange([&] { form->table().clearGameRows(); });

    Dialogs::queueAnswer(false);
    run([this] { form->SaveTableDataNow1Click(); });
    ASSERT_EQ(shownTexts().size(), 1);
    EXPECT_TRUE(shownTexts()[0].contains(QString::fromStdString(ctx.tableDataPath() + " holds 3 games")))
        << shownTexts()[0].toStdString();
    EXPECT_EQ(dir.read("program/zarn_data.dat"), before);
    EXPECT_EQ(dir.read("program/zarn_data.dat.bak"), before);
    EXPECT_TRUE(form->table().modified());
    EXPECT_EQ(form->statusText(0).toStdString(), ctx.tableDataPath() + " not saved: it keeps its 3 games");
    // Closing asks again; No there too closes without writing, as nothing of the user's is lost.
    Dialogs::queueAnswer(false);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(dir.read("program/zarn_data.dat"), before);

    Dialogs::queueAnswer(true);
    run([this] { form->SaveTableDataNow1Click(); });
    GameTable reloaded;
    LoadTableData(ctx.tableDataPath(), reloaded);
    EXPECT_EQ(gamesIn(reloaded), 0);
    EXPECT_EQ(dir.read("program/zarn_data.dat.bak"), before);
}

// One changed byte in the first line loses none of the rows below it.
TEST_F(TableStartTest, ADamagedFirstLineKeepsTheRowsBelowIt) {
    dir.write("program/zarn_data.dat", "16,1x\r\n1,1,pacman\r\n1,2,galaga\r\n");
    startUp();
    EXPECT_EQ(gamesIn(form->table()), 2);
    EXPECT_TRUE(form->TableReady);
    ASSERT_EQ(shownTexts().size(), 1);
    EXPECT_TRUE(shownTexts()[0].contains(QStringLiteral("its first line (columns and rows) is damaged")))
        << shownTexts()[0].toStdString();
}

// A file that is no table at all never stops start-up half-way, and is kept aside at the first save.
TEST_F(TableStartTest, StartUpGoesOnWhenTheTableFileIsRefused) {
    const std::string path = ctx.tableDataPath();
    dir.write("program/zarn_data.dat", "not a table at all");
    bool started = false;
    QObject::connect(form, &TForm1::startedUp, [&] { started = true; });
    startUp();
    EXPECT_TRUE(started);
    ASSERT_EQ(shownTexts().size(), 1);
    EXPECT_TRUE(shownTexts()[0].contains(QString::fromStdString("corrupt file " + path))) << shownTexts()[0].toStdString();
    EXPECT_EQ(form->statusText(0), QStringLiteral("Please refresh the gamelist (Game Data menu)"));
    run([this] { form->SaveTableDataNow1Click(); });
    EXPECT_EQ(dir.read("program/zarn_data.dat.damaged"), "not a table at all");
    EXPECT_TRUE(form->statusText(0).contains(QString::fromStdString("kept as " + path + ".damaged")))
        << form->statusText(0).toStdString();
}

// A FIFO of the table's name is never opened to read: start-up would wait on it for ever.
TEST_F(TableStartTest, AFifoAsTheTableFileDoesNotHangStartUp) {
    const std::string path = ctx.tableDataPath();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // A writer opened without blocking succeeds only while someone has the FIFO open to read; it
    // also frees a reader that would hang, so the test itself never does.
    std::atomic<bool> done{false};
    std::atomic<bool> readerSeen{false};
    std::thread watcher([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done && std::chrono::steady_clock::now() < deadline) {
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                readerSeen = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    bool started = false;
    QObject::connect(form, &TForm1::startedUp, [&] { started = true; });
    const auto from = std::chrono::steady_clock::now();
    startUp();
    const auto took = std::chrono::steady_clock::now() - from;
    done = true;
    watcher.join();
    EXPECT_FALSE(readerSeen);
    EXPECT_LT(took, std::chrono::seconds(10));
    EXPECT_TRUE(started);
    ASSERT_EQ(shownTexts().size(), 1);
    EXPECT_EQ(shownTexts()[0].toStdString().rfind("Cannot open file " + path + ": it is not a regular file", 0), 0u)
        << shownTexts()[0].toStdString();
    EXPECT_FALSE(form->TableReady);
}
