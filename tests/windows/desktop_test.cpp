// The program on a Linux desktop: where its dialogs open, the About box's folders, the console
// following its output and docking below the grid.
#include "windows/window_fixture.h"

#include "console/console_window.h"
#include "media/about_window.h"
#include "settings/browse_button.h"
#include "settings/ini_file.h"
#include "settings/paths_dialog.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QDockWidget>
#include <QTableView>
#include <QToolButton>

#include <filesystem>

using namespace zarn;
using zarn::test::ScopedEnv;

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// A home folder of the test's own, with a documents folder.
class DesktopTest : public WindowTest {
protected:
    DesktopTest() { std::filesystem::create_directories(home + "Documents"); }

    std::string home = dir.folder() + "home/";
    ScopedEnv homeEnv{"HOME", home};
    ScopedEnv configEnv{"XDG_CONFIG_HOME", home + ".config"};

    // Exports through the dialog seam to path (empty: the dialog is cancelled) and returns where
    // the dialog opened.
    QString exportTo(TForm1* target, const std::string& path) {
        if (!path.empty())
            Dialogs::queueSaveFileName(qs(path), QStringLiteral("html (*.html)"));
        const int before = static_cast<int>(Dialogs::fileDialogStarts().size());
        run([&] { target->ExportGamelist1Click(); });
        const QStringList& starts = Dialogs::fileDialogStarts();
        return starts.size() > before ? starts.back() : QStringLiteral("(no dialog)");
    }

    std::vector<std::string> lines(int n, const std::string& prefix) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i)
            out.push_back(prefix + std::to_string(i));
        return out;
    }
};

} // namespace

TEST_F(DesktopTest, ExportOpensInDocumentsThenWhereTheLastExportWent) {
    startUp();
    std::filesystem::create_directories(dir.folder() + "out");
    const QString documents = qs(home + "Documents");
    EXPECT_EQ(exportTo(form, dir.folder() + "out/games"), documents);
    EXPECT_TRUE(std::filesystem::exists(dir.folder() + "out/games.html"));
    EXPECT_EQ(exportTo(form, ""), qs(dir.folder() + "out"));

    // A failed export does not move the start.
    exportTo(form, dir.folder() + "missing/games");
    EXPECT_TRUE(shownTexts().contains(qs("Cannot Create file " + dir.folder() + "missing/games.html")));
    EXPECT_EQ(exportTo(form, ""), qs(dir.folder() + "out"));

    // Remembered in the settings file for the next start.
    EXPECT_EQ(IniFile(ctx.settingsPath()).readString("EXPORT", "FOLDER"), dir.folder() + "out");
    delete w.Form1;
    w = createAppWindows(ctx);
    form = w.Form1;
    startUp();
    EXPECT_EQ(exportTo(form, ""), qs(dir.folder() + "out"));

    // A remembered folder removed since: documents again; none of those either: home.
    std::filesystem::remove_all(dir.folder() + "out");
    EXPECT_EQ(exportTo(form, ""), documents);
    std::filesystem::remove(home + "Documents");
    EXPECT_EQ(exportTo(form, ""), QDir::homePath());
    EXPECT_EQ(QDir::homePath(), qs(dir.folder() + "home"));
}

