#include "settings/path_settings.h"

#include "app/context.h"
#include "app/paths.h"
#include "app/ui.h"
#include "settings/ini_file.h"

namespace zarn {

PathSettings LoadSettings(const AppContext& ctx) {
    const IniFile ini(ctx.settingsPath());
    PathSettings s;
    s.executable = ini.readString(kZarnSection, "EXECUTABLE");
    s.artwork = ini.readString(kZarnSection, "ARTWORK");
    s.cabinet = ini.readString(kZarnSection, "CABINET");
    s.flyers = ini.readString(kZarnSection, "FLYERS");
    s.snapshot = ini.readString(kZarnSection, "SNAPSHOT");
    s.history = ini.readString(kZarnSection, "HISTORY.DAT");
    s.autoExtract = ini.readBool(kZarnSection, "AUTOEXTRACT", false);
    s.png = ini.readBool(kZarnSection, "PNG", true);
    s.jpg = ini.readBool(kZarnSection, "JPG", true);
    s.tif = ini.readBool(kZarnSection, "TIF", false);
    s.gif = ini.readBool(kZarnSection, "GIF", false);
    s.bmp = ini.readBool(kZarnSection, "BMP", false);
    s.ico = ini.readBool(kZarnSection, "ICO", false);
    return s;
}

void SaveSettings(const PathSettings& s, const AppContext& ctx, Ui& ui) {
    IniFile ini(ctx.settingsPath());
    ini.write(kZarnSection, "EXECUTABLE", s.executable);
    ini.write(kZarnSection, "ARTWORK", s.artwork);
    ini.write(kZarnSection, "CABINET", s.cabinet);
    ini.write(kZarnSection, "FLYERS", s.flyers);
    ini.write(kZarnSection, "SNAPSHOT", s.snapshot);
    ini.write(kZarnSection, "HISTORY.DAT", s.history);
    ini.writeBool(kZarnSection, "AUTOEXTRACT", s.autoExtract);
    ini.writeBool(kZarnSection, "PNG", s.png);
    ini.writeBool(kZarnSection, "JPG", s.jpg);
    ini.writeBool(kZarnSection, "TIF", s.tif);
    ini.writeBool(kZarnSection, "GIF", s.gif);
    ini.writeBool(kZarnSection, "BMP", s.bmp);
    ini.writeBool(kZarnSection, "ICO", s.ico);
    ini.save();
    ui.setStatus(0, "Settings saved to " + ctx.configFolder() + "zarn.ini");
}

std::string BrowseStartPath(const std::string& text, bool forFolder, const std::string& home) {
    std::string path = text;
    const EntryKind kind = path.empty() ? EntryKind::Missing : entryKind(path);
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
    return home;
}

} // namespace zarn
