/*
 * Keeps a set of favourite ROM names together with the text file behind it, and edits that file
 * line by line instead of rewriting it from the set. LoadFavourites reads the file under a size
 * cap and fills the set. FavouritesTextWith adds or drops the lines for one name. SaveFavourite
 * reloads the file, applies that edit and writes the result atomically, so names and notes added
 * by hand meanwhile survive.
 */
#include "settings/favourites.h"

#include "core/blanks.h"
#include "core/bounded_lines.h"
#include "core/context.h"
#include "core/error.h"
#include "core/paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>

namespace zarn {

namespace {

// Calls each(line, first) for every line of the text, its LF included; first is true for the
// line the file starts with.
template <class Each>
void eachLine(std::string_view text, Each each) {
    // Text "a\nb" gives "a\n" as the first line and "b" as the second; empty text makes no call at
    // all.
    for (size_t at = 0; at < text.size();) {
        const size_t lf = text.find('\n', at);
        const size_t end = lf == std::string_view::npos ? text.size() : lf + 1;
        each(text.substr(at, end - at), at == 0);
        at = end;
    }
}

// What a line of the file holds once its LF, blanks and, on the first line, byte-order mark are
// taken off.
std::string_view content(std::string_view line, bool first) {
    if (first)
        line = WithoutByteOrderMark(line);
    if (line.ends_with('\n'))
        line.remove_suffix(1);
    return TrimBlanks(line);
}

std::string reasonText(int error) {
    return error == EINVAL ? "it is not a regular file" : systemErrorText(error);
}

// Reads the whole file, refusing one larger than FavouritesFile::kMaxBytes; "" when it was read,
// otherwise why not.
std::string readLimited(std::FILE* file, std::string& text) {
    try {
        char block[1 << 16];
        size_t got = 0;
        while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
            // With kMaxBytes at 64 MB, exactly 64 MB is read and one more byte is refused; the
            // part already read stays in text for the caller to clear.
            if (text.size() + got > FavouritesFile::kMaxBytes)
                return "it is larger than " + std::to_string(FavouritesFile::kMaxBytes >> 20) +
                       " MB, far more than a list of every game takes, so it is left as it is";
            text.append(block, got);
        }
    } catch (const std::bad_alloc&) {
        return "there is not enough memory to hold it, so it is left as it is";
    }
    return std::ferror(file) ? systemErrorText(EIO) : std::string();
}

} // namespace

bool Favourites::isValidName(std::string_view rom) {
    return !rom.empty() && rom.size() <= kMaxNameLength &&
           std::none_of(rom.begin(), rom.end(), [](char c) {
               const auto b = static_cast<unsigned char>(c);
               // Space, control bytes and DEL are refused; bytes from 0x80 up pass, so UTF-8 names
               // are allowed.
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
    // An invalid name returns false even when marking was asked for, and the set is left as it
    // was.
    return set(rom, now) && now;
}

std::string FavouritesPath(const AppContext& ctx) { return ctx.dataFilePath(kFavouritesFileName); }

FavouritesFile LoadFavourites(const std::string& path) {
    FavouritesFile out;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(openRegularFile(path), &std::fclose);
    if (!file) {
        const int error = errno;
        // No file, or a missing folder on its path, means an empty list: found stays false and
        // problem stays empty.
        if (error == ENOENT || error == ENOTDIR)
            return out;
        out.found = true;
        out.problem = "Unable to read " + path + ": " + reasonText(error);
        return out;
    }
    out.found = true;
    if (const std::string why = readLimited(file.get(), out.text); !why.empty()) {
        // Half a file is never parsed, so a refused read gives no favourites rather than some of
        // them.
        out.text.clear();
        out.problem = "Unable to read " + path + ": " + why;
        return out;
    }
    eachLine(out.text, [&out](std::string_view line, bool first) {
        const std::string_view name = content(line, first);
        // Blank lines are skipped, and a name already seen merges in the set without being counted
        // as bad.
        if (!name.empty() && !out.favourites.set(name, true))
            ++out.badLines;
    });
    return out;
}

std::string FavouritesTextWith(std::string_view text, std::string_view rom, bool favourite) {
    std::string out;
    if (favourite) {
        bool named = false;
        eachLine(text, [&](std::string_view line, bool first) { named = named || content(line, first) == rom; });
        out.assign(text);
        if (named)
            return out;
        // The file's own line end, so that an editor keeps seeing one kind.
        const size_t lf = text.find('\n');
        // CR LF is used when the first line ends with it: "a\r\nb" gives "\r\n", while "a\nb" or
        // text with no LF gives "\n".
        const std::string_view newline = lf != std::string_view::npos && lf > 0 && text[lf - 1] == '\r' ? "\r\n" : "\n";
        // A last line without an LF gets one first, so marking galaga in "pacman" gives
        // "pacman\ngalaga\n"; text holding only a byte-order mark gets none.
        if (!WithoutByteOrderMark(out).empty() && out.back() != '\n')
            out += newline;
        out += rom;
        out += newline;
        return out;
    }
    out.reserve(text.size());
    eachLine(text, [&](std::string_view line, bool first) {
        if (content(line, first) != rom)
            out += line;
        else if (first && line.starts_with(kUtf8ByteOrderMark))
            out += kUtf8ByteOrderMark;
    });
    return out;
}

FavouritesFile SaveFavourite(const std::string& path, std::string_view rom, bool favourite) {
    if (!Favourites::isValidName(rom))
        throw Error("\"" + std::string(rom) + "\" cannot be kept as a favourite in " + path);
    FavouritesFile file = LoadFavourites(path);
    if (!file.problem.empty())
        throw Error(file.problem + "; favourites cannot be changed until it is repaired or removed");
    std::string text = FavouritesTextWith(file.text, rom, favourite);
    // Unmarking a name in a missing file leaves the text empty and unchanged, so no file is
    // created.
    if (text != file.text || (favourite && !file.found)) {
        if (!writeFileAtomically(path, text))
            throw Error("Unable to write to " + path);
        file.found = true;
    }
    file.text = std::move(text);
    file.favourites.set(rom, favourite);
    return file;
}

} // namespace zarn
