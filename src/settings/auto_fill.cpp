/*
 * Fills empty or stale path settings. It finds a MAME executable, then gives each picture folder
 * the first existing candidate from the MAME folder and the program folder, and for snapshots and
 * artwork next the folders MAME's own settings name, then looks for a history file. fillFolder
 * leaves a box alone once it names an existing folder, so the order of calls sets which source
 * wins.
 */
#include "settings/auto_fill.h"

#include "core/paths.h"

#include <cstdlib>
#include <initializer_list>

namespace zarn {

namespace {

bool isFile(const std::string& path) { return entryKind(path) == EntryKind::File; }
bool isFolder(const std::string& path) { return entryKind(path) == EntryKind::Folder; }

// Puts the first candidate that exists as a folder into the box, unless the box already names one.
void fillFolder(std::string& box, std::initializer_list<std::string> candidates) {
    // A box that already names an existing folder is kept, even when candidates exist.
    if (!box.empty() && isFolder(box))
        return;
    for (const std::string& candidate : candidates) {
        if (isFolder(candidate)) {
            box = candidate;
            return;
        }
    }
}

// Today's MAME keeps snapshots and artwork where its own settings say; those folders are taken
// for boxes that the usual places left without an existing folder.
void fillFromMameSettings(PathSettings& settings, const MameFolders& mameFolders) {
    // An empty function object means no MAME to ask, and both boxes keep what the usual places
    // gave them.
    if (!mameFolders)
        return;
    auto firstFolder = [&](const char* option) {
        // Takes the first listed folder that exists; it is offered only when the box still lacks
        // an existing folder.
        for (const std::string& folder : mameFolders(settings.executable, option))
            if (isFolder(folder))
                return folder;
        return std::string();
    };
    if (const std::string snap = firstFolder("snapshot_directory"); !snap.empty())
        fillFolder(settings.snapshot, {snap});
    if (const std::string art = firstFolder("artpath"); !art.empty())
        fillFolder(settings.artwork, {art});
}

std::string guessExecutable(const AutoFillPlaces& places) {
    // The Windows names first, then the Linux one beside the program, then the search path.
    for (const char* name : {"mamepp.exe", "mameppro.exe", "mame.exe", "mame"}) {
        // programDir ends with '/', so plain concatenation builds the path.
        const std::string candidate = places.programDir + name;
        if (isFile(candidate))
            return candidate;
    }
    for (const std::string& folder : places.searchPath) {
        // Empty entries, which "::" or a trailing colon in PATH produce, are skipped.
        if (folder.empty())
            continue;
        const std::string candidate = withTrailingSeparator(folder) + "mame";
        if (isFile(candidate))
            return candidate;
    }
    return {};
}

} // namespace

std::vector<std::string> systemSearchPath() {
    std::vector<std::string> folders;
    if (const char* path = std::getenv("PATH")) {
        std::string_view rest(path);
        while (true) {
            // "/usr/bin::/bin" gives "/usr/bin", "" and "/bin"; substr with npos takes the rest
            // once no colon is left.
            const size_t colon = rest.find(':');
            folders.emplace_back(rest.substr(0, colon));
            if (colon == std::string_view::npos)
                break;
            rest.remove_prefix(colon + 1);
        }
    }
    folders.emplace_back("/usr/games");
    return folders;
}

bool AutoFillPaths(PathSettings& settings, const AutoFillPlaces& places, std::string* error) {
    // On failure it returns before any field is written, so the settings stay as they were.
    if (settings.executable.empty() || !isFile(settings.executable)) {
        const std::string found = guessExecutable(places);
        if (found.empty()) {
            if (error)
                *error = "Unable to guess a mame executable inside " + places.programDir;
            return false;
        }
        settings.executable = found;
    }
    const std::string mameDir = folderOf(settings.executable);
    const std::string& prog = places.programDir;
    fillFolder(settings.snapshot, {mameDir + "snap", prog + "snap", prog + "snapshots"});
    fillFolder(settings.artwork, {mameDir + "artwork", prog + "artwork"});
    fillFromMameSettings(settings, places.mameFolders);
    fillFolder(settings.cabinet, {mameDir + "cab", prog + "cab"});
    fillFolder(settings.flyers, {mameDir + "flyers", prog + "flyers"});
    // A history box naming an existing file is kept; otherwise the first file found wins, and the
    // box is left unchanged when none exists.
    if (settings.history.empty() || !isFile(settings.history)) {
        // Today's MAME ships history.xml; the traditional history.dat wins in the same folder.
        for (const std::string& candidate : {mameDir + "history.dat", mameDir + "history.xml",
                                             prog + "history.dat", prog + "history.xml"}) {
            if (isFile(candidate)) {
                settings.history = candidate;
                break;
            }
        }
    }
    return true;
}

std::string ProposedHistoryPath(const PathSettings& settings) {
    // Proposes a path only when the box is empty and an executable is set; it does not check that
    // the executable exists.
    if (!settings.history.empty() || settings.executable.empty())
        return {};
    const std::string folder = folderOf(settings.executable);
    for (const char* name : {"history.dat", "history.xml"}) {
        if (isFile(folder + name))
            return folder + name;
    }
    return {};
}

} // namespace zarn
