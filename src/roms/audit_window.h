#pragma once

#include "roms/audit_run.h"

class QProgressDialog;
class QWidget;

namespace zarn {

// The audit's progress in a window of its own: a bar counting sets and a Cancel button. The main
// window stays live behind it.
class AuditWindow : public AuditView {
public:
    explicit AuditWindow(QWidget* owner);
    ~AuditWindow() override;

    void begin(int sets) override;
    void setProgress(int done) override;
    bool cancelled() override;
    void end() override;

private:
    QProgressDialog* dialog_;
};

} // namespace zarn
