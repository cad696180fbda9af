#include "core/zip_reading.h"

#include "core/paths.h"

#include <cerrno>
#include <cstdio>

namespace zarn {

zip_t* OpenZipForReading(const std::string& path, std::string* reason) {
    std::FILE* file = openRegularFile(path);
    if (!file) {
        if (reason)
            *reason = openFailureReason(errno);
        return nullptr;
    }
    zip_error_t error;
    zip_error_init(&error);
    // The source owns the file from here on; the archive owns the source once it opens.
    zip_source_t* source = zip_source_filep_create(file, 0, -1, &error);
    zip_t* archive = nullptr;
    if (!source)
        std::fclose(file);
    else if (!(archive = zip_open_from_source(source, ZIP_RDONLY, &error)))
        zip_source_free(source);
    if (!archive && reason)
        *reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    return archive;
}

} // namespace zarn