TEST_F(DesktopTest, BrowseButtonsOpenAtTheBoxAndFillIt) {
    startUp();
    TSettingsFrm* s = w.SettingsFrm;
    const std::string mame = dir.write("mame/mame", "");
    const std::string other = dir.write("mame/mame2", "");
    std::filesystem::create_directories(dir.folder() + "pics/snap");
    auto browse = [&](QLineEdit* box, const std::string& answer) {
        QToolButton* button = browseButtonOf(box);
        EXPECT_NE(button, nullptr);
        if (!button)
            return QString();
        if (!answer.empty())
            Dialogs::queueFileName(qs(answer));
        button->click();
        return Dialogs::fileDialogStarts().isEmpty() ? QString() : Dialogs::fileDialogStarts().back();
    };

    part<QLineEdit>(s, "MLocationEdit")->setText(qs(mame));
    EXPECT_EQ(browse(part<QLineEdit>(s, "MLocationEdit"), other), qs(mame));
    EXPECT_EQ(part<QLineEdit>(s, "MLocationEdit")->text(), qs(other));
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("Mame Executable")));

    // Cancelled: the box keeps its text.
    EXPECT_EQ(browse(part<QLineEdit>(s, "MLocationEdit"), ""), qs(other));
    EXPECT_EQ(part<QLineEdit>(s, "MLocationEdit")->text(), qs(other));

    // An empty folder box opens at home; the folder chosen goes into the box.
    EXPECT_EQ(browse(part<QLineEdit>(s, "SnapshotEdt"), dir.folder() + "pics/snap"), QDir::homePath());
    EXPECT_EQ(part<QLineEdit>(s, "SnapshotEdt")->text(), qs(dir.folder() + "pics/snap"));
    EXPECT_EQ(browse(part<QLineEdit>(s, "SnapshotEdt"), ""), qs(dir.folder() + "pics/snap"));
    for (QLineEdit* box : {part<QLineEdit>(s, "ArtworkEdt"), part<QLineEdit>(s, "CabinetEdt"), part<QLineEdit>(s, "FlyerEdt")}) {
        box->setText(qs(dir.folder() + "pics/snap/gone"));
        EXPECT_EQ(browse(box, ""), qs(dir.folder() + "pics/snap/"));
    }

    // history.dat not there yet: its folder.
    part<QLineEdit>(s, "HistEdt")->setText(qs(dir.folder() + "mame/history.dat"));
    EXPECT_EQ(browse(part<QLineEdit>(s, "HistEdt"), ""), qs(dir.folder() + "mame/"));
    // Browsing changes only the dialog's boxes, never the settings file.
    EXPECT_FALSE(std::filesystem::exists(ctx.settingsPath()));
}

