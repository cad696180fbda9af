#pragma once

#include <string>
#include <string_view>

namespace zarn {

// Appends text to out with its XML character references decoded: the five named ones (&amp;
// &lt; &gt; &quot; &apos;) and decimal or hexadecimal ones (&#65; &#x41;), the latter written as
// UTF-8. Anything else that starts with '&' (an unknown name, a missing ';', a number that is no
// character) is kept as it stands, so no text is ever lost.
void AppendXmlDecoded(std::string& out, std::string_view text);

// The text with its character references decoded.
std::string DecodeXmlText(std::string_view text);

// out := the decoded text, reusing out's memory.
inline void AssignXmlDecoded(std::string& out, std::string_view text) {
    out.clear();
    AppendXmlDecoded(out, text);
}

// Appends the Unicode code point as UTF-8; false (nothing appended) for a value that is no
// character: 0, a surrogate half, or above U+10FFFF.
bool AppendUtf8(std::string& out, unsigned long codePoint);

} // namespace zarn
