/*
 * Builds the modal MAME options dialog: five tabbed pages of check boxes, edits, radio groups and
 * bars, plus a master switch and an OK button. Each control carries the object name listed in the
 * option field table, so options() and setOptions() move a whole MameOptions set in and out of the
 * controls through that table. setOptions clamps first and then refreshes every value label and
 * the frame-skip enabling, because unchanged values send no signals. SaveOptions writes the
 * controls to the settings file, and BuildOptionArgs turns them into the command-line text and
 * argument list that a launch uses. The dialog closes through OK, which accepts and then saves.
 */
#include "emulator/options_dialog.h"

#include "core/context.h"
#include "emulator/option_args.h"
#include "settings/setting_controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Conversions between std::string and QString; QString::fromStdString and toStdString treat the
// bytes as UTF-8.
QString qs(const std::string& s) { return QString::fromStdString(s); }
std::string ss(const QString& s) { return s.toStdString(); }

// Page step 1 makes a click on the groove move the bar by a single position. The scanline bar
// raises this to 10 after creation.
QSlider* makeBar(int low, int high, QWidget* parent) {
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setRange(low, high);
    bar->setPageStep(1);
    bar->setTickPosition(QSlider::TicksBelow);
    return bar;
}

// The user's decimal separator, for the value labels only.
std::string decimalSeparator() { return ss(QLocale().decimalPoint()); }

} // namespace

// ---- RadioGroup

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)) {
    // The layout is owned by the group box. The button group is parented to it as well, so both go
    // away with the box.
    auto* grid = new QGridLayout(this);
    // Rows needed to fit the items into the given number of columns, rounded up: 8 effects in 2
    // columns give 4 rows, and 20 d3d effects in 2 columns give 10.
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        // The button's id is its item index, which is what lets itemIndex and setItemIndex work
        // directly in item indices.
        buttons_->addButton(button, i);
        // Items run down the first column, then down the next.
        grid->addWidget(button, i % rows, i / rows);
    }
}

// QButtonGroup answers -1 when no button is checked, which matches the -1 lower limit of the radio
// ranges.
int RadioGroup::itemIndex() const { return buttons_->checkedId(); }

// Counts the buttons actually added, one per item given to the constructor.
int RadioGroup::itemCount() const { return static_cast<int>(buttons_->buttons().size()); }

