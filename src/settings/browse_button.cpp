/*
 * Builds a row pairing a line edit with a Browse tool button, and stores the button on the edit as
 * a dynamic property so browseButtonOf can find it later. A click asks BrowseStartPath where to
 * open, shows a file or folder dialog there and copies any chosen path back into the edit.
 */
#include "settings/browse_button.h"

#include "core/dialogs.h"
#include "settings/path_settings.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

QHBoxLayout* withBrowseButton(QLineEdit* box, BrowseFor kind, const QString& caption,
                              const char* buttonName) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    auto* button = new QToolButton(box->parentWidget());
    button->setObjectName(QString::fromLatin1(buttonName));
    button->setText(QStringLiteral("..."));
    button->setToolTip(QStringLiteral("Browse"));
    button->setAccessibleName(QStringLiteral("Browse"));
    // browseButtonOf reads this property; for an edit never passed through here it finds no
    // property and returns a null button.
    box->setProperty("browseButton", QVariant::fromValue(static_cast<QObject*>(button)));
    row->addWidget(box, 1);
    row->addWidget(button);
    QObject::connect(button, &QToolButton::clicked, box, [box, kind, caption] {
        const bool folder = kind == BrowseFor::Folder;
        const QString start = QString::fromStdString(
            zarn::BrowseStartPath(box->text().toStdString(), folder, QDir::homePath().toStdString()));
        const QString chosen = folder ? Dialogs::getExistingDirectory(box->window(), caption, start)
                                      : Dialogs::getOpenFileName(box->window(), caption, start);
        // A cancelled dialog returns an empty string, which leaves the edit's text as it was.
        if (!chosen.isEmpty())
            box->setText(QDir::toNativeSeparators(chosen));
    });
    return row;
}

QToolButton* browseButtonOf(const QLineEdit* box) {
    return qobject_cast<QToolButton*>(box->property("browseButton").value<QObject*>());
}
