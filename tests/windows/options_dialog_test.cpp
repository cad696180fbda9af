/*
 * Tests the MAME options dialog owned by the window: its pages, group sizes and bold check boxes,
 * how it loads missing or out-of-range values from the settings file's MAMEOPTS section, and how
 * its labels and frame-skip box follow the controls. It also covers the option argument string
 * built from the dialog's options, the sample-rate box, and OK, which saves and closes even when
 * the settings file cannot be written.
 */
#include "windows/window_fixture.h"

#include "emulator/option_args.h"
#include "emulator/options_dialog.h"
#include "settings/ini_file.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>

using namespace zarn;

// The dialog opens on its fifth page, Other, and has no title-bar close button.
TEST_F(WindowTest, OptionsDialogOpensOnOtherAndHasNoWayOutButOk) {
    startUp();
    TMAMEOpts* d = w.MAMEOpts;
    EXPECT_EQ(d->windowTitle(), QStringLiteral("MAME Options"));
    QStringList pages;
    for (int i = 0; i < part<QTabWidget>(d, "PageControl1")->count(); ++i)
        pages << part<QTabWidget>(d, "PageControl1")->tabText(i);
    EXPECT_EQ(pages, (QStringList{QStringLiteral("Path and Directories"), QStringLiteral("Video Options"),
                                  QStringLiteral("D3D Video Options"), QStringLiteral("Audio / Input"),
                                  QStringLiteral("Other")}));
    EXPECT_EQ(part<QTabWidget>(d, "PageControl1")->currentIndex(), 4);
    EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(part<RadioGroup>(d, "d3deffect")->itemCount(), 20);
    EXPECT_EQ(part<RadioGroup>(d, "Effects")->itemCount(), 8);
    EXPECT_EQ(part<RadioGroup>(d, "d3dfilter")->itemCount(), 5);
    EXPECT_TRUE(part<QCheckBox>(d, "usethem")->font().bold());
    EXPECT_TRUE(part<QCheckBox>(d, "direct3d")->font().bold());

    // The menu command is built; the dialog comes back on the page last shown, and Esc (reject)
    // does not close it: only OK does, and OK saves.
    ASSERT_TRUE(part<QAction>(form, "EditOptions1")->isEnabled());
    int rejectsSurvived = 0;
    // Queued before run() opens the dialog, so it runs inside the dialog's modal loop: it switches
    // to page 1, calls reject, notes whether the dialog is still showing, then clicks OK.
    QTimer::singleShot(0, d, [&] {
        part<QTabWidget>(d, "PageControl1")->setCurrentIndex(1);
        d->reject();
        rejectsSurvived += d->isVisible() ? 1 : 0;
        part<QPushButton>(d, "MOKBtn")->click();
    });
    run([&] { form->EditOptions1Click(); });
    EXPECT_EQ(rejectsSurvived, 1);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // The page chosen before OK is the one shown next time.
    EXPECT_EQ(part<QTabWidget>(d, "PageControl1")->currentIndex(), 1);
    // OK writes the options; Cheats is saved as "1" from the dialog's loaded state.
    EXPECT_EQ(IniFile(ctx.settingsPath()).readString(kMameOptsSection, "Cheats"), "1");
}

TEST_F(WindowTest, OptionsLoadWithMissingKeyValuesAndLabelsFollow) {
    startUp();
    TMAMEOpts* d = w.MAMEOpts;
    // With no settings file, the options equal a default-built MameOptions and the controls show
    // those defaults.
    EXPECT_EQ(d->options(), MameOptions());
    EXPECT_EQ(part<QLineEdit>(d, "snapshot")->text(), QStringLiteral("c:\\"));
    EXPECT_EQ(part<QComboBox>(d, "SRate")->currentText(), QStringLiteral("44100"));
    EXPECT_EQ(part<RadioGroup>(d, "d3dfilter")->itemIndex(), 0);
    EXPECT_FALSE(part<QLineEdit>(d, "frameskip")->isEnabled());
    EXPECT_EQ(part<QLabel>(d, "scanlbl")->text(), QStringLiteral("Disabled"));
    EXPECT_EQ(part<QLabel>(d, "Volume")->text(), QStringLiteral("0dB"));
    EXPECT_EQ(part<QLabel>(d, "brightness")->text(), QStringLiteral("1"));
    EXPECT_EQ(part<QLabel>(d, "gamma")->text(), QStringLiteral("1"));
    EXPECT_TRUE(d->OptionArgs.empty());
}

