/*
 * Checks the help, about and legend windows opened from the main window's actions: the Getting
 * Started text and its toggling action, the About box that closes only through its button and
 * names the MAME in use, and the Legend window, whose action follows its visibility and whose
 * pictures follow the status icon list. Modal boxes are driven from QTimer::singleShot callbacks
 * queued before the action is triggered, because the trigger returns only once the box has closed.
 */
#include "windows/window_fixture.h"

#include "core/icons.h"
#include "media/about_window.h"
#include "media/help_window.h"
#include "media/legend_window.h"
#include "settings/paths_dialog.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Turns the label's pixmap into an image, so two pictures can be compared pixel by pixel.
QImage imageOf(const QLabel* box) { return box->pixmap().toImage(); }

} // namespace

TEST_F(WindowTest, GettingStartedHoldsItsSeventeenLinesAndToggles) {
    startUp();
    const std::vector<std::string> expected = {
        "Quick startup info for the impatient:",
        "------------------------------------",
        "1. Go to menu \"Settings->Edit ZARN Paths\" and fill in MAME's (executable) path",
        "2. Run \"Game Data->Read Gamelist from mame\" to read mame's supported",
        "   games.",
        "",
        "optionally:",
        "",
        "*  Select \"ROMs->ROM Availability\" (fast) or",
        "   \"ROMs->ROM Availability && Verification\" (accurate but slow) to see",
        "   which roms are available at your system",
        "",
        "*  If for example mame.exe is in the directory \"mamedir\" and roms are not",
        "   inside \"mamedir/roms\"",
        "   you must select the roms directory in menu \"Settings->Edit MAME Options\"",
        "",
        " ",
    };
    // The text is split on newlines, so the trailing " " line counts as the seventeenth.
    const QStringList lines = part<QPlainTextEdit>(w.HelpFrm, "HelpMemo")->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(static_cast<size_t>(lines.size()), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].toStdString(), expected[static_cast<size_t>(i)]) << "line " << i + 1;
    // The dashed line is exactly 36 characters long.
    EXPECT_EQ(lines[1], QString(36, QLatin1Char('-')));
    EXPECT_FALSE(part<QPlainTextEdit>(w.HelpFrm, "HelpMemo")->isReadOnly());

    ASSERT_TRUE(part<QAction>(form, "GettingStarted1")->isEnabled());
    EXPECT_FALSE(w.HelpFrm->isVisible());
    part<QAction>(form, "GettingStarted1")->trigger();
    EXPECT_TRUE(w.HelpFrm->isVisible());
    // The help opens as a window of its own, not inside the main form.
    EXPECT_TRUE(w.HelpFrm->isWindow());
    part<QAction>(form, "GettingStarted1")->trigger();
    EXPECT_FALSE(w.HelpFrm->isVisible());
    EXPECT_FALSE(part<QAction>(form, "GettingStarted1")->isChecked());
}

TEST_F(WindowTest, AboutBoxEndsOnlyByItsCloseButton) {
    startUp();
    EXPECT_FALSE(w.AboutFrm->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(w.AboutFrm->windowFlags() & Qt::WindowStaysOnTopHint);
    bool stayedOpen = false;
    // Runs once the About box's event loop is going; using w.AboutFrm as the context object drops
    // the call if the box is destroyed first.
    QTimer::singleShot(0, w.AboutFrm, [this, &stayedOpen] {
        // Esc and the window manager's close request leave it open.
        w.AboutFrm->reject();
        w.AboutFrm->close();
        stayedOpen = w.AboutFrm->isVisible();
        // The close button is the one way out, and it ends the box with Accepted.
        part<QPushButton>(w.AboutFrm, "BitBtn1")->click();
    });
    // Should the box not close, this ends the wait so the test fails instead of hanging.
    QTimer::singleShot(10000, w.AboutFrm, [this] { w.AboutFrm->done(-1); });
    part<QAction>(form, "About1")->trigger();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(w.AboutFrm->result(), QDialog::Accepted);
    EXPECT_FALSE(w.AboutFrm->isVisible());
    // With no MAME path set, the box names none.
    EXPECT_TRUE(part<QLabel>(w.AboutFrm, "Label2")->text().endsWith(QStringLiteral("Made for MAME 0.87\nIn use: none chosen")));
}

TEST_F(WindowTest, AboutBoxNamesTheMameInUse) {
    startUp();
    const struct {
        std::string mame;
        QString inUse;
    } cases[] = {
        {zarn::test::fakeMamePath(), QStringLiteral("\nIn use: MAME 0.87")},
        {zarn::test::writeModernMame(dir, "today/mame"), QStringLiteral("\nIn use: MAME v0.251")},
    };
    // Each case sets a MAME path before opening the box; the old fake reports 0.87 and the modern
    // one v0.251.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mame);
        part<QLineEdit>(w.SettingsFrm, "MLocationEdit")->setText(QString::fromStdString(c.mame));
        // Queued before each trigger, so every opening is closed by its button.
        QTimer::singleShot(0, w.AboutFrm, [this] { part<QPushButton>(w.AboutFrm, "BitBtn1")->click(); });
        part<QAction>(form, "About1")->trigger();
        const QString text = part<QLabel>(w.AboutFrm, "Label2")->text();
        EXPECT_TRUE(text.endsWith(c.inUse)) << text.toStdString();
    }
}

