/*
 * Wraps the program's message boxes and save-file dialog so that in automatic mode nothing is
 * shown. Each call records its text and parent, and answers come from queues filled beforehand
 * with queueAnswer and queueSaveFileName. All of it lives in one function-local static State.
 * reset empties the queues and the records but keeps the mode.
 */
#include "app/dialogs.h"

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
};
State& state() {
    static State s;
    return s;
}
const QString kTitle = QStringLiteral("Z.A.R.N.");

void record(QWidget* parent, const QString& text) {
    // Tests may clear the texts; the parents of the texts gone go with them.
    auto& parents = state().parents;
    // Trims from the front until parents is no longer than texts, so after texts is cleared the
    // next text pairs with its own parent; for example, 3 parents and 0 texts leave none.
    while (parents.size() > state().texts.size())
        parents.removeFirst();
    state().texts << text;
    parents << QPointer<QWidget>(parent);
}
} // namespace

QWidget* windowInUse(QWidget* fallback) {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return fallback;
}

bool askYesNo(QWidget* parent, const QString& text) {
    if (state().automatic) {
        record(parent, text);
        // An empty answer queue counts as Yes.
        if (state().answers.empty())
            return true;
        const bool yes = state().answers.front();
        state().answers.pop_front();
        return yes;
    }
    QMessageBox box(QMessageBox::Question, kTitle, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setEscapeButton(QMessageBox::No);
    // Escape gives No; any other result counts as Yes.
    return box.exec() != QMessageBox::No;
}

void showMessage(QWidget* parent, const QString& text) {
    if (state().automatic) {
        record(parent, text);
        return;
    }
    QMessageBox::information(parent, kTitle, text);
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& filters,
                        QString* selectedFilter) {
    if (state().automatic) {
        record(parent, caption);
        // An empty queue gives an empty path, as a cancelled dialog does.
        if (state().fileNames.empty())
            return {};
        auto [path, filter] = state().fileNames.front();
        state().fileNames.pop_front();
        if (selectedFilter)
            *selectedFilter = filter;
        return path;
    }
    return QFileDialog::getSaveFileName(parent, caption, QString(), filters, selectedFilter);
}

void setAutomatic(bool automatic) { state().automatic = automatic; }
bool isAutomatic() { return state().automatic; }
void queueAnswer(bool yes) { state().answers.push_back(yes); }
void queueSaveFileName(const QString& path, const QString& filter) {
    state().fileNames.emplace_back(path, filter);
}
QStringList& shownTexts() { return state().texts; }
QWidget* shownParent(qsizetype index) {
    const auto& parents = state().parents;
    // Parents may outnumber texts after the texts are cleared, so the index is shifted by the
    // difference; for example, 5 parents and 3 texts put text 0 at parent 2. A QPointer to a
    // deleted widget gives nullptr.
    const qsizetype at = index + parents.size() - state().texts.size();
    return index >= 0 && index < state().texts.size() && at >= 0 ? parents[at].data() : nullptr;
}
void reset() {
    const bool automatic = state().automatic;
    state() = State();
    state().automatic = automatic;
}

} // namespace Dialogs
