#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace zarn {

// True for the characters that end the folder part of a path on this platform.
bool isPathSeparator(char c);

// Everything up to and including the last separator; empty when there is none.
std::string folderOf(std::string_view path);

// The path with its extension (from the last '.' after the last separator) replaced by ext;
// a path without an extension gets ext appended.
std::string replaceExtension(std::string_view path, std::string_view ext);

// The text with a '/' added unless it already ends with a separator (empty stays empty).
std::string withTrailingSeparator(std::string_view folder);

// The system's wording for an errno value, e.g. "No such file or directory".
std::string systemErrorText(int errorNumber);

// Special stands for anything that is neither a regular file nor a folder (a FIFO, a device, a
// socket): opening one to read may block for ever, so no data file is ever read from it.
enum class EntryKind { Missing, File, Folder, Special };
// What a path names (links followed). When it cannot be examined, Missing and *errorNumber is set.
EntryKind entryKind(const std::string& path, int* errorNumber = nullptr);

// Opens path for reading in binary mode only when it is a regular file, without ever blocking
// on a FIFO or device of that name. Null otherwise, with errno set (EISDIR for a folder, EINVAL
// for anything else that is not a regular file).
std::FILE* openRegularFile(const std::string& path);
// The text for a path that openRegularFile refused, naming it, e.g. "x.dat is not a regular file".
std::string openFailureText(const std::string& path, int errorNumber);
// The reason alone, for a line that names the path itself: "not a regular file" for EINVAL,
// otherwise the system's wording.
std::string openFailureReason(int errorNumber);

// Makes name a second, whole copy of path (a hard link where the system allows), never replacing
// a file already there. Failed sets *error.
enum class CopyOutcome { Made, NameTaken, Failed };
CopyOutcome copyToNewName(const std::string& path, const std::string& name, std::string* error);

// Reads a whole regular file as bytes; false when it cannot be opened or read, or is no regular
// file.
bool readWholeFile(const std::string& path, std::string& data);

// Writes data to a temporary file beside path and renames it over path, so the old file stays
// whole whatever happens mid-write. False (and no temporary left) on any failure.
bool writeFileAtomically(const std::string& path, std::string_view data);
// The same with the content produced in pieces: write is called with a function that appends one
// piece and returns false once writing failed.
using PieceWriter = std::function<bool(std::string_view)>;
bool writeFileAtomically(const std::string& path, const std::function<bool(const PieceWriter&)>& write);
// The same, and once the new content is written whole, the file it replaces becomes backupPath
// (replaced atomically too) before the new file takes its place: at every moment path is the old
// or the new file, and backupPath a whole older one. A backup that cannot be made stops the save:
// false, path left as it was, and *backupError says why (empty otherwise).
bool writeFileAtomically(const std::string& path, const std::function<bool(const PieceWriter&)>& write,
                         const std::string& backupPath, std::string* backupError);

} // namespace zarn
