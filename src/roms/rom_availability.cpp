/*
 * Runs the quick ROM availability check. CheckRomAvailability turns MAME's capabilities into a
 * list of ROM folders and lists every folder it can into one name set. It then gives each table
 * row that has a ROM name a status of 0 or 4, depending on whether that name plus ".zip" is in the
 * set. If MAME is modern and the catalogue fits the table, it builds a RompathIndex from the same
 * folders and hands the rows to ApplySetAvailability instead. In both cases the table is saved
 * afterwards. ArchiveSizes keeps one open folder per ROM folder so that sizes can be looked up in
 * folder order.
 */
#include "roms/rom_availability.h"

#include "core/paths.h"
#include "core/ui.h"
#include "catalogue/catalogue.h"
#include "catalogue/list_stamp.h"
#include "mame/mame_capabilities.h"
#include "roms/named_rows.h"
#include "roms/set_availability.h"
#include "table/game_table.h"
#include "table/table_file.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zarn {

namespace {
// Twenty dashes that open and close the console block of missing archives.
const std::string kRule(20, '-');

// Reads the sizes of archives in one folder. On POSIX the folder is opened once and each archive
// looked up relative to it, which spares resolving the whole path for every one of thousands.
class ArchiveSizes {
public:
    // If the open fails, fd_ stays -1 and of() falls back to building a full path for each lookup;
    // O_CLOEXEC keeps the descriptor out of child processes.
    explicit ArchiveSizes(const std::string& folder) : folder_(folder) {
#ifndef _WIN32
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
    }
    // Closes the descriptor only if the constructor actually opened one.
    ~ArchiveSizes() {
#ifndef _WIN32
        if (fd_ >= 0)
            ::close(fd_);
#endif
    }
    // Copying is deleted because two copies would close the same descriptor twice.
    ArchiveSizes(const ArchiveSizes&) = delete;
    ArchiveSizes& operator=(const ArchiveSizes&) = delete;

    // The size of a regular file; nothing for a folder or a file that cannot be examined.
    std::optional<long long> of(const std::string& name) const {
#ifndef _WIN32
        // With flags 0, fstatat follows symbolic links, so a link to an archive reports the
        // archive's size; a sub-folder fails S_ISREG and gives nothing.
        if (fd_ >= 0) {
            struct stat st {};
            if (::fstatat(fd_, name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode))
                return std::nullopt;
            return static_cast<long long>(st.st_size);
        }
#endif
        // Reached on Windows, and on POSIX when the folder could not be opened.
        std::error_code ec;
        const auto bytes = std::filesystem::file_size(std::filesystem::path(folder_ + "/" + name), ec);
        if (ec)
            return std::nullopt;
        return static_cast<long long>(bytes);
    }

private:
    std::string folder_;
    int fd_ = -1;
};
} // namespace

std::string RomFolderOf(std::string_view executable) { return folderOf(executable) + "roms"; }

// Older MAME has only the folder beside the executable; modern MAME's rompath setting is expanded
// with the executable's folder passed along.
std::vector<std::string> RomFoldersOf(const std::string& executable, const MameCapabilities& caps) {
    if (!caps.modern())
        return {RomFolderOf(executable)};
    return ExpandMamePathList(caps.configValue("rompath"), folderOf(executable));
}

// Fails in two ways: if the folder cannot be opened, nothing is added; if reading stops part-way,
// the names already read stay in the set.
bool ListRomFolder(const std::string& folder, RomNameSet& names, std::string* errorText) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(fs::path(folder), ec);
    if (ec) {
        if (errorText)
            *errorText = ec.message();
        return false;
    }
    // The C listing returns the folder's own entries too; keep them, as nothing filters.
    names.insert(".");
    names.insert("..");
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        names.insert(it->path().filename().string());
    }
    if (ec) {
        // Reading stopped part-way: what was read stays in the set.
        if (errorText)
            *errorText = ec.message();
        return false;
    }
    return true;
}

