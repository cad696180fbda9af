/*
 * Builds and drives the progress window of the game list refresh. The constructor lays out a bold
 * heading, two step labels, a smaller path label and a hidden progress bar in a fixed 360x150
 * dialog. showListing marks step 1 and shows the capture path. showParsing then marks step 2, sets
 * the bar's maximum and reveals it, and setGamesRead moves the bar. Each step change repaints at
 * once instead of waiting for the event loop.
 */
#include "mame/extract_window.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

TExtractForm::TExtractForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("ExtractForm"));
    setWindowTitle(QStringLiteral("ZARN - Refreshing Gamelist Info"));
    // Modeless, so show() returns at once and the refresh goes on.
    setModal(false);

    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Please wait..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    ExLbl = new QLabel(QStringLiteral("1. Extracting Game Info  (55 second timeout) in"), this);
    ExLbl->setObjectName(QStringLiteral("ExLbl"));
    tmpLbl = new QLabel(this);
    tmpLbl->setObjectName(QStringLiteral("tmpLbl"));
    QFont small = tmpLbl->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    tmpLbl->setFont(small);
    // Plain text, so a path containing '<' or '&' shows as typed.
    tmpLbl->setTextFormat(Qt::PlainText);
    ParLbl = new QLabel(QStringLiteral("2. Parsing Game Info"), this);
    ParLbl->setObjectName(QStringLiteral("ParLbl"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setVisible(false);

    layout->addWidget(Label1);
    layout->addWidget(ExLbl);
    layout->addWidget(tmpLbl);
    layout->addWidget(ParLbl);
    layout->addStretch(1);
    layout->addWidget(ProgressBar);
    setFixedSize(360, 150);
}

void TExtractForm::setStepBold(QLabel* running) {
    for (QLabel* label : {ExLbl, ParLbl}) {
        QFont font = label->font();
        font.setBold(label == running);
        label->setFont(font);
    }
}

void TExtractForm::showCentred() {
    // Without an owner the window stays where the window system puts it.
    if (QWidget* owner = parentWidget())
        move(owner->geometry().center() - rect().center());
    show();
}

void TExtractForm::showListing(const std::string& caption, const std::string& capturePath) {
    ExLbl->setText(QString::fromStdString(caption));
    setStepBold(ExLbl);
    tmpLbl->setText(QString::fromStdString(capturePath));
    repaint();
}

void TExtractForm::showParsing(int maximum) {
    setStepBold(ParLbl);
    ProgressBar->setMaximum(maximum);
    ProgressBar->show();
    repaint();
}

// Clamped: with a maximum of 100, a count of 130 sets 100.
void TExtractForm::setGamesRead(int games) { ProgressBar->setValue(std::min(games, ProgressBar->maximum())); }
