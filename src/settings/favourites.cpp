#include "settings/favourites.h"

#include "core/context.h"
#include "core/error.h"
#include "core/paths.h"
#include "core/blanks.h"
#include "core/bounded_lines.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace zarn {

namespace {

// Takes one line of the file (cut at the longest name plus one, so an endless line is still damage).
void takeLine(std::string_view line, bool cut, FavouritesFile& out) {
    line = TrimBlanks(line);
    if (line.empty() && !cut)
        return;
    if (cut || out.favourites.size() >= Favourites::kMaxNames || !out.favourites.set(line, true))
        ++out.badLines;
}

} // namespace

bool Favourites::isValidName(std::string_view rom) {
    return !rom.empty() && rom.size() <= kMaxNameLength &&
           std::none_of(rom.begin(), rom.end(), [](char c) {
               const auto b = static_cast<unsigned char>(c);
               return b <= 0x20 || b == 0x7F;
           });
}

bool Favourites::set(std::string_view rom, bool favourite) {
    if (!isValidName(rom))
        return false;
    if (favourite)
        names_.emplace(rom);
    else if (const auto it = names_.find(rom); it != names_.end())
        names_.erase(it);
    return true;
}

bool Favourites::toggle(std::string_view rom) {
    const bool now = !contains(rom);
    return set(rom, now) && now;
}

std::string Favourites::text() const {
    std::string text;
    for (const std::string& name : names_) {
        text += name;
        text.push_back('\n');
    }
    return text;
}

std::string FavouritesPath(const AppContext& ctx) { return ctx.dataFilePath(kFavouritesFileName); }

FavouritesFile LoadFavourites(const std::string& path) {
    FavouritesFile out;
    int error = 0;
    const EntryKind kind = entryKind(path, &error);
    if (kind == EntryKind::Missing && (error == ENOENT || error == ENOTDIR))
        return out;
    out.found = true;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
        kind == EntryKind::File ? std::fopen(path.c_str(), "rb") : nullptr, &std::fclose);
    if (!file) {
        const int why = kind == EntryKind::Folder ? EISDIR : (error != 0 ? error : errno);
        out.problem = "Unable to read " + path + ": " + systemErrorText(why);
        return out;
    }
    // A line keeps at most one byte more than the longest name.
    const bool read = ReadBoundedLines(file.get(), Favourites::kMaxNameLength + 1,
                                       [&out](const BoundedLine& line) { takeLine(line.kept, line.cut(), out); });
    if (!read)
        out.problem = "Unable to read " + path + ": " + systemErrorText(EIO);
    return out;
}

void SaveFavourites(const Favourites& favourites, const std::string& path) {
    if (!writeFileAtomically(path, favourites.text()))
        throw Error("Unable to write to " + path);
}

} // namespace zarn
