/*
 * Builds the modal paths dialog in code and names each control as PathSettingFields does, so
 * ReadControls and FillControls can move values between the controls and a PathSettings. Close &
 * Save checks the executable, then saves while the dialog is still open. Auto Fill replaces the
 * controls' values with those AutoFillPaths finds. Focusing the History.dat box offers a proposed
 * path through the event filter.
 */
#include "settings/paths_dialog.h"

#include "core/dialogs.h"
#include "core/error.h"
#include "core/paths.h"
#include "settings/setting_controls.h"
#include "core/ui.h"
#include "settings/auto_fill.h"
#include "settings/browse_button.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Convert between std::string and QString as UTF-8.
QString qs(const std::string& s) { return QString::fromStdString(s); }
std::string ss(const QString& s) { return s.toStdString(); }

} // namespace

TSettingsFrm::TSettingsFrm(QWidget* owner, const zarn::AppContext& ctx, zarn::Ui& ui)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      ctx_(ctx), ui_(ui) {
    setObjectName(QStringLiteral("SettingsFrm"));
    setWindowTitle(QStringLiteral("Z.A.R.N. Settings"));
    // Modal, so the main window takes no input while the dialog is open.
    setModal(true);

    auto* layout = new QVBoxLayout(this);

    auto* exeGroup = new QGroupBox(QStringLiteral("Mame Executable  Location"), this);
    auto* exeLayout = new QVBoxLayout(exeGroup);
    MLocationEdit = new QLineEdit(exeGroup);
    // Object names match the control names in PathSettingFields, the table that settings() and
    // setSettings() hand to ReadControls and FillControls.
    MLocationEdit->setObjectName(QStringLiteral("MLocationEdit"));
    exeLayout->addLayout(
        withBrowseButton(MLocationEdit, BrowseFor::File, QStringLiteral("Mame Executable"),
                         "MLocationBrowse"));
    exeLayout->addWidget(new QLabel(
        QStringLiteral("example: c:\\mame\\mame.exe  \n"
                       "UNC paths are also allowed.E.g.\\\\hostname\\sharename\\mame.exe"),
        exeGroup));
    layout->addWidget(exeGroup);

    auto* imageGroup = new QGroupBox(QStringLiteral("Fullpath Image locations"), this);
    auto* imageLayout = new QGridLayout(imageGroup);
    // The label text serves both as the caption of the folder dialog and as the label beside the
    // row.
    auto addFolderRow = [&](int row, const QString& label, const char* name, const char* browseName) {
        auto* edit = new QLineEdit(imageGroup);
        edit->setObjectName(QString::fromLatin1(name));
        imageLayout->addLayout(withBrowseButton(edit, BrowseFor::Folder, label, browseName), row, 0);
        imageLayout->addWidget(new QLabel(label, imageGroup), row, 1);
        return edit;
    };
    ArtworkEdt = addFolderRow(0, QStringLiteral("Artwork Directory"), "ArtworkEdt", "ArtworkBrowse");
    CabinetEdt = addFolderRow(1, QStringLiteral("Cabinet Directory"), "CabinetEdt", "CabinetBrowse");
    FlyerEdt = addFolderRow(2, QStringLiteral("Flyer Directory"), "FlyerEdt", "FlyerBrowse");
    SnapshotEdt = addFolderRow(3, QStringLiteral("Snapshot Directory"), "SnapshotEdt", "SnapshotBrowse");
    layout->addWidget(imageGroup);

    auto* typeGroup = new QGroupBox(QStringLiteral("Search For:"), this);
    auto* typeLayout = new QHBoxLayout(typeGroup);
    auto addType = [&](const QString& caption, bool ticked) {
        auto* box = new QCheckBox(caption, typeGroup);
        // ".png" becomes "png", the control name that PathSettingFields gives the png setting.
        box->setObjectName(caption.mid(1));
        box->setChecked(ticked);
        typeLayout->addWidget(box);
        return box;
    };
    png = addType(QStringLiteral(".png"), true);
    jpg = addType(QStringLiteral(".jpg"), true);
    tif = addType(QStringLiteral(".tif"), false);
    // Kept in the settings for the files that carry it, but pictures are looked up without it.
    tif->setToolTip(QStringLiteral("Saved with the settings; the picture search does not look for .tif files"));
    gif = addType(QStringLiteral(".gif"), false);
    bmp = addType(QStringLiteral(".bmp"), false);
    ico = addType(QStringLiteral(".ico"), false);
    layout->addWidget(typeGroup);

    auto* histGroup = new QGroupBox(QStringLiteral("History.dat Location"), this);
    auto* histLayout = new QVBoxLayout(histGroup);
    HistEdt = new QLineEdit(histGroup);
    HistEdt->setObjectName(QStringLiteral("HistEdt"));
    // Focus-in on this box reaches eventFilter, which calls HistEdtEnter.
    HistEdt->installEventFilter(this);
    histLayout->addLayout(
        withBrowseButton(HistEdt, BrowseFor::File, QStringLiteral("History.dat"), "HistBrowse"));
    layout->addWidget(histGroup);

    auto* noteRow = new QHBoxLayout;
    auto* note = new QLabel(QStringLiteral("Note: only the \"Mame Executable Location\" is mandatory"), this);
    note->setWordWrap(true);
    noteRow->addWidget(note, 1);
    AutoExtract = new QCheckBox(QStringLiteral("Refresh gamelist at startup"), this);
    AutoExtract->setObjectName(QStringLiteral("AutoExtract"));
    noteRow->addWidget(AutoExtract);
    layout->addLayout(noteRow);

    auto* buttons = new QHBoxLayout;
    AutoFillBtn = new QPushButton(QStringLiteral("Auto Fill"), this);
    AutoFillBtn->setObjectName(QStringLiteral("AutoFillBtn"));
    QFont bold = AutoFillBtn->font();
    bold.setBold(true);
    AutoFillBtn->setFont(bold);
    AutoFillBtn->setStyleSheet(QStringLiteral("color: maroon;"));
    // Without auto-default, Enter never triggers Auto Fill or Close, even when one of them has
    // focus; it goes to the default Close & Save.
    AutoFillBtn->setAutoDefault(false);
    SCancelBtn = new QPushButton(QStringLiteral("Close"), this);
    SCancelBtn->setObjectName(QStringLiteral("SCancelBtn"));
    SCancelBtn->setAutoDefault(false);
    // "&&" shows one ampersand, and "&S" makes Alt+S the shortcut.
    SOkBtn = new QPushButton(QStringLiteral("Close && &Save"), this);
    SOkBtn->setObjectName(QStringLiteral("SOkBtn"));
    SOkBtn->setDefault(true);
    buttons->addWidget(AutoFillBtn);
    buttons->addStretch(1);
    buttons->addWidget(SCancelBtn);
    buttons->addWidget(SOkBtn);
    layout->addLayout(buttons);

    // Tab order: executable, image folders, types, history, refresh box, save, close, auto fill.
    QWidget::setTabOrder(MLocationEdit, ArtworkEdt);
    QWidget::setTabOrder(ArtworkEdt, CabinetEdt);
    QWidget::setTabOrder(CabinetEdt, FlyerEdt);
    QWidget::setTabOrder(FlyerEdt, SnapshotEdt);
    QWidget::setTabOrder(SnapshotEdt, png);
    QWidget::setTabOrder(png, jpg);
    QWidget::setTabOrder(jpg, tif);
    QWidget::setTabOrder(tif, gif);
    QWidget::setTabOrder(gif, bmp);
    QWidget::setTabOrder(bmp, ico);
    QWidget::setTabOrder(ico, HistEdt);
    QWidget::setTabOrder(HistEdt, AutoExtract);
    QWidget::setTabOrder(AutoExtract, SOkBtn);
    QWidget::setTabOrder(SOkBtn, SCancelBtn);
    QWidget::setTabOrder(SCancelBtn, AutoFillBtn);

    connect(SOkBtn, &QPushButton::clicked, this, &TSettingsFrm::SOkBtnClick);
    connect(SCancelBtn, &QPushButton::clicked, this, &TSettingsFrm::SCancelBtnClick);
    connect(AutoFillBtn, &QPushButton::clicked, this, &TSettingsFrm::AutoFillBtnClick);

    resize(374, 388);
}

