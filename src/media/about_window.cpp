/*
 * Builds the fixed-size About dialog: a bold title, a version block anchored to the bottom that
 * can name the MAME in use, a selectable label with the settings and data folders, and a Close
 * button. Callers fill it through setMameInUse and setFilesLocation, and the dialog centres itself
 * over its owner when the program shows it.
 */
#include "media/about_window.h"

#include "core/context.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#ifndef ZARN_VERSION
// Used when the build passes no ZARN_VERSION define, so the version line still has text.
#define ZARN_VERSION "unknown"
#endif

// The customised flags give a title bar without a close button, and reject below does nothing, so
// only Close (accept) ends the dialog and Escape is ignored.
TAboutFrm::TAboutFrm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowStaysOnTopHint),
      owner_(owner) {
    setObjectName(QStringLiteral("AboutFrm"));
    setWindowTitle(QStringLiteral("About Z.A.R.N."));
    setModal(true);
    setFixedSize(267, 142);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 220, 192));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    QFont small(QStringLiteral("MS Sans Serif"));
    small.setPointSize(8);
    setFont(small);

    Label1 = new QLabel(QStringLiteral("Z.A.R.N. - Quelt M.A.M.E. Frontend"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont title = small;
    title.setPointSize(10);
    title.setBold(true);
    Label1->setFont(title);
    Label1->move(8, 8);
    Label1->adjustSize();

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    // Must run before FilesLbl is placed, because that label's height is taken from Label2's top
    // edge.
    setMameInUse(QString());

    FilesLbl = new QLabel(this);
    FilesLbl->setObjectName(QStringLiteral("FilesLbl"));
    FilesLbl->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FilesLbl->setGeometry(8, 34, width() - 16, Label2->y() - 38);
    FilesLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    BitBtn1 = new QPushButton(QStringLiteral("Close"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn1->resize(75, 25);
    // Placed in the bottom-right corner with 8-pixel margins.
    BitBtn1->move(width() - 8 - BitBtn1->width(), height() - 8 - BitBtn1->height());
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutFrm::setMameInUse(const QString& name) {
    QString text = QStringLiteral("Version " ZARN_VERSION "\nReleased 11 December 2026\nMade for MAME 0.87");
    if (!name.isEmpty())
        text += QStringLiteral("\nIn use: ") + name;
    Label2->setText(text);
    Label2->adjustSize();
    // Anchored 8 pixels above the bottom, so a longer text with an "In use" line grows upward.
    Label2->move(8, height() - 8 - Label2->height());
}

void TAboutFrm::setFilesLocation(const zarn::AppContext& ctx) {
    const QString full = ctx.portable()
        ? QStringLiteral("Files beside the program:\n") + QString::fromStdString(ctx.programDir)
        : QStringLiteral("Settings: ") + QString::fromStdString(ctx.configFolder()) +
              QStringLiteral("\nData: ") + QString::fromStdString(ctx.dataFolder());
    // A long path is shortened in its middle; the tooltip keeps it whole.
    const QFontMetrics metrics(FilesLbl->font());
    QStringList lines = full.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = metrics.elidedText(line, Qt::ElideMiddle, FilesLbl->width());
    FilesLbl->setText(lines.join(QLatin1Char('\n')));
    FilesLbl->setToolTip(full);
}

void TAboutFrm::reject() {}

void TAboutFrm::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, such as un-minimising; only a show by
    // the program recentres the dialog over the owner's frame.
    if (!event->spontaneous() && owner_) {
        const QRect area = owner_->frameGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}
