/*
 * Hands out one Catalogue per path and reopens it only when the file has appeared, vanished, or
 * changed its modification time or size since the last open.
 */
#include "catalogue/catalogue_shelf.h"

#include <system_error>

namespace zarn {

Catalogue& CatalogueShelf::get() {
    std::error_code timeError, sizeError;
    const auto time = std::filesystem::last_write_time(path_, timeError);
    const auto size = std::filesystem::file_size(path_, sizeError);
    const bool missing = timeError || sizeError;
    // A missing file counts as unchanged only while the catalogue already reads Missing.
    const bool unchanged = opened_ && (missing ? catalogue_.state() == CatalogueState::Missing
                                               : catalogue_.state() != CatalogueState::Missing &&
                                                     time == time_ && size == size_);
    if (!unchanged) {
        catalogue_.open(path_);
        opened_ = true;
        time_ = missing ? std::filesystem::file_time_type{} : time;
        size_ = missing ? 0 : size;
    }
    return catalogue_;
}

} // namespace zarn
