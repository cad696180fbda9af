/*
 * Builds the fixed-size icon legend window, five rows of a 25-pixel icon beside a word-wrapped
 * text, and refills the icons from the grid's status icons each time the program shows it. Show,
 * hide and close events become openChanged, which the tool-bar button follows. Spontaneous events,
 * which come from the window system, are ignored, so they neither recentre the window nor change
 * the reported state.
 */
#include "media/legend_window.h"

#include "core/icons.h"

#include <QCloseEvent>
#include <QLabel>
#include <QShowEvent>

TLegendFrm::TLegendFrm(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      owner_(owner) {
    setObjectName(QStringLiteral("LegendFrm"));
    setWindowTitle(QStringLiteral("Icon Legend"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    setFont(font);
    setFixedSize(167, 184);

    const char* texts[5] = {
        "ROM found on system and is good",
        "ROM not found",
        "ROM found but it is not working",
        "ROM found and is the best available",
        "ROM exists but is of unknown condition",
    };
    QLabel** imageSlots[5] = {&Image0, &Image1, &Image2, &Image3, &Image4};
    QLabel** labelSlots[5] = {&Label1, &Label2, &Label3, &Label4, &Label5};
    // Integer division: 184 / 5 gives 36, so the five rows cover 180 of the 184 pixels.
    const int rowHeight = 184 / 5;
    for (int row = 0; row < 5; ++row) {
        // Centres the 25-pixel icon in its row: (36 - 25) / 2 = 5, so row 2's icon starts at 77.
        const int top = row * rowHeight + (rowHeight - 25) / 2;
        auto* image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image%1").arg(row));
        image->setGeometry(6, top, 25, 25);
        image->setAlignment(Qt::AlignCenter);
        image->setAttribute(Qt::WA_TranslucentBackground);
        *imageSlots[row] = image;

        auto* label = new QLabel(QString::fromLatin1(texts[row]), this);
        label->setObjectName(QStringLiteral("Label%1").arg(row + 1));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The text spans x 38 to 163, leaving 4 pixels on the right, and takes the full row
        // height, so AlignVCenter centres one or two wrapped lines.
        label->setGeometry(38, row * rowHeight, 167 - 38 - 4, rowHeight);
        *labelSlots[row] = label;
    }
}

void TLegendFrm::FormShow() {
    emit openChanged(true);
    // Taken afresh on every show, so the legend shows whatever icons the grid has now.
    const std::vector<QIcon> icons = statusIcons();
    const std::array<QLabel*, 5> boxes = images();
    for (size_t row = 0; row < boxes.size(); ++row) {
        const size_t code = static_cast<size_t>(kRowCodes[row]);
        // A code with no icon gives an empty pixmap instead of indexing past the end: row 4 shows
        // code 6, which needs at least seven icons.
        boxes[row]->setPixmap(code < icons.size() ? icons[code].pixmap(16, 16) : QPixmap());
    }
}

void TLegendFrm::FormClose() { emit openChanged(false); }

void TLegendFrm::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        if (owner_) {
            const QRect area = owner_->frameGeometry();
            // Only a show the program asked for recentres the window on the owner's frame.
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
        FormShow();
    }
    QWidget::showEvent(event);
}

void TLegendFrm::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

void TLegendFrm::hideEvent(QHideEvent* event) {
    // Hidden by the button or by anything else: not open any more. A minimised owner hides it
    // only for the while, so that does not count.
    if (!event->spontaneous())
        emit openChanged(false);
    QWidget::hideEvent(event);
}
