/*
 * Names /etc/localtime in TZ when TZ is unset and that file exists; nothing on Windows.
 */
#include "core/local_time.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace zarn {

void SettleLocalTimeZone() {
#ifndef _WIN32
    std::error_code ec;
    if (!std::getenv("TZ") && std::filesystem::exists("/etc/localtime", ec))
        setenv("TZ", ":/etc/localtime", 0);
#endif
}

} // namespace zarn
