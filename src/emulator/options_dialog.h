#pragma once

#include "emulator/mame_options.h"

#include <QDialog>
#include <QGroupBox>

#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabWidget;

namespace zarn {
struct AppContext;
}

// A titled group of radio buttons with one selected item index (-1 when none is selected).
class RadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex USER true)
public:
    RadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent);

    int itemIndex() const;
    // An index outside the items selects none.
    void setItemIndex(int index);
    int itemCount() const;

private:
    QButtonGroup* buttons_;
};

// The MAME options dialog. Its controls hold the live option set for the whole run; the only way
// out is OK, which saves them all to the MAMEOPTS section.
class TMAMEOpts : public QDialog {
    Q_OBJECT
public:
    TMAMEOpts(QWidget* owner, const zarn::AppContext& ctx);

    // Reads the MAMEOPTS section into the controls (start-up).
    void LoadOptions();
    // Writes the controls to the MAMEOPTS section; throws Error when the file cannot be written.
    void SaveOptions();
    // Fills OptionArgs and OptionArgList with the MAME arguments of the controls as they are now.
    void BuildOptionArgs();

    // The controls as an option set, and the other way round (bars and groups limit the values).
    zarn::MameOptions options() const;
    void setOptions(const zarn::MameOptions& options);

    void MOKBtnClick();
    void brbarChange();
    void gbarChange();
    void volbarChange();
    void d3dscanbarChange();
    void frameskipautoClick();
    // Typed characters are discarded: the sample rate is chosen from the list.
    void SRateKeyPress(QChar key);

    std::string OptionArgs;
    // The same arguments as handed to MAME, each one whole.
    std::vector<std::string> OptionArgList;

    // Path and Directories
    // Video Options
    // D3D Video Options
    // Audio / Input
    // Other
    // Below the pages

public slots:
    // No Cancel: Esc and the window manager's close do nothing, OK is the way out.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QTabWidget* PageControl1;
    QLineEdit* rompath;
    QCheckBox* romuse;
    QLineEdit* snapshot;
    QCheckBox* snapuse;
    QLineEdit* frameskip;
    QCheckBox* frameskipauto;
    QCheckBox* scanlines;
    QCheckBox* hwstretch;
    QCheckBox* switchres;
    QCheckBox* switchbpp;
    QCheckBox* window; // hides QWidget::window() in this class only
    RadioGroup* Effects;
    QCheckBox* artwork;
    QCheckBox* bezels;
    QCheckBox* overlays;
    QCheckBox* backdrops;
    QCheckBox* norotate;
    QCheckBox* autoror;
    QCheckBox* autorol;
    QCheckBox* ror;
    QCheckBox* rol;
    QCheckBox* flipy;
    QCheckBox* flipx;
    QSlider* brbar;
    QLabel* brightness;
    QSlider* gbar;
    QLabel* gamma;
    QCheckBox* direct3d;
    QCheckBox* d3dtexmanage;
    RadioGroup* d3dfilter;
    QSlider* d3dscanbar;
    QLabel* scanlbl;
    RadioGroup* d3deffect;
    QCheckBox* mouse;
    QCheckBox* joystick;
    QCheckBox* lightgun;
    QCheckBox* steadykey;
    QCheckBox* ledemul;
    QCheckBox* wantctrlr;
    QLineEdit* ctrlredt;
    QSlider* volbar;
    QLabel* Volume;
    QComboBox* SRate;
    QCheckBox* cheats;
    QCheckBox* skipgameinfo;
    QCheckBox* skipdisclaimer;
    QCheckBox* usethem;
    QPushButton* MOKBtn;

    const zarn::AppContext& ctx_;
};
