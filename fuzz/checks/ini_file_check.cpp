/*
 * Writes the fuzz bytes to a scratch settings file and reads a few keys through every typed
 * reader. It then writes two values, saves the writer's text back over the file and reopens it.
 */
#include "ini_file_check.h"

#include "check.h"
#include "settings/ini_file.h"

#include <filesystem>
#include <string>

namespace zarn::fuzz {

void checkIniFile(std::string_view data) {
    const std::string path = scratchPath("settings.ini");
    writeFile(path, data);
    IniFile ini(path);
    for (const char* key : {"EXECUTABLE", "PNG", "s_total"}) {
        (void)ini.readString("ZARN", key);
        (void)ini.readInteger("STATS", key, 0);
        (void)ini.readBool("ZARN", key, true);
    }
    // One write goes to a section the bytes may already hold and one to a section of its own;
    // either may meet a key that is already there.
    ini.write("ZARN", "EXECUTABLE", "/usr/games/mame");
    ini.write("NEW", "key", "value");
    writeFile(path, ini.text());
    const IniFile again(path);
    // A key the written text holds reads back as written.
    ZARN_CHECK(!again.read("NEW", "key") || again.readString("NEW", "key") == "value",
               "a written value reads back differently");
    std::filesystem::remove(path);
}

} // namespace zarn::fuzz
