#pragma once

namespace zarn {

// Call first thing in main, before any thread starts. With TZ unset, the C library looks at
// /etc/localtime again for every local-time conversion, under a lock all threads share, and
// libzip converts one time for every file of every archive it opens. Naming that same file in TZ
// lets the library read it once. Does nothing where TZ is set, or on Windows.
void SettleLocalTimeZone();

} // namespace zarn
