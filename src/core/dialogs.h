#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The one seam for modal boxes. In normal use each call shows a real box. Tests switch to
// automatic mode: questions take the queued answers (Yes when none is queued) and messages are
// recorded instead of shown, so no test ever waits for a modal box.
namespace Dialogs {

// The window the user is working in, for a box shown on its behalf when the caller has none at
// hand: the modal dialog on top, else the active window, else fallback.
QWidget* windowInUse(QWidget* fallback = nullptr);

// Each box sits on parent, the window it is about (a dialog's box on the dialog, not under it).
// A Yes/No question; only No returns false (Esc answers No).
bool askYesNo(QWidget* parent, const QString& text);
void showMessage(QWidget* parent, const QString& text);
// A save-file dialog opening in startFolder; returns the chosen path and filter, or an empty
// path when cancelled.
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& filters,
                        QString* selectedFilter, const QString& startFolder = {});
// Dialogs choosing an existing file or folder, opening at start (a file is preselected); an
// empty text when cancelled.
QString getOpenFileName(QWidget* parent, const QString& caption, const QString& start);
QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& start);

// Test support.
void setAutomatic(bool automatic);
bool isAutomatic();
void queueAnswer(bool yes);
// The next answer of any file dialog: a path (empty = cancelled) and, for a save, its type.
void queueSaveFileName(const QString& path, const QString& filter);
void queueFileName(const QString& path);
// Where each file dialog seen in automatic mode would have opened, oldest first.
QStringList& fileDialogStarts();
// Every question and message seen in automatic mode, oldest first.
QStringList& shownTexts();
// The parent the box of shownTexts()[index] was given; null when it had none or is gone.
QWidget* shownParent(qsizetype index);
void reset();

} // namespace Dialogs
