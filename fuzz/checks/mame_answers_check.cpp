#include "mame_answers_check.h"

#include "check.h"
#include "mame/mame_capabilities.h"

namespace zarn::fuzz {

namespace {

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

size_t wordCount(std::string_view text) { return OptionWords(text).size(); }

// A small today's MAME: a few options, two of them switches.
MameCapabilities smallMame() {
    MameCapabilities caps;
    caps.options = {"window", "brightness", "volume", "rompath", "cheat", "rotate"};
    caps.switches = {"window", "cheat", "rotate"};
    return caps;
}

} // namespace

void checkMameAnswers(std::string_view data) {
    // The same bytes as each of the three answers.
    const MameCapabilities caps = CapabilitiesFrom(data, data, data);
    ZARN_CHECK(caps.modern() == !caps.options.empty(), "modern means options were listed");
    for (const std::string& name : caps.options) {
        ZARN_CHECK(!name.empty(), "an empty option name");
        for (char c : name)
            ZARN_CHECK(isNameChar(c), "an option name with a character no name has: " + name);
    }
    for (const std::string& name : caps.switches)
        ZARN_CHECK(caps.options.contains(name), "a switch that is no option: " + name);
    for (const auto& [name, value] : caps.config) {
        ZARN_CHECK(!name.empty() && name[0] != '#', "a comment or empty name read as a setting");
        ZARN_CHECK(name.find_first_of(" \t\r\n") == std::string::npos, "a name with a blank: " + name);
    }

    for (const std::string& folder : ExpandMamePathList(data, "/mame/"))
        ZARN_CHECK(!folder.empty() && folder[0] == '/', "a folder that is not absolute: " + folder);

    // Every word of the option text is either kept (maybe renamed) or left out, never lost or made up.
    const std::string args(data);
    const MameCapabilities mame = smallMame();
    const AdaptedOptions adapted = AdaptOptionArgs(args, mame);
    size_t leftOutWords = 0;
    for (const std::string& gone : adapted.leftOut)
        leftOutWords += wordCount(gone);
    ZARN_CHECK(wordCount(args) == wordCount(adapted.text) + leftOutWords, "words lost or made up");
    ZARN_CHECK(AdaptOptionArgs(args, MameCapabilities{}).text == args, "MAME 0.87 must get the text unchanged");
}

} // namespace zarn::fuzz
