#pragma once

#include <QDialog>

namespace zarn {
struct AppContext;
}

class QLabel;
class QPushButton;

// The about box: modal, on top, and ended only by its "Close" button.
class TAboutFrm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutFrm(QWidget* owner);

    // Which folders hold the settings and the table: beside the program, or the user's own.

    void setFilesLocation(const zarn::AppContext& ctx);
    // Names the MAME in use under the one the program was made for, e.g. "MAME v0.251".
    void setMameInUse(const QString& name);

public slots:
    // Esc and the window manager's close request end a dialog through here; this one ignores them.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* BitBtn1;
    QLabel* FilesLbl;

    QWidget* owner_;
};
