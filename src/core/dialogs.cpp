/*
 * Routes every modal box and file dialog through one process-wide State. In normal use each call
 * opens the real Qt box. In automatic mode the calls record their text, parent and start folder,
 * and take their answers from queues filled beforehand. Yes/No answers have one queue, and all
 * three file dialogs share a second, each used oldest first.
 */
#include "core/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

#include <deque>
#include <utility>

namespace Dialogs {

namespace {
struct State {
    bool automatic = false;
    std::deque<bool> answers;
    std::deque<std::pair<QString, QString>> fileNames;
    QStringList texts;
    QList<QPointer<QWidget>> parents; // the last texts.size() belong to texts, in order
    QStringList starts;
};
// A function-local static, built on first use, so every call in the process shares this one State.
State& state() {
    static State s;
    return s;
}
const QString kTitle = QStringLiteral("Z.A.R.N.");

void record(QWidget* parent, const QString& text) {
    // Tests may clear the texts; the parents of the texts gone go with them.
    auto& parents = state().parents;
    // Drops parents from the front until the two lists are the same length, so each parent again
    // lines up with its text; e.g. 3 parents against 1 remaining text keep only the newest parent.
    while (parents.size() > state().texts.size())
        parents.removeFirst();
    state().texts << text;
    parents << QPointer<QWidget>(parent);
}
} // namespace

// Prefers the modal widget over the active window, so a box shown while a dialog is up sits on
// that dialog.
QWidget* windowInUse(QWidget* fallback) {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return fallback;
}

bool askYesNo(QWidget* parent, const QString& text) {
    // The question is recorded before it is answered, so shownTexts() holds it even when no answer
    // is queued.
    if (state().automatic) {
        record(parent, text);
        if (state().answers.empty())
            return true;
        const bool yes = state().answers.front();
        state().answers.pop_front();
        return yes;
    }
    QMessageBox box(QMessageBox::Question, kTitle, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() != QMessageBox::No;
}

void showMessage(QWidget* parent, const QString& text) {
    if (state().automatic) {
        record(parent, text);
        return;
    }
    QMessageBox::information(parent, kTitle, text);
}

namespace {
// Automatic mode: records the dialog and takes its queued answer.
QString automaticAnswer(QWidget* parent, const QString& caption, const QString& start, QString* selectedFilter) {
    record(parent, caption);
    state().starts << start;
    // An empty queue answers like a cancelled dialog: an empty path, with *selectedFilter left
    // untouched.
    if (state().fileNames.empty())
        return {};
    auto [path, filter] = state().fileNames.front();
    state().fileNames.pop_front();
    // An empty queued filter, which queueFileName always leaves, keeps whatever filter the caller
    // passed in.
    if (selectedFilter && !filter.isEmpty())
        *selectedFilter = filter;
    return path;
}
} // namespace

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& filters,
                        QString* selectedFilter, const QString& startFolder) {
    if (state().automatic)
        return automaticAnswer(parent, caption, startFolder, selectedFilter);
    return QFileDialog::getSaveFileName(parent, caption, startFolder, filters, selectedFilter);
}

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& start) {
    if (state().automatic)
        return automaticAnswer(parent, caption, start, nullptr);
    return QFileDialog::getOpenFileName(parent, caption, start);
}

QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& start) {
    if (state().automatic)
        return automaticAnswer(parent, caption, start, nullptr);
    return QFileDialog::getExistingDirectory(parent, caption, start);
}

void setAutomatic(bool automatic) { state().automatic = automatic; }
bool isAutomatic() { return state().automatic; }
void queueAnswer(bool yes) { state().answers.push_back(yes); }
void queueSaveFileName(const QString& path, const QString& filter) {
    state().fileNames.emplace_back(path, filter);
}
void queueFileName(const QString& path) { state().fileNames.emplace_back(path, QString()); }
QStringList& shownTexts() { return state().texts; }
QWidget* shownParent(qsizetype index) {
    const auto& parents = state().parents;
    // Parents may still hold entries for texts cleared since the last record, so the index is
    // counted from the tail; e.g. 5 parents and 2 texts map index 1 to parents[4]. data() is null
    // once the widget is destroyed.
    const qsizetype at = index + parents.size() - state().texts.size();
    return index >= 0 && index < state().texts.size() && at >= 0 ? parents[at].data() : nullptr;
}
QStringList& fileDialogStarts() { return state().starts; }
void reset() {
    const bool automatic = state().automatic;
    // Replacing the whole State empties every queue and record at once; only the mode flag is
    // carried over.
    state() = State();
    state().automatic = automatic;
}

} // namespace Dialogs
