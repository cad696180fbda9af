#pragma once

#include <string_view>

namespace zarn {

// The text without the blanks and tabs around it, and without a carriage return left at its end
// by a file written with CR LF line ends.
inline std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

} // namespace zarn