// All folders fill the same set, so a name found in two folders is kept once. Failures of
// individual folders are reported only when no folder could be listed. For example, "a" unreadable
// and "b" listed returns {"b"} and leaves *errorText untouched.
std::vector<std::string> ListRomFolders(const std::vector<std::string>& folders, RomNameSet& names,
                                        std::string* errorText) {
    std::vector<std::string> listed;
    std::string errors;
    for (const std::string& folder : folders) {
        std::string error;
        if (ListRomFolder(folder, names, &error))
            listed.push_back(folder);
        else
            errors += (errors.empty() ? "" : "\n") + error + ": " + folder;
    }
    // An empty folder list has no failure of its own, so it reports the system's text for ENOENT.
    if (listed.empty() && errorText)
        *errorText = folders.empty() ? systemErrorText(ENOENT) : errors;
    return listed;
}

void ApplyRomAvailability(GameTable& table, const std::vector<std::string>& folders,
                          const RomNameSet& romFileNames, Ui& ui) {
    const int sizeColumn = ColumnIndex("RomSize");
    const int romColumn = ColumnIndex("ROM");
    const int statusColumn = ColumnIndex("Status");
    // Collected and handed over in one block: one console edit instead of thousands.
    std::vector<std::string> lines{kRule, "The following romfiles were not found:"};
    // Sizes are looked up in folder order; if "x.zip" is a sub-folder in the first folder and a
    // file in the second, the second folder's size is written.
    std::vector<std::unique_ptr<ArchiveSizes>> sizes;
    for (const std::string& folder : folders)
        sizes.push_back(std::make_unique<ArchiveSizes>(folder));
    auto sizeOf = [&](const std::string& archive) -> std::optional<long long> {
        for (const auto& folder : sizes)
            if (const auto bytes = folder->of(archive))
                return bytes;
        return std::nullopt;
    };
    std::string archive;
    // archive is reused across rows to avoid a fresh string each time. Membership is tested
    // against the merged, case-sensitive listing, so "Pacman.zip" does not match "pacman.zip".
    for (const int row : RowsWithRomName(table)) {
        archive = table.cell(romColumn, row);
        // For example, a ROM cell of "pacman" is looked up as "pacman.zip".
        archive += ".zip";
        if (romFileNames.contains(archive)) {
            table.setCell(statusColumn, row, "0");
            table.setIcon(row, StatusGood);
            // A sub-folder or an archive that vanished since the listing keeps its old size text.
            if (const auto bytes = sizeOf(archive))
                table.setCell(sizeColumn, row, RomSizeText(*bytes));
        } else {
            table.setCell(statusColumn, row, "4");
            table.setIcon(row, StatusNotFound);
            lines.push_back(archive);
        }
    }
    lines.push_back("Some of theese games may still reside in other zips, you should run a full verify to get more info.");
    lines.push_back(kRule);
    // All missing names go to the console in one call, framed by the two rules.
    ui.appendConsoleLines(lines);
}

bool CheckRomAvailability(GameTable& table, const std::string& executable, RomNameSet& romFileNames,
                          const AppContext& ctx, Ui& ui, Catalogue* catalogue) {
    std::string error;
    const MameCapabilities& mame = ProbeMame(executable);
    const std::vector<std::string> folders = ListRomFolders(RomFoldersOf(executable, mame), romFileNames, &error);
    // No listable folder: the message box shows the joined errors, the table is left unchanged and
    // it is not saved.
    if (folders.empty()) {
        ui.showMessage(error);
        return false;
    }
    // The set check needs all three: modern MAME, a catalogue and one that fits this table. Its
    // index is built only from the folders that listed successfully, in the same order, and
    // ignores indexing errors.
    if (mame.modern() && catalogue && CatalogueFits(*catalogue, table)) {
        RompathIndex rompath;
        for (const std::string& folder : folders)
            rompath.addFolder(folder, nullptr);
        ApplySetAvailability(table, rompath, *catalogue, ui);
    } else {
        // A ready catalogue that does not fit is reported as out of date; the refresh hint is
        // shown whenever a catalogue exists.
        if (mame.modern() && catalogue && catalogue->ready())
            ui.appendConsoleLine(CatalogueOutOfDateText(*catalogue));
        if (mame.modern() && catalogue)
            ui.appendConsoleLine("Refresh the game list to find sets in .7z archives and folders, clones in their "
                                 "parent's archive, and machines that need no ROM file");
        ApplyRomAvailability(table, folders, romFileNames, ui);
    }
    // Runs after either branch, so both checks persist their statuses and sizes.
    SaveTableData(table, ctx, ui);
    return true;
}

} // namespace zarn
