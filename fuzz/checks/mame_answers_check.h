#pragma once

#include <string_view>

namespace zarn::fuzz {

// The readers of MAME's -help, -showusage and -showconfig answers, the path-list expansion and
// the option text cut down for today's MAME, on arbitrary bytes.
void checkMameAnswers(std::string_view data);

} // namespace zarn::fuzz