zarn::PathSettings TSettingsFrm::settings() const {
    return zarn::ReadControls<zarn::PathSettings>(*this, zarn::PathSettingFields());
}

void TSettingsFrm::setSettings(const zarn::PathSettings& s) {
    zarn::FillControls<zarn::PathSettings>(*this, s, zarn::PathSettingFields());
}

void TSettingsFrm::SOkBtnClick() {
    const std::string executable = ss(MLocationEdit->text());
    if (executable.empty()) {
        // An empty executable closes the dialog as accepted without checking or writing anything.
        accept();
        return;
    }
    int error = 0;
    // Every case other than File keeps the dialog open with a message, so the path can be
    // corrected.
    switch (zarn::entryKind(executable, &error)) {
    case zarn::EntryKind::Missing:
        showMessage(zarn::systemErrorText(error) + ": " + executable);
        return;
    case zarn::EntryKind::Folder:
        showMessage(executable + " is a directory");
        return;
    case zarn::EntryKind::Special:
        showMessage(executable + " is not a regular file");
        return;
    case zarn::EntryKind::File:
        break;
    }
    // Saved while the dialog is still open, so a failure is shown on it and the user can try again
    // or leave with "Close" (the paths stay live either way).
    try {
        // settings() takes the values from the controls now, so what is saved is exactly what the
        // boxes show.
        zarn::SaveSettings(settings(), ctx_, ui_);
    } catch (const zarn::Error& e) {
        showMessage(e.what());
        return;
    }
    accept();
}

