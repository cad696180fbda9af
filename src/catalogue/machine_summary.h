#pragma once

#include "catalogue/machine_facts.h"

#include <string>

namespace zarn {

// One line of what MAME says about a machine, for the information box: how well it is
// emulated, its players and controls, its screen, and whether it is a BIOS, a device or
// mechanical, or needs a CHD. E.g. "Emulation: imperfect; save states unsupported. 2 players,
// joy4way, 1 button. Screen: vertical raster 224x288."
std::string MachineSummary(const MachineFacts& machine);

// What the information box says instead when the catalogue cannot tell.
std::string MachineSummaryUnavailable();

} // namespace zarn
