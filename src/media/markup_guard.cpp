/*
 * Follows an XML byte stream's markup one code unit at a time, so that pass can stop the stream
 * where a tag or the document type declaration grows past limit_, or where an attribute-list
 * declaration begins. pass detects the unit width once, then feeds single bytes (passBytes) or
 * assembled 16- or 32-bit units (passUnits) into step, a state machine over content, tags,
 * comments, CDATA, processing instructions and the declaration. State and recent_ carry over
 * between calls, so pieces must be passed in stream order and closing sequences cut by a piece's
 * end are still recognised.
 */
#include "media/markup_guard.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace zarn {

// Only the first non-empty piece is looked at. Bytes past n read as 0xFF, which matches no
// pattern, and no match leaves width 1. The 32-bit patterns are tested first because FF FE 00 00
// also begins with the 16-bit little-endian mark.
void MarkupGuard::detectWidth(const char* p, std::size_t n) {
    detected_ = true;
    const auto at = [&](std::size_t i) { return i < n ? static_cast<unsigned char>(p[i]) : 0xFFu; };
    const unsigned a = at(0), b = at(1), c = at(2), d = at(3);
    // A byte-order mark, or '<' first, in each of the wider encodings.
    if ((a == 0 && b == 0 && c == 0xFE && d == 0xFF) || (a == 0 && b == 0 && c == 0 && d == '<')) {
        width_ = 4;
        bigEndian_ = true;
    } else if ((a == 0xFF && b == 0xFE && c == 0 && d == 0) ||
               (a == '<' && b == 0 && c == 0 && d == 0)) {
        width_ = 4;
    } else if ((a == 0xFE && b == 0xFF) || (a == 0 && b == '<')) {
        width_ = 2;
        bigEndian_ = true;
    } else if ((a == 0xFF && b == 0xFE) || (a == '<' && b == 0)) {
        width_ = 2;
    }
}

std::size_t MarkupGuard::pass(const char* p, std::size_t n) {
    if (trip_ != Trip::None)
        return 0;
    if (!detected_ && n > 0)
        detectWidth(p, n);
    return width_ == 1 ? passBytes(p, n) : passUnits(p, n);
}

std::size_t MarkupGuard::passBytes(const char* p, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        // Text and comments make up most of a file: jump to the next byte that matters.
        if (state_ == State::Content || state_ == State::Comment || state_ == State::CData ||
            state_ == State::Pi) {
            // In content only '<' can change the state; in a comment, CDATA section or processing
            // instruction only '>' can end it.
            const char wanted = state_ == State::Content ? '<' : '>';
            const void* hit = std::memchr(p + i, wanted, n - i);
            const std::size_t k =
                hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - p) : n;
            // The up to three bytes before the hit go into recent_, so that endsWith sees "--" or
            // "]]" before the '>'. With a hit at k = 10, bytes 7 to 9 are pushed. max(i, ...)
            // skips bytes before i, which step has already pushed.
            for (std::size_t j = std::max(i, k > 3 ? k - 3 : 0); j < k; ++j)
                push(static_cast<unsigned char>(p[j]));
            i = k;
            if (i == n)
                break;
        }
        step(static_cast<unsigned char>(p[i]));
        // The byte that tripped and all after it are withheld; the i bytes before it may go on.
        if (trip_ != Trip::None)
            return i;
        ++i;
    }
    return n;
}

std::size_t MarkupGuard::passUnits(const char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        // Bytes gather in pending_ until a whole unit is there; a unit cut by the piece's end is
        // completed on the next call.
        pending_[pendingCount_++] = static_cast<unsigned char>(p[i]);
        if (pendingCount_ < width_)
            continue;
        char32_t unit = 0;
        for (int k = 0; k < width_; ++k) {
            // For little-endian the bytes are taken last to first: UTF-16 bytes 3C 00 give the
            // unit 0x003C, '<'.
            const int from = bigEndian_ ? k : width_ - 1 - k;
            unit = (unit << 8) | pending_[from];
        }
        pendingCount_ = 0;
        step(unit);
        if (trip_ != Trip::None)
            return i + 1 >= static_cast<std::size_t>(width_) ? i + 1 - width_ : 0;
    }
    return n;
}

