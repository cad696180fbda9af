#pragma once

#include "core/work_scope.h"

#include <QDialog>

#include <string>

class QLabel;
class QProgressBar;

// The progress window of the game list refresh: two step labels, the running one bold, and the
// progress bar of the parsing step. It stays on top and has no title-bar buttons.
class TExtractForm : public QDialog, public zarn::ProgressScreen {
    Q_OBJECT
public:
    explicit TExtractForm(QWidget* owner);

    // Makes the label of the running step bold and the other plain.
    void setStepBold(QLabel* running);
    // Shows the window centred over its owner.
    void showCentred();
    // Step 1 in bold with its caption, and the file MAME's list goes to.
    void showListing(const std::string& caption, const std::string& capturePath);
    // Step 2 in bold with the bar, which counts games up to the maximum.
    void showParsing(int maximum);
    // The bar stays full once the count passes its maximum.
    void setGamesRead(int games);

    // The refresh shows it centred for its time.
    void begin() override { showCentred(); }
    void end() override { hide(); }

protected:
    // Esc must not close it while the import runs.
    void reject() override {}
private:
    QLabel* Label1;   // "Please wait..."
    QLabel* ExLbl;    // step 1
    QLabel* tmpLbl;   // the capture file's path
    QLabel* ParLbl;   // step 2
    QProgressBar* ProgressBar;
};