void TSettingsFrm::SCancelBtnClick() { reject(); }

void TSettingsFrm::HistEdtEnter() {
    // Runs on every focus-in: an empty proposal leaves the typed text alone, and any other
    // proposal replaces it.
    const std::string proposed = zarn::ProposedHistoryPath(settings());
    if (proposed.empty())
        return;
    HistEdt->setText(qs(proposed));
    // Selected, so that typing replaces the proposal; after the click that gave the focus has
    // placed the cursor.
    QTimer::singleShot(0, HistEdt, [this] { HistEdt->selectAll(); });
}

void TSettingsFrm::AutoFillBtnClick() {
    if (!Dialogs::askYesNo(this, qs("This will overwrite current paths. Continue ?")))
        return;
    // AutoFillPaths works on a copy of the controls' values, which are written back only when it
    // succeeds, so a failure leaves every box as it was.
    zarn::PathSettings s = settings();
    std::string error;
    // The three places go in as one list: the program folder, the system search path and
    // mameFolders_.
    if (!zarn::AutoFillPaths(s, {ctx_.programDir, zarn::systemSearchPath(), mameFolders_}, &error)) {
        showMessage(error);
        return;
    }
    // setSettings writes every setting back to its control, so all boxes and checkboxes show
    // AutoFillPaths' values.
    setSettings(s);
}

void TSettingsFrm::showMessage(const std::string& text) { Dialogs::showMessage(this, qs(text)); }

bool TSettingsFrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == HistEdt && event->type() == QEvent::FocusIn)
        HistEdtEnter();
    // The base class lets the focus event go on to the box.
    return QDialog::eventFilter(watched, event);
}

void TSettingsFrm::showEvent(QShowEvent* event) {
    if (parentWidget())
        move(parentWidget()->frameGeometry().center() - rect().center());
    QDialog::showEvent(event);
}
