#pragma once

#include <memory>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zarn {

class GameTable;
class PictureArchives;
struct PathSettings;

// The picture folder of a tab: 0 Snapshot, 1 Artwork, 2 Cabinet, 3 Flyer; empty for any other.
std::string PictureFolder(const PathSettings& paths, int tab);

// The extensions to try, in the order they are tried, for the ticked boxes. The ".tif" box
// plays no part: pictures are only ever looked for as these five kinds.
std::vector<std::string_view> PictureExtensions(const PathSettings& paths);

// Whether a regular file exists at a path.
using FileTest = std::function<bool(const std::string& path)>;
bool isRegularFile(const std::string& path);

// The picture file of a table row in folder: the row's ROM name with the first ticked extension
// that exists, else the same for its "Clone Of" parent. Empty when nothing is found. The header
// row, rows past the end and empty names find nothing and test no file, so one lookup makes at
// most ten file tests.
std::string FindPicture(const GameTable& table, int row, const std::string& folder,
                        const PathSettings& types, const FileTest& exists = isRegularFile);

// The file-name part of a path, as the picture's label shows it.
std::string PictureCaption(std::string_view path);

// Where a picture was found: a file, or an entry of a zip archive.
struct PictureSource {
    std::string file;    // the picture file, or the zip archive holding it
    std::string entry;   // the entry's name inside the zip; empty for a file
    std::string caption; // what the label under the picture shows
    bool found() const { return !file.empty(); }
};

// The zip archive that stands for a picture folder: "snap.zip" beside "snap", or the folder box
// itself when it names a .zip file.
std::string PictureZipFor(const std::string& folder);

// Starts reading the names of every picture tab's zip on a worker thread, so that the first
// picture a selection asks for does not wait for a large archive's index.
void PreparePictureArchives(const std::shared_ptr<PictureArchives>& archives, const PathSettings& paths);

// The picture of a row as FindPicture finds it; when that finds nothing, the places MAME and
// picture packs keep pictures, for the row's set and then for its parent: the newest "NNNN.png"
// in the folder "<folder>/<set>/", then the folder's zip holding "<set>.<type>" (ticked types in
// FindPicture's order) or "<set>/NNNN.png". Numbered snapshots are PNG files, so they count only
// while the ".png" box is ticked.
PictureSource LocatePicture(const GameTable& table, int row, const std::string& folder,
                            const PathSettings& types, PictureArchives& archives,
                            const FileTest& exists = isRegularFile);

} // namespace zarn