bool MarkupGuard::endsWith(const char* s) const {
    const std::size_t n = std::strlen(s);
    uint32_t want = 0;
    for (std::size_t i = 0; i < n; ++i)
        want = (want << 8) | static_cast<unsigned char>(s[i]);
    // Keeps only the last n units: for "?>", want is 0x3F3E and the mask is 0xFFFF.
    const uint32_t mask = n >= 4 ? 0xFFFFFFFFu : (1u << (8 * n)) - 1;
    return (recent_ & mask) == want;
}

void MarkupGuard::startTag(char32_t c) {
    state_ = State::Tag;
    // Counts the '<'; tag(c) then counts c, so "<a" has length 2.
    length_ = 1;
    quote_ = 0;
    tag(c);
}

void MarkupGuard::tag(char32_t c) {
    // The length is checked before quotes, so a long quoted value trips too. A '>' inside quotes
    // does not end the tag.
    if (++length_ > limit_)
        trip_ = Trip::Tag;
    else if (quote_ != 0)
        quote_ = c == quote_ ? 0 : quote_;
    else if (c == '"' || c == '\'')
        quote_ = c;
    else if (c == '>')
        state_ = State::Content;
}

void MarkupGuard::doctype(char32_t c) {
    if (++length_ > limit_) {
        trip_ = Trip::Doctype;
        return;
    }
    if (state_ == State::DoctypeComment) {
        if (c == '>' && endsWith("-->"))
            state_ = State::Doctype;
        return;
    }
    if (state_ == State::DoctypePi) {
        if (c == '>' && endsWith("?>"))
            state_ = State::Doctype;
        return;
    }
    // Quotes come first, so "<!--", "<!AT" or a bracket inside a quoted literal changes nothing.
    if (quote_ != 0)
        quote_ = c == quote_ ? 0 : quote_;
    else if (c == '"' || c == '\'')
        quote_ = c;
    else if (endsWith("<!--"))
        state_ = State::DoctypeComment;
    else if (endsWith("<!AT"))
        trip_ = Trip::AttributeList;
    else if (endsWith("<?"))
        state_ = State::DoctypePi;
    else if (c == '[')
        ++depth_;
    else if (c == ']')
        --depth_;
    else if (c == '>' && depth_ <= 0)
        state_ = State::Content;
}

void MarkupGuard::step(char32_t c) {
    // Pushed before the switch, so that endsWith includes c itself.
    push(c);
    switch (state_) {
    case State::Content:
        if (c == '<')
            state_ = State::Open;
        break;
    case State::Open:
        if (c == '!') {
            state_ = State::Bang;
            bang_.clear();
        } else if (c == '?') {
            state_ = State::Pi;
        } else {
            startTag(c);
        }
        break;
    case State::Bang: {
        // Non-ASCII becomes '\x80', which begins no keyword, so such markup is handled as a tag.
        bang_ += c < 0x80 ? static_cast<char>(c) : '\x80';
        const auto begins = [&](std::string_view word) { return word.starts_with(bang_); };
        if (bang_ == "--") {
            state_ = State::Comment;
        } else if (bang_ == "[CDATA[") {
            state_ = State::CData;
        } else if (bang_ == "DOCTYPE") {
            state_ = State::Doctype;
            // 9 counts "<!DOCTYPE".
            length_ = 9;
            depth_ = 0;
            quote_ = 0;
        } else if (!begins("--") && !begins("[CDATA[") && !begins("DOCTYPE")) {
            startTag(c); // not well-formed here: the reader will say so
        }
        break;
    }
    case State::Tag:
        tag(c);
        break;
    case State::Comment:
        if (c == '>' && endsWith("-->"))
            state_ = State::Content;
        break;
    case State::CData:
        if (c == '>' && endsWith("]]>"))
            state_ = State::Content;
        break;
    case State::Pi:
        if (c == '>' && endsWith("?>"))
            state_ = State::Content;
        break;
    case State::Doctype:
    case State::DoctypeComment:
    case State::DoctypePi:
        doctype(c);
        break;
    }
}

} // namespace zarn
