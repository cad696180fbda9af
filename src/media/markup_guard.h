#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zarn {

// Follows the markup of an XML byte stream on its way to QXmlStreamReader, closely enough to
// measure each tag and the document type declaration. The reader takes those in whole, and its
// work on them grows faster than their length (every attribute of a tag is compared with the ones
// before it), so they get a limit of their own, far below what a run of text may hold; real tags
// are a few dozen bytes. Attribute-list declarations are refused outright: the reader tries every
// one of them on every tag, which a crafted file turns into minutes.
//
// Lengths count the stream's code units: bytes for UTF-8 and the other byte encodings, 16- or
// 32-bit units for UTF-16 and UTF-32, told apart from the first bytes as the reader does.
class MarkupGuard {
public:
    enum class Trip { None, Tag, Doctype, AttributeList };

    explicit MarkupGuard(std::size_t limit) : limit_(limit) {}

    // How many of the n bytes may go on: all of them, unless a tag or the declaration grows past
    // the limit (or an attribute-list declaration starts) within them. Once tripped, nothing more.
    std::size_t pass(const char* p, std::size_t n);

    Trip trip() const { return trip_; }

private:
    enum class State {
        Content,
        Open,
        Bang,
        Tag,
        Comment,
        CData,
        Pi,
        Doctype,
        DoctypeComment,
        DoctypePi
    };

    void detectWidth(const char* p, std::size_t n);
    std::size_t passBytes(const char* p, std::size_t n);
    std::size_t passUnits(const char* p, std::size_t n);

    void step(char32_t c);
    void startTag(char32_t c);
    void tag(char32_t c);
    void doctype(char32_t c);
    void push(char32_t c) { recent_ = (recent_ << 8) | (c < 0x80 ? c : 0x80); }
    // Whether the last units read were these ASCII characters.
    bool endsWith(const char* s) const;

    const std::size_t limit_;
    State state_ = State::Content;
    Trip trip_ = Trip::None;
    uint32_t recent_ = 0;    // the last four units, the latest lowest, non-ASCII as 0x80
    std::string bang_;       // what followed "<!" so far
    std::size_t length_ = 0; // of the current tag or declaration
    char32_t quote_ = 0;     // the quote open in it
    int depth_ = 0;          // of brackets in the declaration

    // The code unit: width in bytes, byte order, and the bytes of a unit cut by a piece's end.
    bool detected_ = false;
    int width_ = 1;
    bool bigEndian_ = false;
    unsigned char pending_[4] = {};
    int pendingCount_ = 0;
};

} // namespace zarn
