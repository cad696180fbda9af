#include "core/xml_text.h"

#include <gtest/gtest.h>

using zarn::DecodeXmlText;

TEST(XmlText, DecodesReferencesAndKeepsWhatIsNone) {
    struct Case {
        const char* raw;
        const char* decoded;
    };
    const Case cases[] = {
        {"plain text", "plain text"},
        {"", ""},
        {"Asuka &amp; Asuka", "Asuka & Asuka"},
        {"&lt;unknown&gt;", "<unknown>"},
        {"&quot;q&quot; &apos;a&apos;", "\"q\" 'a'"},
        {"line&#10;break", "line\nbreak"},
        {"&#x41;&#X42;&#x6a;", "ABj"},
        {"caf&#233;", "caf\xC3\xA9"},                 // two bytes of UTF-8
        {"&#x20AC;", "\xE2\x82\xAC"},                 // three
        {"&#x1F47E;", "\xF0\x9F\x91\xBE"},            // four
        {"&#x10FFFF;", "\xF4\x8F\xBF\xBF"},           // the last character there is
        // Decoded once: a reference that decodes to '&' does not start another one.
        {"&amp;#10;", "&#10;"},
        {"&amp;amp;", "&amp;"},
        // Not references: kept as they stand, nothing lost.
        {"a & b", "a & b"},
        {"&amp", "&amp"},
        {"&nbsp;", "&nbsp;"},
        {"&AMP;", "&AMP;"},
        {"&;", "&;"},
        {"&#;", "&#;"},
        {"&#x;", "&#x;"},
        {"&#12a;", "&#12a;"},
        {"&#0;", "&#0;"},                 // no character
        {"&#xD800;", "&#xD800;"},         // half of a surrogate pair
        {"&#x110000;", "&#x110000;"},     // beyond Unicode
        {"&#99999999999999999999;", "&#99999999999999999999;"},
        {"&&amp;&", "&&&"},
        {"trailing &", "trailing &"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeXmlText(c.raw), c.decoded) << c.raw;
}

TEST(XmlText, AssignReplacesWhatTheStringHeld) {
    std::string out = "old text that is longer";
    zarn::AssignXmlDecoded(out, "R&amp;D");
    EXPECT_EQ(out, "R&D");
}