void RadioGroup::setItemIndex(int index) {
    // button() finds nothing for -1 or any index past the last item; those cases fall through to
    // clearing every button.
    if (QAbstractButton* button = buttons_->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group cannot uncheck its last button.
    buttons_->setExclusive(false);
    for (QAbstractButton* b : buttons_->buttons())
        b->setChecked(false);
    // Exclusivity comes back on so that the user's clicks again keep one item at most.
    buttons_->setExclusive(true);
}

// ---- TMAMEOpts

TMAMEOpts::TMAMEOpts(QWidget* owner, const zarn::AppContext& ctx)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ctx_(ctx) {
    // The object name, like every control's below, is how generic setting code finds widgets by
    // name.
    setObjectName(QStringLiteral("MAMEOpts"));
    setWindowTitle(QStringLiteral("MAME Options"));
    // Modal, so the main window cannot be used while options are being changed.
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    // Pages are added in this order: Path and Directories, Video, D3D, Audio / Input, Other. The
    // index 4 used below relies on this order.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1);

    // Path and Directories
    {
        // Created without a parent; addTab makes the tab widget its parent.
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        auto* roms = new QGroupBox(QStringLiteral("ROMS"), page);
        auto* rg = new QGridLayout(roms);
        rg->addWidget(new QLabel(QStringLiteral("ROMs Directory"), roms), 0, 0);
        rompath = new QLineEdit(roms);
        // Matches the second column of the field table for romPath. A control renamed here would
        // no longer be read or filled.
        rompath->setObjectName(QStringLiteral("rompath"));
        rg->addWidget(rompath, 0, 1);
        romuse = new QCheckBox(QStringLiteral("Use this instead of default \"roms\""), roms);
        romuse->setObjectName(QStringLiteral("romuse"));
        rg->addWidget(romuse, 1, 1);
        v->addWidget(roms);
        auto* snaps = new QGroupBox(QStringLiteral("Snapshots"), page);
        auto* sg = new QGridLayout(snaps);
        sg->addWidget(new QLabel(QStringLiteral("Snapshot Directory"), snaps), 0, 0);
        snapshot = new QLineEdit(snaps);
        snapshot->setObjectName(QStringLiteral("snapshot"));
        sg->addWidget(snapshot, 0, 1);
        snapuse = new QCheckBox(QStringLiteral("Use this instead of default \"snap\""), snaps);
        snapuse->setObjectName(QStringLiteral("snapuse"));
        sg->addWidget(snapuse, 1, 1);
        v->addWidget(snaps);
        v->addStretch(1);
        PageControl1->addTab(page, QStringLiteral("Path and Directories"));
    }

    // Video Options
    {
        auto* page = new QWidget;
        auto* grid = new QGridLayout(page);

        auto* speed = new QGroupBox(QStringLiteral("Speed specific"), page);
        auto* sp = new QGridLayout(speed);
        sp->addWidget(new QLabel(QStringLiteral("Frame Skip: "), speed), 0, 0);
        // Enabled only while auto frameskip is off; see frameskipautoClick.
        frameskip = new QLineEdit(speed);
        frameskip->setObjectName(QStringLiteral("frameskip"));
        frameskip->setFixedWidth(40);
        sp->addWidget(frameskip, 0, 1);
        sp->addWidget(new QLabel(QStringLiteral("out of 12"), speed), 0, 2);
        frameskipauto = new QCheckBox(QStringLiteral("Auto frameskip"), speed);
        frameskipauto->setObjectName(QStringLiteral("frameskipauto"));
        sp->addWidget(frameskipauto, 1, 0, 1, 3);
        grid->addWidget(speed, 0, 0);

        auto* visual = new QGroupBox(QStringLiteral("Visual"), page);
        auto* vl = new QVBoxLayout(visual);
        scanlines = new QCheckBox(QStringLiteral("scanlines - emulate old scanlines"), visual);
        scanlines->setObjectName(QStringLiteral("scanlines"));
        hwstretch = new QCheckBox(QStringLiteral("hwstretch - hardware vid. stretch"), visual);
        hwstretch->setObjectName(QStringLiteral("hwstretch"));
        switchres = new QCheckBox(QStringLiteral("Switch Resolution (to best fit)"), visual);
        switchres->setObjectName(QStringLiteral("switchres"));
        switchbpp = new QCheckBox(QStringLiteral("Switch BPP (switch color depths)"), visual);
        switchbpp->setObjectName(QStringLiteral("switchbpp"));
        window = new QCheckBox(QStringLiteral("Run in a Window"), visual);
        window->setObjectName(QStringLiteral("window"));
        for (QWidget* w : {static_cast<QWidget*>(scanlines), static_cast<QWidget*>(hwstretch),
                           static_cast<QWidget*>(switchres), static_cast<QWidget*>(switchbpp),
                           static_cast<QWidget*>(window)})
            vl->addWidget(w);
        grid->addWidget(visual, 1, 0);

        // Item order must follow the effect argument table, since the stored index selects the
        // argument. Index 0 ("none") passes no effect at all.
        Effects = new RadioGroup(QStringLiteral("Effects"),
                                 {QStringLiteral("none  "), QStringLiteral("scan25"), QStringLiteral("scan50"),
                                  QStringLiteral("scan75"), QStringLiteral("rgb3  "), QStringLiteral("rgb4  "),
                                  QStringLiteral("rgb6  "), QStringLiteral("rgb16 ")},
                                 2, page);
        Effects->setObjectName(QStringLiteral("Effects"));
        grid->addWidget(Effects, 2, 0);

        auto* art = new QGroupBox(QStringLiteral("ArtWork Options"), page);
        auto* al = new QVBoxLayout(art);
        artwork = new QCheckBox(QStringLiteral("artwork - enable/disable artwork"), art);
        artwork->setObjectName(QStringLiteral("artwork"));
        bezels = new QCheckBox(QStringLiteral("bezels - display bezels"), art);
        bezels->setObjectName(QStringLiteral("bezels"));
        overlays = new QCheckBox(QStringLiteral("overlays - display overlays"), art);
        overlays->setObjectName(QStringLiteral("overlays"));
        backdrops = new QCheckBox(QStringLiteral("backdrops - display backdrops "), art);
        backdrops->setObjectName(QStringLiteral("backdrops"));
        for (QWidget* w : {static_cast<QWidget*>(artwork), static_cast<QWidget*>(bezels),
                           static_cast<QWidget*>(overlays), static_cast<QWidget*>(backdrops)})
            al->addWidget(w);
        grid->addWidget(art, 0, 1);

        auto* rotation = new QGroupBox(QStringLiteral("Rotation"), page);
        auto* rl = new QVBoxLayout(rotation);
        norotate = new QCheckBox(QStringLiteral("norotate"), rotation);
        norotate->setObjectName(QStringLiteral("norotate"));
        autoror = new QCheckBox(QStringLiteral("auto rotate screen clockwise"), rotation);
        autoror->setObjectName(QStringLiteral("autoror"));
        autoror->setToolTip(QStringLiteral("automatically rotate screen clockwise for  vertical games"));
        autorol = new QCheckBox(QStringLiteral("auto rot. screen anti-clockwise"), rotation);
        autorol->setObjectName(QStringLiteral("autorol"));
        autorol->setToolTip(QStringLiteral("automatically rotate screen anti-clockwise for  vertical games"));
        ror = new QCheckBox(QStringLiteral("rotate screen clockwise"), rotation);
        ror->setObjectName(QStringLiteral("ror"));
        rol = new QCheckBox(QStringLiteral("rotate screen anti-clockwise"), rotation);
        rol->setObjectName(QStringLiteral("rol"));
        flipy = new QCheckBox(QStringLiteral("flip screen upside-down"), rotation);
        flipy->setObjectName(QStringLiteral("flipy"));
        flipx = new QCheckBox(QStringLiteral("flip screen left-right"), rotation);
        flipx->setObjectName(QStringLiteral("flipx"));
        for (QWidget* w : {static_cast<QWidget*>(norotate), static_cast<QWidget*>(autoror),
                           static_cast<QWidget*>(autorol), static_cast<QWidget*>(ror),
                           static_cast<QWidget*>(rol), static_cast<QWidget*>(flipy),
                           static_cast<QWidget*>(flipx)})
            rl->addWidget(w);
        grid->addWidget(rotation, 1, 1);

        // Makes a captioned group holding a bar and its value label, and hands both widgets back
        // through the pointer arguments so they land in the dialog's members. The names are set
        // after the calls, because the lambda does not set them.
        auto barGroup = [&](const QString& caption, int low, int high, QSlider** bar, QLabel** label) {
            auto* group = new QGroupBox(caption, page);
            auto* h = new QHBoxLayout(group);
            *bar = makeBar(low, high, group);
            *label = new QLabel(group);
            (*label)->setMinimumWidth(48);
            h->addWidget(*bar, 1);
            h->addWidget(*label);
            return group;
        };
        auto* bars = new QVBoxLayout;
        // The bar limits are the same constants ClampOptions uses, so a clamped set always fits
        // the bars.
        bars->addWidget(barGroup(QStringLiteral("Brightness"), zarn::kBrightnessRange.low,
                                 zarn::kBrightnessRange.high, &brbar, &brightness));
        bars->addWidget(barGroup(QStringLiteral("Gamma"), zarn::kGammaRange.low, zarn::kGammaRange.high,
                                 &gbar, &gamma));
        brbar->setObjectName(QStringLiteral("brbar"));
        gbar->setObjectName(QStringLiteral("gbar"));
        brightness->setObjectName(QStringLiteral("brightness"));
        gamma->setObjectName(QStringLiteral("gamma"));
        grid->addLayout(bars, 2, 1);
        PageControl1->addTab(page, QStringLiteral("Video Options"));
    }

    // D3D Video Options
    {
        auto* page = new QWidget;
        auto* pv = new QVBoxLayout(page);
        auto* d3d = new QGroupBox(QStringLiteral("Direct 3D"), page);
        auto* grid = new QGridLayout(d3d);
        direct3d = new QCheckBox(
            QStringLiteral("direct3d - Use Direct3D to display the image, implies hwstretch"), d3d);
        direct3d->setObjectName(QStringLiteral("direct3d"));
        // Bold, like the master switch, because the other D3D settings take effect only when this
        // one is on.
        QFont bold = direct3d->font();
        bold.setBold(true);
        direct3d->setFont(bold);
        grid->addWidget(direct3d, 0, 0, 1, 2);
        d3dtexmanage = new QCheckBox(QStringLiteral("d3dtexmanage - more compatible, slower in some hardware"), d3d);
        d3dtexmanage->setObjectName(QStringLiteral("d3dtexmanage"));
        grid->addWidget(d3dtexmanage, 1, 0, 1, 2);
        // One column of five items. The checked index is passed to MAME as the -d3dfilter number,
        // and when none is checked no filter argument is given.
        d3dfilter = new RadioGroup(QStringLiteral("d3dfilter"),
                                   {QStringLiteral("none"), QStringLiteral("bi-linear (default)"),
                                    QStringLiteral("flat bi-cubic"), QStringLiteral("gaussian bicubic"),
                                    QStringLiteral("anisotropic (if supported)")},
                                   1, d3d);
        d3dfilter->setObjectName(QStringLiteral("d3dfilter"));
        grid->addWidget(d3dfilter, 2, 0);
        auto* filterNote = new QLabel(QStringLiteral("Type of filtering to apply to the image when stretching"), d3d);
        filterNote->setWordWrap(true);
        grid->addWidget(filterNote, 2, 1);

        const QString scanHint = QStringLiteral(
            "scanline effect intensity in percentages. 0 is black lines  between scanlines, 100 is disable effect.");
        auto* scan = new QGroupBox(QStringLiteral("Scanline Intensity"), d3d);
        scan->setToolTip(scanHint);
        auto* sh = new QHBoxLayout(scan);
        // Range 0 to 100, where 100 is shown as "Disabled". Page step and ticks of 10 override
        // makeBar's single steps.
        d3dscanbar = makeBar(zarn::kD3DScanRange.low, zarn::kD3DScanRange.high, scan);
        d3dscanbar->setObjectName(QStringLiteral("d3dscanbar"));
        d3dscanbar->setPageStep(10);
        d3dscanbar->setTickInterval(10);
        scanlbl = new QLabel(scan);
        scanlbl->setObjectName(QStringLiteral("scanlbl"));
        scanlbl->setToolTip(scanHint);
        scanlbl->setMinimumWidth(56);
        sh->addWidget(d3dscanbar, 1);
        sh->addWidget(scanlbl);
        grid->addWidget(scan, 3, 0, 1, 2);

        // Twenty items whose order must match the d3d effect argument table, index 0 again meaning
        // no argument.
        d3deffect = new RadioGroup(
            QStringLiteral("d3deffect"),
            {QStringLiteral("none - no effect (default)"), QStringLiteral("sharp - no effect, sharper image"),
             QStringLiteral("scan25 - 25% scanlines"), QStringLiteral("scan50 - 50% scanlines"),
             QStringLiteral("scan75 - 75% scanlines"), QStringLiteral("scan75v - 75% scanlines (vert.)"),
             QStringLiteral("rgbmicro - a \"monitor mask\""), QStringLiteral("rgbtiny - another one"),
             QStringLiteral("rgb3 - another one"), QStringLiteral("rgb4 - another one"),
             QStringLiteral("rgb4v - another one (vertical)"), QStringLiteral("rgb6 - another one"),
             QStringLiteral("rgb16 - another one"), QStringLiteral("rgbminmask - another one"),
             QStringLiteral("dotmedmask - another one"), QStringLiteral("rgbmedmask - another one"),
             QStringLiteral("dotmedbright - another extra bright"),
             QStringLiteral("rgbmaxbright - another extra bright"), QStringLiteral("aperturegrille - another one"),
             QStringLiteral("auto - select based on zoom level ")},
            2, d3d);
        d3deffect->setObjectName(QStringLiteral("d3deffect"));
        grid->addWidget(d3deffect, 4, 0, 1, 2);
        pv->addWidget(d3d);
        PageControl1->addTab(page, QStringLiteral("D3D Video Options"));
    }

    // Audio / Input
    {
        auto* page = new QWidget;
        auto* grid = new QGridLayout(page);
        auto* input = new QGroupBox(QStringLiteral("Input Device Options"), page);
        auto* il = new QVBoxLayout(input);
        mouse = new QCheckBox(QStringLiteral("Use Mouse"), input);
        mouse->setObjectName(QStringLiteral("mouse"));
        joystick = new QCheckBox(QStringLiteral("Use Joystick"), input);
        joystick->setObjectName(QStringLiteral("joystick"));
        lightgun = new QCheckBox(QStringLiteral("Use Lightgun"), input);
        lightgun->setObjectName(QStringLiteral("lightgun"));
        steadykey = new QCheckBox(QStringLiteral("Use Steadykey"), input);
        steadykey->setObjectName(QStringLiteral("steadykey"));
        ledemul = new QCheckBox(QStringLiteral("keyb. LED emul."), input);
        ledemul->setObjectName(QStringLiteral("ledemul"));
        wantctrlr = new QCheckBox(QStringLiteral("Preconfigure For:"), input);
        wantctrlr->setObjectName(QStringLiteral("wantctrlr"));
        ctrlredt = new QLineEdit(input);
        ctrlredt->setObjectName(QStringLiteral("ctrlredt"));
        ctrlredt->setToolTip(QStringLiteral("Controller Name (e.g. hotrod)"));
        for (QWidget* w : {static_cast<QWidget*>(mouse), static_cast<QWidget*>(joystick),
                           static_cast<QWidget*>(lightgun), static_cast<QWidget*>(steadykey),
                           static_cast<QWidget*>(ledemul), static_cast<QWidget*>(wantctrlr),
                           static_cast<QWidget*>(ctrlredt)})
            il->addWidget(w);
        grid->addWidget(input, 0, 0, 2, 1);

        auto* vol = new QGroupBox(QStringLiteral("Volume"), page);
        auto* vh = new QHBoxLayout(vol);
        // Positions 0 to 32 are shown as -32 dB to 0 dB.
        volbar = makeBar(zarn::kVolumeRange.low, zarn::kVolumeRange.high, vol);
        volbar->setObjectName(QStringLiteral("volbar"));
        Volume = new QLabel(vol);
        Volume->setObjectName(QStringLiteral("Volume"));
        Volume->setMinimumWidth(48);
        vh->addWidget(volbar, 1);
        vh->addWidget(Volume);
        grid->addWidget(vol, 0, 1);

        auto* rate = new QGroupBox(QStringLiteral("Sample Rate"), page);
        auto* rh = new QHBoxLayout(rate);
        SRate = new QComboBox(rate);
        SRate->setObjectName(QStringLiteral("SRate"));
        // Editable so that a stored rate outside the list shows as it is.
        SRate->setEditable(true);
        // NoInsert keeps Enter from adding typed text to the list of rates.
        SRate->setInsertPolicy(QComboBox::NoInsert);
        SRate->addItems({QStringLiteral("8000"), QStringLiteral("11000"), QStringLiteral("22000"),
                         QStringLiteral("32000"), QStringLiteral("44100")});
        // The filter sits on the combo's own line edit, because that widget, not the combo,
        // receives the typing.
        SRate->lineEdit()->installEventFilter(this);
        rh->addWidget(SRate);
        grid->addWidget(rate, 1, 1);
        // The empty third row takes the spare height, keeping the volume and rate groups at the
        // top.
        grid->setRowStretch(2, 1);
        PageControl1->addTab(page, QStringLiteral("Audio / Input"));
    }

    // Other
    {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        cheats = new QCheckBox(QStringLiteral("Enable Cheats"), page);
        cheats->setObjectName(QStringLiteral("cheats"));
        skipgameinfo = new QCheckBox(QStringLiteral("skipgameinfo"), page);
        skipgameinfo->setObjectName(QStringLiteral("skipgameinfo"));
        skipdisclaimer = new QCheckBox(QStringLiteral("skipdisclaimer"), page);
        skipdisclaimer->setObjectName(QStringLiteral("skipdisclaimer"));
        v->addWidget(cheats);
        v->addWidget(skipgameinfo);
        v->addWidget(skipdisclaimer);
        v->addStretch(1);
        PageControl1->addTab(page, QStringLiteral("Other"));
    }
    // The first opening shows "Other"; later ones the page last shown.
    PageControl1->setCurrentIndex(4);

    auto* bottom = new QHBoxLayout;
    // The master switch: when it is off, the option text and list built from this dialog are
    // empty.
    usethem = new QCheckBox(QStringLiteral("Use these settings"), this);
    usethem->setObjectName(QStringLiteral("usethem"));
    QFont bold = usethem->font();
    bold.setBold(true);
    usethem->setFont(bold);
    MOKBtn = new QPushButton(QStringLiteral("OK"), this);
    MOKBtn->setObjectName(QStringLiteral("MOKBtn"));
    // Default button, so Enter anywhere in the dialog presses OK.
    MOKBtn->setDefault(true);
    bottom->addWidget(usethem);
    bottom->addStretch(1);
    bottom->addWidget(MOKBtn);
    layout->addLayout(bottom);

    connect(MOKBtn, &QPushButton::clicked, this, &TMAMEOpts::MOKBtnClick);
    // Each bar keeps its label current as it moves; setOptions calls the same slots directly.
    connect(brbar, &QSlider::valueChanged, this, &TMAMEOpts::brbarChange);
    connect(gbar, &QSlider::valueChanged, this, &TMAMEOpts::gbarChange);
    connect(volbar, &QSlider::valueChanged, this, &TMAMEOpts::volbarChange);
    connect(d3dscanbar, &QSlider::valueChanged, this, &TMAMEOpts::d3dscanbarChange);
    // toggled also fires when setChecked changes the box from code, so filled values enable the
    // edit correctly.
    connect(frameskipauto, &QCheckBox::toggled, this, &TMAMEOpts::frameskipautoClick);

    // Built-in state: the values of an empty section, labels and enabling in step.
    setOptions(zarn::MameOptions());
}

zarn::MameOptions TMAMEOpts::options() const {
    // Reads every control named in the field table back into a fresh set. Members with no row keep
    // their defaults.
    return zarn::ReadControls<zarn::MameOptions>(*this, zarn::MameOptionFields());
}

void TMAMEOpts::setOptions(const zarn::MameOptions& given) {
    // Clamping before filling puts an out-of-range value from elsewhere at the nearest bar
    // position or radio index that exists.
    zarn::FillControls<zarn::MameOptions>(*this, zarn::ClampOptions(given), zarn::MameOptionFields());
    // A value equal to the old one sends no change signal; the labels follow either way.
    brbarChange();
    gbarChange();
    volbarChange();
    d3dscanbarChange();
    frameskipautoClick();
}

// Missing keys give the defaults, so a first run shows the same state as the constructor.
void TMAMEOpts::LoadOptions() { setOptions(zarn::LoadMameOptions(ctx_)); }

void TMAMEOpts::SaveOptions() {
    // A copy of the controls, because SaveMameOptions may change the sample rate it was given.
    zarn::MameOptions o = options();
    // Saving fills an empty sample rate; the control shows what was written.
    zarn::SaveMameOptions(o, ctx_);
    // Only an empty rate is replaced; a rate the user left in place already shows what was
    // written.
    if (SRate->currentText().isEmpty())
        SRate->setEditText(qs(o.sampleRate));
}

void TMAMEOpts::BuildOptionArgs() {
    // Both forms are built from one snapshot, so the text and the list always describe the same
    // settings.
    const zarn::MameOptions o = options();
    OptionArgs = zarn::BuildOptionArgs(o);
    OptionArgList = zarn::OptionArgumentList(o);
}

void TMAMEOpts::MOKBtnClick() {
    // The dialog closes even when the settings file refuses the write; the error is shown after.
    accept();
    SaveOptions();
}

// Left empty so that Escape, which QDialog routes to reject(), leaves the dialog open; OK is the
// way out.
void TMAMEOpts::reject() {}

// The label follows the user's locale (bar 15 shows "1,5" where the separator is a comma), while
// the command-line arguments keep the full stop.
void TMAMEOpts::brbarChange() { brightness->setText(qs(zarn::TenthsText(brbar->value(), decimalSeparator()))); }

void TMAMEOpts::gbarChange() { gamma->setText(qs(zarn::TenthsText(gbar->value(), decimalSeparator()))); }

// Bar 20 shows "-12dB".
void TMAMEOpts::volbarChange() { Volume->setText(qs(zarn::VolumeText(volbar->value()))); }

void TMAMEOpts::d3dscanbarChange() { scanlbl->setText(qs(zarn::ScanlineText(d3dscanbar->value()))); }

// A checked auto frameskip greys out the fixed frame-skip edit; unchecking it makes the edit
// usable again.
void TMAMEOpts::frameskipautoClick() { frameskip->setEnabled(!frameskipauto->isChecked()); }

void TMAMEOpts::SRateKeyPress(QChar) {}

bool TMAMEOpts::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the rate's line edit are examined; every other object and event goes to
    // the base filter.
    if (watched == SRate->lineEdit() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Characters (Backspace and pasting included) go nowhere; Delete and the arrows still work.
        if (!key->text().isEmpty() && key->key() != Qt::Key_Delete) {
            SRateKeyPress(key->text().front());
            // Returning true consumes the key, so the line edit never sees it and the shown rate
            // stays as it was.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TMAMEOpts::showEvent(QShowEvent* event) {
    // Centres the dialog on the owner's frame each time it is shown: an owner centred at (600,
    // 400) and a dialog whose own centre is (200, 150) give a top-left of (400, 250). Without an
    // owner, Qt places it.
    if (parentWidget())
        move(parentWidget()->frameGeometry().center() - rect().center());
    QDialog::showEvent(event);
}