TEST_F(WindowTest, LegendButtonFollowsTheLegendHoweverItCloses) {
    startUp();
    ASSERT_TRUE(part<QAction>(form, "LegendBtn")->isEnabled());
    ASSERT_TRUE(part<QAction>(form, "LegendBtn")->isCheckable());

    // Opened and closed by the button.
    part<QAction>(form, "LegendBtn")->trigger();
    EXPECT_TRUE(w.LegendFrm->isVisible());
    EXPECT_TRUE(part<QAction>(form, "LegendBtn")->isChecked());
    part<QAction>(form, "LegendBtn")->trigger();
    EXPECT_FALSE(w.LegendFrm->isVisible());
    EXPECT_FALSE(part<QAction>(form, "LegendBtn")->isChecked());

    // Opened by the button, closed by its close box; the next click opens it again.
    part<QAction>(form, "LegendBtn")->trigger();
    ASSERT_TRUE(w.LegendFrm->isVisible());
    // close() acts as the close box here; the action must uncheck itself without being triggered.
    w.LegendFrm->close();
    EXPECT_FALSE(w.LegendFrm->isVisible());
    EXPECT_FALSE(part<QAction>(form, "LegendBtn")->isChecked());
    part<QAction>(form, "LegendBtn")->trigger();
    EXPECT_TRUE(w.LegendFrm->isVisible());
    EXPECT_TRUE(part<QAction>(form, "LegendBtn")->isChecked());
}

TEST_F(WindowTest, LegendShowsTheStatusIconsInItsRowOrderOnEveryShow) {
    startUp();
    // The icon list is indexed by status code.
    const std::vector<QIcon> icons = statusIcons();
    const QLabel* boxes[5] = {part<QLabel>(w.LegendFrm, "Image0"), part<QLabel>(w.LegendFrm, "Image1"), part<QLabel>(w.LegendFrm, "Image2"),
                              part<QLabel>(w.LegendFrm, "Image3"), part<QLabel>(w.LegendFrm, "Image4")};
    // The legend rows list the status codes 0, 4, 1, 3 and 6, in that order, each with its own
    // label.
    const struct {
        int code;
        const char* text;
        const QLabel* label;
    } rows[5] = {
        {0, "ROM found on system and is good", part<QLabel>(w.LegendFrm, "Label1")},
        {4, "ROM not found", part<QLabel>(w.LegendFrm, "Label2")},
        {1, "ROM found but it is not working", part<QLabel>(w.LegendFrm, "Label3")},
        {3, "ROM found and is the best available", part<QLabel>(w.LegendFrm, "Label4")},
        {6, "ROM exists but is of unknown condition", part<QLabel>(w.LegendFrm, "Label5")},
    };
    form->LegendBtnClick();
    for (int row = 0; row < 5; ++row) {
        // Each box shows the 16 by 16 pixmap of the icon for its row's code.
        EXPECT_EQ(imageOf(boxes[row]), icons[rows[row].code].pixmap(16, 16).toImage()) << "row " << row + 1;
        EXPECT_EQ(rows[row].label->text(), QString::fromLatin1(rows[row].text));
        // Each box sits to the left of its label, rows going down.
        EXPECT_LT(boxes[row]->geometry().right(), rows[row].label->geometry().left());
        if (row > 0) {
            EXPECT_GT(boxes[row]->y(), boxes[row - 1]->y());
        }
    }
    // The icons are fetched again on the next show.
    form->LegendBtnClick();
    // Image2 is cleared while the legend is hidden, and the next show fills it again with status
    // 1's icon.
    part<QLabel>(w.LegendFrm, "Image2")->clear();
    form->LegendBtnClick();
    EXPECT_EQ(imageOf(part<QLabel>(w.LegendFrm, "Image2")), icons[1].pixmap(16, 16).toImage());
}
