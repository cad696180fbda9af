#pragma once

#include <string_view>

namespace zarn {

// Calls f(name, value) for each attribute of the element that opens the line, in their order,
// with the value as it stands (references not decoded). Stops at the end of the tag, or at the
// first thing that is not name="value".
template <typename F> void ForEachAttribute(std::string_view line, F&& f) {
    size_t i = line.find('<');
    if (i == std::string_view::npos)
        return;
    const size_t n = line.size();
    while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '>' && line[i] != '/')
        ++i;
    for (;;) {
        while (i < n && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= n || line[i] == '/' || line[i] == '>')
            return;
        const size_t equals = line.find('=', i);
        if (equals == std::string_view::npos || equals + 1 >= n || line[equals + 1] != '"')
            return;
        const size_t close = line.find('"', equals + 2);
        if (close == std::string_view::npos)
            return;
        f(line.substr(i, equals - i), line.substr(equals + 2, close - equals - 2));
        i = close + 1;
    }
}

// The text of an element written on one line, <tag>text</tag>: from after the opening tag up to
// the next '<' (or the end of the line).
inline std::string_view ElementText(std::string_view line) {
    const size_t open = line.find('>');
    if (open == std::string_view::npos)
        return {};
    const std::string_view rest = line.substr(open + 1);
    return rest.substr(0, rest.find('<'));
}

} // namespace zarn
