#pragma once

#include <string_view>

namespace zarn {

// Receives the lines of a text one by one, as a reader hands them on.
class LineSink {
public:
    virtual ~LineSink() = default;
    virtual void acceptLine(std::string_view line) = 0;
};

} // namespace zarn
