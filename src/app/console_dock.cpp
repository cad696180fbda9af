// Where the console lives: its own window on top, or a panel below the grid.
#include "app/main_window.h"
#include "console/console_window.h"
#include "settings/ini_file.h"

#include <QAction>

namespace {
constexpr const char* kConsoleSection = "CONSOLE";
constexpr const char* kDockedKey = "DOCKED";
} // namespace

void TForm1::DockConsole1Click(bool docked) {
    ConsoleFrm->setDocked(docked);
    DockConsole1->setChecked(ConsoleFrm->isDocked());
    zarn::IniFile ini(ctx_.settingsPath());
    ini.writeBool(kConsoleSection, kDockedKey, ConsoleFrm->isDocked());
    ini.save();
}

void TForm1::RestoreConsoleDock() {
    ConsoleFrm->setDocked(zarn::IniFile(ctx_.settingsPath()).readBool(kConsoleSection, kDockedKey, false));
}