TEST_F(WindowTest, OptionsLoadLimitsStoredValuesAndOkSavesThemLimited) {
    // Values outside what the controls allow: Brightness 25, Effects -5, and VolDB 0 at the bottom
    // of the volume range.
    dir.write("program/zarn.ini",
              "[MAMEOPTS]\nBrightness=25\nGamma=5\nVolDB=0\nD3Dscanlines=42\nFrameSkipAuto=0\nFrameSkip=3\n"
              "Effects=-5\nD3Deffect=18\nSampleRate=48000\nUseSettings=1\n");
    startUp();
    TMAMEOpts* d = w.MAMEOpts;
    // Brightness 25 is held at the bar's maximum of 20, and its label shows the bar value divided
    // by 10, "2"; Gamma 5 is shown the same way as 0.5.
    EXPECT_EQ(part<QSlider>(d, "brbar")->value(), 20);
    EXPECT_EQ(part<QLabel>(d, "brightness")->text(), QStringLiteral("2"));
    EXPECT_EQ(part<QLabel>(d, "gamma")->text(), QLocale().toString(0.5));
    // The volume label is the bar value minus 32: 0 gives -32dB, and 31 below gives -1dB.
    EXPECT_EQ(part<QLabel>(d, "Volume")->text(), QStringLiteral("-32dB"));
    EXPECT_EQ(part<QLabel>(d, "scanlbl")->text(), QStringLiteral("42%"));
    EXPECT_TRUE(part<QLineEdit>(d, "frameskip")->isEnabled());
    EXPECT_EQ(part<QLineEdit>(d, "frameskip")->text(), QStringLiteral("3"));
    // Effects -5 selects no item, index -1, and is saved back as -1.
    EXPECT_EQ(part<RadioGroup>(d, "Effects")->itemIndex(), -1);
    EXPECT_EQ(part<QComboBox>(d, "SRate")->currentText(), QStringLiteral("48000"));

    // Labels and the frame-skip box follow the user's changes too.
    part<QSlider>(d, "volbar")->setValue(31);
    EXPECT_EQ(part<QLabel>(d, "Volume")->text(), QStringLiteral("-1dB"));
    part<QSlider>(d, "d3dscanbar")->setValue(100);
    // A scanline value of 100 is labelled "Disabled", while 42 is shown as "42%".
    EXPECT_EQ(part<QLabel>(d, "scanlbl")->text(), QStringLiteral("Disabled"));
    part<QCheckBox>(d, "frameskipauto")->setChecked(true);
    EXPECT_FALSE(part<QLineEdit>(d, "frameskip")->isEnabled());

    // The dialog's argument string and list have to match the free functions applied to its
    // options; the string holds brightness 2 and gamma 0.5, and has no -effect because no effect
    // is selected.
    d->BuildOptionArgs();
    EXPECT_EQ(d->OptionArgs, BuildOptionArgs(d->options()));
    EXPECT_EQ(d->OptionArgList, OptionArgumentList(d->options()));
    EXPECT_NE(d->OptionArgs.find(" -full_screen_brightness 2  -gamma 0.5 "), std::string::npos);
    EXPECT_NE(d->OptionArgs.find(" -samplerate 48000 "), std::string::npos);
    EXPECT_EQ(d->OptionArgs.find("-effect "), std::string::npos);

    // OK saves the limited values, not the ones first read from the file.
    run([&] { d->MOKBtnClick(); });
    const IniFile ini(ctx.settingsPath());
    EXPECT_EQ(ini.readString(kMameOptsSection, "Brightness"), "20");
    EXPECT_EQ(ini.readString(kMameOptsSection, "Effects"), "-1");
    EXPECT_EQ(ini.readString(kMameOptsSection, "VolDB"), "31");
    EXPECT_EQ(ini.readString(kMameOptsSection, "FrameSkipAuto"), "1");
    EXPECT_EQ(ini.readString(kMameOptsSection, "D3Deffect"), "18");
    EXPECT_EQ(ini.readString(kMameOptsSection, "SampleRate"), "48000");
}

TEST_F(WindowTest, SampleRateIgnoresTypingAndAnEmptyRateIsSavedAs44100) {
    startUp();
    TMAMEOpts* d = w.MAMEOpts;
    QLineEdit* edit = part<QComboBox>(d, "SRate")->lineEdit();
    // Typing 9 and then Backspace into the combo's edit leaves the rate at 44100, so typed text is
    // ignored.
    for (const auto& [key, text] : {std::pair{Qt::Key_9, QStringLiteral("9")},
                                    std::pair{Qt::Key_Backspace, QStringLiteral("\b")}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(edit, &press);
    }
    EXPECT_EQ(part<QComboBox>(d, "SRate")->currentText(), QStringLiteral("44100"));
    part<QComboBox>(d, "SRate")->setCurrentIndex(1);
    EXPECT_EQ(part<QComboBox>(d, "SRate")->currentText(), QStringLiteral("11000"));

    // An emptied rate is saved as 44100, and the box is reset to 44100 as well.
    part<QComboBox>(d, "SRate")->setEditText(QString());
    run([&] { d->MOKBtnClick(); });
    EXPECT_EQ(IniFile(ctx.settingsPath()).readString(kMameOptsSection, "SampleRate"), "44100");
    EXPECT_EQ(part<QComboBox>(d, "SRate")->currentText(), QStringLiteral("44100"));
}

TEST_F(WindowTest, OkClosesEvenWhenTheSettingsFileCannotBeWritten) {
    startUp();
    TMAMEOpts* d = w.MAMEOpts;
    // A folder at the settings path plus ".tmp" makes the save fail.
    std::filesystem::create_directory(ctx.settingsPath() + ".tmp");
    d->open();
    run([&] { d->MOKBtnClick(); });
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Accepted);
    ASSERT_EQ(shownTexts().size(), 1);
    // The failure is reported in one box, while the dialog still closes as accepted.
    EXPECT_EQ(shownTexts()[0].toStdString(), "Unable to write to " + ctx.settingsPath());
}
