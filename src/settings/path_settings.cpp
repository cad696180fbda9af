#include "settings/path_settings.h"

#include "app/context.h"
#include "app/ui.h"
#include "settings/ini_file.h"

namespace zarn {

namespace {

using F = SettingField<PathSettings>;
using P = PathSettings;
const F kFields[] = {
    {"EXECUTABLE", "MLocationEdit", &P::executable},
    {"ARTWORK", "ArtworkEdt", &P::artwork},
    {"CABINET", "CabinetEdt", &P::cabinet},
    {"FLYERS", "FlyerEdt", &P::flyers},
    {"SNAPSHOT", "SnapshotEdt", &P::snapshot},
    {"HISTORY.DAT", "HistEdt", &P::history},
    {"AUTOEXTRACT", "AutoExtract", &P::autoExtract},
    {"PNG", "png", &P::png},
    {"JPG", "jpg", &P::jpg},
    {"TIF", "tif", &P::tif},
    {"GIF", "gif", &P::gif},
    {"BMP", "bmp", &P::bmp},
    {"ICO", "ico", &P::ico},
};

} // namespace

SettingFields<PathSettings> PathSettingFields() { return kFields; }

PathSettings LoadSettings(const AppContext& ctx) {
    return ReadFields<PathSettings>(IniFile(ctx.settingsPath()), kZarnSection, kFields);
}

void SaveSettings(const PathSettings& s, const AppContext& ctx, Ui& ui) {
    IniFile ini(ctx.settingsPath());
    WriteFields<PathSettings>(s, ini, kZarnSection, kFields);
    ini.save();
    ui.setStatus(0, "Settings saved to " + ctx.programDir + "zarn.ini");
}

} // namespace zarn
