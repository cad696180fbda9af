/*
 * Builds the program's windows once at start-up. The main window comes first because each other
 * window is made with it as parent, and some also take its context or the main window itself. Once
 * all exist, attachWindows gives the main window the eight others, and all nine are returned
 * together.
 */
#include "app/app_windows.h"

#include "app/main_window.h"
#include "console/console_window.h"
#include "emulator/options_dialog.h"
#include "mame/extract_window.h"
#include "mame/mame_capabilities.h"
#include "media/about_window.h"
#include "media/help_window.h"
#include "media/legend_window.h"
#include "roms/verify_window.h"
#include "settings/paths_dialog.h"

AppWindows createAppWindows(const zarn::AppContext& ctx) {
    AppWindows w;
    w.Form1 = new TForm1(ctx);
    w.SettingsFrm = new TSettingsFrm(w.Form1, w.Form1->context(), *w.Form1);
    w.SettingsFrm->setMameFolders(zarn::MameOptionFolders);
    w.AboutFrm = new TAboutFrm(w.Form1);
    w.AboutFrm->setFilesLocation(w.Form1->context());
    w.ExtractForm = new TExtractForm(w.Form1);
    w.ConsoleFrm = new TConsoleFrm(w.Form1);
    w.MAMEOpts = new TMAMEOpts(w.Form1, w.Form1->context());
    w.VerForm = new TVerForm(w.Form1);
    w.LegendFrm = new TLegendFrm(w.Form1);
    w.HelpFrm = new THelpFrm(w.Form1);
    w.Form1->attachWindows(w.SettingsFrm, w.AboutFrm, w.ExtractForm, w.ConsoleFrm, w.MAMEOpts,
                           w.VerForm, w.LegendFrm, w.HelpFrm);
    return w;
}
