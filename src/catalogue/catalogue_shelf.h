#pragma once

#include "catalogue/catalogue.h"

#include <filesystem>
#include <string>

namespace zarn {

// Keeps the catalogue at one path open for the program's run, and opens it again when a refresh
// has put a new file in its place.
class CatalogueShelf {
public:
    explicit CatalogueShelf(std::string path) : path_(std::move(path)) {}

    // The catalogue as the file stands now.
    Catalogue& get();
    const std::string& path() const { return path_; }

private:
    std::string path_;
    Catalogue catalogue_;
    bool opened_ = false;
    std::filesystem::file_time_type time_{};
    std::uintmax_t size_ = 0;
};

} // namespace zarn
