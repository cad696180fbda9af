#pragma once

#include "settings/setting_fields.h"

#include <string>

namespace zarn {

class Ui;
struct AppContext;

// The live paths and picture types (the paths dialog's controls hold them while the program runs).
struct PathSettings {
    std::string executable; // EXECUTABLE: the MAME executable
    std::string artwork;    // ARTWORK
    std::string cabinet;    // CABINET
    std::string flyers;     // FLYERS
    std::string snapshot;   // SNAPSHOT
    std::string history;    // HISTORY.DAT
    bool autoExtract = false;
    bool png = true;
    bool jpg = true;
    bool tif = false;
    bool gif = false;
    bool bmp = false;
    bool ico = false;

    bool operator==(const PathSettings&) const = default;
};

// Where the rest of the program reads the paths in force.
class PathSource {
public:
    virtual ~PathSource() = default;
    virtual PathSettings paths() const = 0;
};

inline constexpr const char* kZarnSection = "ZARN";

// The 13 keys of the section in their written order, with their members and controls.
SettingFields<PathSettings> PathSettingFields();

// Reads the ZARN section of the settings file; missing file, section or keys give the defaults.
PathSettings LoadSettings(const AppContext& ctx);

// Writes the 13 keys in their order and reports "Settings saved to " in status panel 0.
// Throws Error("Unable to write to " + path) when the file cannot be written, and the file's
// refusal the first time when it was found unreadable (see IniFile::save); after that, status
// panel 0 says the settings were not saved.
void SaveSettings(const PathSettings& settings, const AppContext& ctx, Ui& ui);

// For start-up: when the settings file (or the one the column widths live in) exists but cannot
// be read, says so in a message box, once per file, and returns false. Nothing is written to it in
// this run then (IniFile).
bool CheckSettingsReadable(const AppContext& ctx, Ui& ui);

// Where a Browse button's dialog opens for a box holding text: the file or folder it names,
// else the nearest folder above it that exists, else home. A dialog for a folder opens at the
// folder of a file the box names.
std::string BrowseStartPath(const std::string& text, bool forFolder, const std::string& home);

} // namespace zarn
