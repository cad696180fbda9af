/*
 * Maps a tab to its picture folder and the ticked boxes to extensions, then finds a row's picture.
 * Loose files named after the ROM or its parent come first; after them come MAME's per-set
 * numbered snapshot folder and the folder's zip. Zip lookups go through a shared PictureArchives.
 * PreparePictureArchives can build its indexes ahead of time on the global thread pool, so that
 * LocatePicture later finds them current. File existence is tested through a FileTest, which a
 * caller can replace.
 */
#include "media/picture_lookup.h"

#include <QThreadPool>

#include "core/paths.h"
#include "media/picture_archive.h"
#include "settings/path_settings.h"
#include "table/game_table.h"

namespace zarn {

std::string PictureFolder(const PathSettings& paths, int tab) {
    switch (tab) {
    case 0: return paths.snapshot;
    case 1: return paths.artwork;
    case 2: return paths.cabinet;
    case 3: return paths.flyers;
    default: return {};
    }
}

// With jpg and png ticked the list is ".jpg", ".png". With none ticked it is empty, and every
// lookup by extension, on disk or in a zip, finds nothing.
std::vector<std::string_view> PictureExtensions(const PathSettings& paths) {
    // Fixed order, whatever order the boxes have in the dialog.
    std::vector<std::string_view> exts;
    if (paths.jpg)
        exts.push_back(".jpg");
    if (paths.png)
        exts.push_back(".png");
    if (paths.gif)
        exts.push_back(".gif");
    if (paths.bmp)
        exts.push_back(".bmp");
    if (paths.ico)
        exts.push_back(".ico");
    return exts;
}

bool isRegularFile(const std::string& path) { return entryKind(path) == EntryKind::File; }

namespace {

// Row 0 is the header row, so it, rows past the end and a header the table lacks all give empty
// text. Empty text then makes the lookups below test nothing.
std::string cellOf(const GameTable& table, std::string_view header, int row) {
    const int column = ColumnIndex(header);
    if (column < 0 || column >= table.columnCount() || row < 1 || row >= table.rowCount())
        return {};
    return table.cell(column, row);
}

// Example: "snap" and "pacman" give "snap/pacman", and so does "snap/". An empty folder gives
// "/pacman".
std::string joined(const std::string& folder, const std::string& name) {
    std::string base = folder;
    if (base.empty() || !isPathSeparator(base.back()))
        base += '/';
    return base + name;
}

std::string findWithName(const std::string& folder, const std::string& name,
                         const std::vector<std::string_view>& exts, const FileTest& exists) {
    // An empty name would only test bare extensions (".jpg") where nothing belongs.
    if (name.empty())
        return {};
    const std::string base = joined(folder, name);
    for (std::string_view ext : exts) {
        std::string path = base + std::string(ext);
        if (exists(path))
            return path;
    }
    return {};
}

} // namespace

// The parent is tried only when the ROM name finds nothing, so a clone with its own picture never
// shows its parent's.
std::string FindPicture(const GameTable& table, int row, const std::string& folder,
                        const PathSettings& types, const FileTest& exists) {
    const std::vector<std::string_view> exts = PictureExtensions(types);
    std::string found = findWithName(folder, cellOf(table, "ROM", row), exts, exists);
    if (found.empty())
        found = findWithName(folder, cellOf(table, "Clone Of", row), exts, exists);
    return found;
}

std::string PictureCaption(std::string_view path) {
    return std::string(path.substr(folderOf(path).size()));
}

// Trailing separators are stripped down to one character: "snap/" gives "snap.zip" and "art.zip"
// stays as it is. "/" or an empty folder gives empty text, so no zip is looked for.
std::string PictureZipFor(const std::string& folder) {
    std::string path = folder;
    while (path.size() > 1 && isPathSeparator(path.back()))
        path.pop_back();
    if (path.empty() || isPathSeparator(path.back()))
        return {};
    const bool isZip = path.size() > 4 && path.compare(path.size() - 4, 4, ".zip") == 0;
    return isZip ? path : path + ".zip";
}

// Only zips that exist as regular files now are queued. The task holds copies of the shared
// pointer and the path list, so the archives outlive the caller's pointer. Two tabs that share a
// folder queue the same zip twice; the second prepare finds the stamp unchanged and rebuilds
// nothing.
void PreparePictureArchives(const std::shared_ptr<PictureArchives>& archives, const PathSettings& paths) {
    std::vector<std::string> zips;
    for (int tab = 0; tab < 4; ++tab)
        if (std::string zip = PictureZipFor(PictureFolder(paths, tab)); !zip.empty() && entryKind(zip) == EntryKind::File)
            zips.push_back(std::move(zip));
    if (zips.empty())
        return;
    // The global pool is waited for when the program ends; the archives live as long as the task.
    QThreadPool::globalInstance()->start([archives, zips] {
        for (const std::string& zip : zips)
            archives->prepare(zip);
    });
}

namespace {

// Example for set "pacman" in "snap": first the highest "snap/pacman/NNNN.png" on disk, captioned
// with the set name and the file name. Then "pacman.jpg", "pacman.png" and so on in snap.zip, and
// last that zip's newest "pacman/NNNN.png". For a zip hit the entry name doubles as the caption.
PictureSource findInMameLayouts(const std::string& folder, const std::string& name,
                                const PathSettings& types, PictureArchives& archives) {
    if (name.empty() || folder.empty())
        return {};
    if (types.png) {
        const std::string newest = NewestNumberedPicture(joined(folder, name));
        if (!newest.empty())
            return {newest, {}, name + "/" + PictureCaption(newest)};
    }
    const std::string zip = PictureZipFor(folder);
    if (zip.empty())
        return {};
    for (std::string_view ext : PictureExtensions(types)) {
        const std::string entry = name + std::string(ext);
        if (archives.contains(zip, entry))
            return {zip, entry, entry};
    }
    if (types.png) {
        const std::string entry = archives.newestNumbered(zip, name);
        if (!entry.empty())
            return {zip, entry, entry};
    }
    return {};
}

} // namespace

// Every loose file, for both the ROM and its parent, is tried before any MAME layout. A parent's
// "puckman.png" in the folder therefore wins over the clone's own numbered snapshot folder.
PictureSource LocatePicture(const GameTable& table, int row, const std::string& folder,
                            const PathSettings& types, PictureArchives& archives, const FileTest& exists) {
    const std::string file = FindPicture(table, row, folder, types, exists);
    if (!file.empty())
        return {file, {}, PictureCaption(file)};
    for (const char* header : {"ROM", "Clone Of"}) {
        PictureSource source = findInMameLayouts(folder, cellOf(table, header, row), types, archives);
        if (source.found())
            return source;
    }
    return {};
}

} // namespace zarn
