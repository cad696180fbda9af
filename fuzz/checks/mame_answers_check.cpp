#include "mame_answers_check.h"

#include "check.h"
#include "mame/mame_capabilities.h"

#include <string>
#include <vector>

namespace zarn::fuzz {

namespace {

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The bytes as arguments: one per line, blanks and all.
std::vector<std::string> argumentsOf(std::string_view text) {
    std::vector<std::string> arguments;
    while (!text.empty()) {
        const size_t lf = text.find('\n');
        arguments.emplace_back(text.substr(0, lf));
        if (lf == std::string_view::npos)
            break;
        text.remove_prefix(lf + 1);
    }
    return arguments;
}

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

    // Every option argument is either kept (maybe renamed) or left out, never lost or made up.
    const std::vector<std::string> args = argumentsOf(data);
    const MameCapabilities mame = smallMame();
    const AdaptedOptions adapted = AdaptOptionArgs(args, mame);
    size_t leftOutWords = 0;
    for (const std::vector<std::string>& gone : adapted.leftOut) {
        ZARN_CHECK(!gone.empty(), "an empty group left out");
        leftOutWords += gone.size();
    }
    ZARN_CHECK(args.size() == adapted.arguments.size() + leftOutWords, "arguments lost or made up");
    ZARN_CHECK(AdaptOptionArgs(args, MameCapabilities{}).arguments == args, "MAME 0.87 must get them unchanged");

    // A name let through as a set name can never be read by MAME as an option or split anywhere.
    if (SetNameProblem(data).empty()) {
        ZARN_CHECK(!data.empty() && data[0] != '-', "a set name that MAME would read as an option");
        for (char c : data)
            ZARN_CHECK(isNameChar(c) || c == '.' || c == '+' || c == '-', "a set name with a character MAME's never hold");
    }
}

} // namespace zarn::fuzz