TEST_F(DesktopTest, TheConsoleFollowsItsOutputUnlessScrolledUp) {
    TConsoleFrm* console = w.ConsoleFrm;
    QScrollBar* bar = part<QPlainTextEdit>(console, "Console")->verticalScrollBar();
    console->show();
    console->appendLines(lines(200, "a"));
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

    bar->setValue(10); // the user scrolls up to read
    const int before = bar->maximum();
    console->appendLine("one more");
    console->appendLines(lines(50, "b"));
    EXPECT_GT(bar->maximum(), before);
    EXPECT_EQ(bar->value(), 10);
    EXPECT_FALSE(console->isFollowing());

    bar->setValue(bar->maximum()); // and back down
    console->appendLines(lines(50, "c"));
    EXPECT_EQ(bar->value(), bar->maximum());

    // Lines that arrive while it is closed are in view when it opens.
    console->hide();
    console->appendLines(lines(300, "d"));
    console->show();
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(console->lines().back(), QStringLiteral("d299"));

    // "Clear" while scrolled up: the next lines follow again.
    bar->setValue(0);
    console->Clear1Click();
    console->appendLines(lines(200, "e"));
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(DesktopTest, TheConsoleDocksBelowTheGridAndComesBack) {
    startUp();
    form->show();
    TConsoleFrm* console = w.ConsoleFrm;
    console->appendLine("kept");
    part<QAction>(form, "ShowConsole")->trigger();
    ASSERT_TRUE(console->isVisible());
    ASSERT_TRUE(console->isWindow());

    part<QAction>(form, "DockConsole1")->trigger();
    EXPECT_TRUE(console->isDocked());
    EXPECT_EQ(part<QDockWidget>(form, "ConsoleDock")->widget(), console);
    EXPECT_EQ(form->dockWidgetArea(part<QDockWidget>(form, "ConsoleDock")), Qt::BottomDockWidgetArea); // below the grid
    EXPECT_EQ(console->window(), form);
    EXPECT_TRUE(console->isVisible());
    EXPECT_TRUE(part<QDockWidget>(form, "ConsoleDock")->isVisible());
    EXPECT_GT(part<QDockWidget>(form, "ConsoleDock")->geometry().top(), form->centralWidget()->geometry().bottom());
    // A refresh disables the table; the console stays usable, as it is undocked.
    form->centralWidget()->setEnabled(false);
    EXPECT_TRUE(console->isEnabled());
    form->centralWidget()->setEnabled(true);
    EXPECT_TRUE(part<QAction>(form, "ShowConsole")->isChecked());
    EXPECT_TRUE(part<QAction>(form, "DockConsole1")->isChecked());
    EXPECT_TRUE(part<QAction>(console, "Dock1")->isChecked());
    EXPECT_EQ(console->lines(), QStringList{QStringLiteral("kept")});
    EXPECT_TRUE(IniFile(ctx.settingsPath()).readBool("CONSOLE", "DOCKED", false));

    // Show MAME Output hides and shows the panel, its check mark following.
    part<QAction>(form, "ShowConsole")->trigger();
    EXPECT_FALSE(console->isOpen());
    EXPECT_FALSE(console->isVisible());
    EXPECT_FALSE(part<QDockWidget>(form, "ConsoleDock")->isVisible()); // no empty strip left behind
    EXPECT_FALSE(part<QAction>(form, "ShowConsole")->isChecked());
    part<QAction>(form, "ShowConsole")->trigger();
    EXPECT_TRUE(console->isVisible());
    EXPECT_TRUE(part<QAction>(form, "ShowConsole")->isChecked());

    // The console's own menu gives it back its window, on top as before.
    part<QAction>(console, "Dock1")->trigger();
    EXPECT_FALSE(console->isDocked());
    EXPECT_TRUE(console->isWindow());
    EXPECT_TRUE(console->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(console->isVisible());
    EXPECT_EQ(part<QDockWidget>(form, "ConsoleDock")->widget(), nullptr);
    EXPECT_FALSE(part<QDockWidget>(form, "ConsoleDock")->isVisible());
    EXPECT_FALSE(part<QAction>(form, "DockConsole1")->isChecked());
    EXPECT_FALSE(IniFile(ctx.settingsPath()).readBool("CONSOLE", "DOCKED", true));

    // Docked while closed, it stays closed; the next start puts it where it was left.
    console->hide();
    part<QAction>(form, "DockConsole1")->trigger();
    EXPECT_TRUE(console->isDocked());
    EXPECT_FALSE(console->isOpen());
    EXPECT_FALSE(part<QAction>(form, "ShowConsole")->isChecked());
    delete w.Form1;
    w = createAppWindows(ctx);
    form = w.Form1;
    startUp();
    EXPECT_TRUE(w.ConsoleFrm->isDocked());
    EXPECT_TRUE(part<QAction>(form, "DockConsole1")->isChecked());
    EXPECT_FALSE(w.ConsoleFrm->isOpen());
}

TEST_F(DesktopTest, TheAboutBoxTellsWhichFoldersHoldTheFiles) {
    QLabel* label = part<QLabel>(w.AboutFrm, "FilesLbl");
    EXPECT_EQ(label->toolTip(), qs("Files beside the program:\n" + ctx.programDir));

    AppContext installed = ctx;
    installed.configDir = "/home/someone/.config/zarn/";
    installed.dataDir = "/home/someone/.local/share/zarn/";
    w.AboutFrm->setFilesLocation(installed);
    EXPECT_EQ(label->toolTip(), QStringLiteral("Settings: /home/someone/.config/zarn/\n"
                                               "Data: /home/someone/.local/share/zarn/"));
    // Shown whole, or shortened to fit.
    for (const QString& line : label->text().split(QLatin1Char('\n')))
        EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->width());
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("Settings: ")));
}
