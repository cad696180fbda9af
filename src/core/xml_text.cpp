/*
 * Decodes XML character references by scanning for each '&', looking up to twelve characters ahead
 * for ';', and passing the name between them to appendReference. That either writes a named
 * character or parses a number through appendNumber and AppendUtf8. When nothing decodes, the '&'
 * is copied and scanning resumes just after it, so the text that follows is still checked.
 */
#include "core/xml_text.h"

#include <cstring>

namespace zarn {

namespace {

// The longest reference worth looking at: "&#x10FFFF;" and "&#1114111;" have ten characters.
constexpr size_t kLongestReference = 12;

// Parses decimal digits, or hexadecimal after 'x' or 'X', and rejects any other character; it
// stops as soon as the value passes 0x10FFFF.
bool appendNumber(std::string& out, std::string_view digits) {
    int base = 10;
    if (!digits.empty() && (digits[0] == 'x' || digits[0] == 'X')) {
        base = 16;
        digits.remove_prefix(1);
    }
    if (digits.empty())
        return false;
    unsigned long value = 0;
    for (char c : digits) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        value = value * static_cast<unsigned long>(base) + static_cast<unsigned long>(digit);
        if (value > 0x10FFFF)
            return false;
    }
    return AppendUtf8(out, value);
}

// Decodes the reference whose name (between '&' and ';') is given; false when it is none.
bool appendReference(std::string& out, std::string_view name) {
    if (name.empty())
        return false;
    if (name[0] == '#')
        return appendNumber(out, name.substr(1));
    if (name == "amp")
        out += '&';
    else if (name == "lt")
        out += '<';
    else if (name == "gt")
        out += '>';
    else if (name == "quot")
        out += '"';
    else if (name == "apos")
        out += '\'';
    else
        return false;
    return true;
}

} // namespace

// For example, U+00E9 is below 0x800, so it takes two bytes: 0xC0|(0xE9>>6) = 0xC3 and
// 0x80|(0xE9&0x3F) = 0xA9.
bool AppendUtf8(std::string& out, unsigned long cp) {
    if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        return false;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return true;
}

void AppendXmlDecoded(std::string& out, std::string_view text) {
    size_t from = 0;
    while (from < text.size()) {
        const void* found = std::memchr(text.data() + from, '&', text.size() - from);
        if (!found) {
            out.append(text.data() + from, text.size() - from);
            return;
        }
        const size_t amp = static_cast<size_t>(static_cast<const char*>(found) - text.data());
        out.append(text.data() + from, amp - from);
        // Only twelve characters after the '&' are searched, so a stray '&' in long text costs
        // little; a longer name finds no ';' and stays as text.
        const std::string_view rest = text.substr(amp + 1, kLongestReference);
        const size_t semicolon = rest.find(';');
        if (semicolon != std::string_view::npos && appendReference(out, rest.substr(0, semicolon))) {
            // Moves past the ';': for example, "&lt;" with amp at 0 gives semicolon 2, so from
            // becomes 4.
            from = amp + semicolon + 2;
        } else {
            out += '&';
            from = amp + 1;
        }
    }
}

std::string DecodeXmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendXmlDecoded(out, text);
    return out;
}

} // namespace zarn
