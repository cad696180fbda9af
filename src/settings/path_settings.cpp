/*
 * Binds the thirteen ZARN keys to PathSettings members and to dialog control names through one
 * table, and uses that table to load and save the settings file. CheckSettingsReadable reports
 * unreadable files once at start, and BrowseStartPath picks where a Browse dialog opens.
 */
#include "settings/path_settings.h"

#include "core/context.h"
#include "core/paths.h"
#include "core/ui.h"
#include "settings/ini_file.h"

#include <vector>

namespace zarn {

namespace {

using F = SettingField<PathSettings>;
using P = PathSettings;
// Rows are in the order the keys are written; each middle name is a control's object name in the
// paths dialog, such as "png" for the ".png" box.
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
    PathSettings settings = ReadFields<PathSettings>(IniFile(ctx.settingsPath()), kZarnSection, kFields);
    // Earlier copies asked for a MAME path with blanks to be typed in double quotes; the path
    // itself never holds them, and MAME now gets it whole.
    std::string& exe = settings.executable;
    // So "c:\mame\mame.exe" typed inside double quotes loses the quotes, while a lone quote mark
    // is left as it is.
    if (exe.size() >= 2 && exe.front() == '"' && exe.back() == '"')
        exe = exe.substr(1, exe.size() - 2);
    return settings;
}

void SaveSettings(const PathSettings& s, const AppContext& ctx, Ui& ui) {
    IniFile ini(ctx.settingsPath());
    WriteFields<PathSettings>(s, ini, kZarnSection, kFields);
    if (ini.save())
        ui.setStatus(0, "Settings saved to " + ctx.configFolder() + "zarn.ini");
    else
        ui.setStatus(0, "Settings not saved: " + ini.path() + " could not be read, so it is not written until the program "
                        "is started again");
}

bool CheckSettingsReadable(const AppContext& ctx, Ui& ui) {
    std::vector<std::string> paths{ctx.settingsPath()};
    // When both files are at the same path, it is checked and reported only once.
    if (ctx.columnSizesPath() != paths.front())
        paths.push_back(ctx.columnSizesPath());
    bool readable = true;
    for (const std::string& path : paths) {
        if (IniFile(path).problem().empty())
            continue;
        readable = false;
        ui.showMessage(IniFile::WriteRefusal(path));
        // Marked as told, so the first save of this file returns false quietly instead of throwing
        // the same message again.
        IniFile::RefusalTold(path);
    }
    return readable;
}

std::string BrowseStartPath(const std::string& text, bool forFolder, const std::string& home) {
    std::string path = text;
    const EntryKind kind = path.empty() ? EntryKind::Missing : entryKind(path);
    // A folder is used as it is; a file is used only for a file dialog, so a folder dialog climbs
    // to the file's folder.
    if (kind == EntryKind::Folder || (kind == EntryKind::File && !forFolder))
        return path;
    while (!path.empty()) {
        while (path.size() > 1 && isPathSeparator(path.back()))
            path.pop_back();
        path = folderOf(path);
        // The file system's root tells the user less than home does.
        if (path.size() <= 1)
            break;
        if (entryKind(path) == EntryKind::Folder)
            return path;
    }
    // Empty text skips the climb and gives home, and so does a climb that reaches a root of one
    // character.
    return home;
}

} // namespace zarn
