/*
 * Shows audit progress in a window-modal QProgressDialog that the window owns and deletes: begin
 * sizes and shows it, setProgress moves the bar, cancelled reads its Cancel button, and end hides
 * it.
 */
#include "roms/audit_window.h"

#include <QProgressDialog>

namespace zarn {

AuditWindow::AuditWindow(QWidget* owner)
    : dialog_(new QProgressDialog(QStringLiteral("Auditing the ROM sets..."), QStringLiteral("Cancel"), 0, 1, owner)) {
    dialog_->setWindowTitle(QStringLiteral("Audit ROM Sets"));
    dialog_->setObjectName(QStringLiteral("AuditWindow"));
    dialog_->setMinimumDuration(0);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setWindowModality(Qt::WindowModal);
}

AuditWindow::~AuditWindow() { delete dialog_; }

void AuditWindow::begin(int sets) {
    // With no sets the maximum is one rather than zero, since zero would make the bar busy instead
    // of counting.
    dialog_->setMaximum(sets > 0 ? sets : 1);
    dialog_->setValue(0);
    dialog_->show();
}

void AuditWindow::setProgress(int done) {
    if (done != dialog_->value())
        dialog_->setValue(done);
}

bool AuditWindow::cancelled() { return dialog_->wasCanceled(); }

void AuditWindow::end() { dialog_->hide(); }

} // namespace zarn
