#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zarn {

// What one MAME executable can do, learnt by asking it (-help, -showusage, -showconfig). A MAME
// that answers none of these with an option list is taken to be MAME 0.87, the version whose
// arguments and output formats the program was first built around.
struct MameCapabilities {
    std::string version;                       // e.g. "0.251"; empty when -help named none
    std::set<std::string, std::less<>> options; // option and command names, without the dash
    std::set<std::string, std::less<>> switches; // options that are on/off (take -noX)
    std::map<std::string, std::string, std::less<>> config; // -showconfig: name -> value

    // A MAME that lists its options: today's MAME. Otherwise it answers as 0.87.
    bool modern() const { return !options.empty(); }
    bool knows(std::string_view option) const { return options.contains(option); }
    // Whether the game list is asked for with " -sortname -listxml" (0.87) or " -listxml".
    bool knowsSortName() const { return !modern() || knows("sortname"); }
    bool knowsVerifySets() const { return !modern() || knows("verifysets"); }
    // The -showconfig value of an option, or empty.
    std::string configValue(std::string_view option) const;
    // "MAME v0.251", or "MAME" when the version is unknown.
    std::string displayName() const;
};

// The version named on the first line of -help, e.g. "MAME v0.251 (unknown)" gives "0.251".
std::string ParseHelpVersion(std::string_view helpText);
// The option names of a -showusage listing: every line that starts with "-" and a name.
std::set<std::string, std::less<>> ParseShowUsage(std::string_view usageText);
// The name-value pairs of a -showconfig listing (comments and blank lines skipped, a value in
// double quotes unquoted).
std::map<std::string, std::string, std::less<>> ParseShowConfig(std::string_view configText);
// The capabilities from the three answers; switches are the listed options whose value is 0 or 1.
MameCapabilities CapabilitiesFrom(std::string_view helpText, std::string_view usageText,
                                  std::string_view configText);

// The capabilities of the executable, asked once per path, modification time and size and kept
// for the rest of the run. The three questions run at the same time and together take at most
// kProbeBudgetMs; a MAME that cannot be started or does not answer counts as 0.87.
inline constexpr int kProbeBudgetMs = 2000;
const MameCapabilities& ProbeMame(const std::string& executable);
// Forgets every answer (tests).
void ForgetMameProbes();

// Folders of a ';'-separated MAME path list: $HOME, other $VARIABLES and a leading ~ expanded,
// relative folders taken from mameFolder (which ends with a separator). Empty items skipped.
std::vector<std::string> ExpandMamePathList(std::string_view list, const std::string& mameFolder);

// The folders the MAME at the path names for one of its path options, expanded; none for an old
// MAME or one that cannot be asked.
std::vector<std::string> MameOptionFolders(const std::string& executable, const char* option);

// The arguments that ask this MAME for its game list, and how long it may take.
std::vector<std::string> ListArgumentsFor(const MameCapabilities& caps);
int ListLimitSecondsFor(const MameCapabilities& caps);
// The arguments of the full ROM verification: MAME 0.87's "* -verifysets" (every set, with a
// verdict line each) or today's "-verifyroms".
std::vector<std::string> VerifyArgumentsFor(const MameCapabilities& caps);

// The option arguments of a game start, cut down to what this MAME accepts.
struct AdaptedOptions {
    std::vector<std::string> arguments; // the arguments kept, each one whole
    std::vector<std::vector<std::string>> leftOut; // the options left out, each with its value
};
// Keeps the options the executable knows (or, for "-noX", whose X is an on/off switch), maps a
// renamed option with the same meaning to its new name, and leaves out the rest together with
// their values. With a 0.87 MAME the arguments are returned unchanged.
AdaptedOptions AdaptOptionArgs(const std::vector<std::string>& optionArgs, const MameCapabilities& caps);
// The console line naming the arguments left out, or empty when none were.
std::string LeftOutLine(const AdaptedOptions& adapted, const MameCapabilities& caps);

// Why a ROM name cannot be handed to MAME as a set name, or empty when it can. MAME's set names
// are lowercase letters, digits and "_"; capitals, ".", "+" and an inner "-" pass too, but never a
// leading "-" (MAME would read an option or a command), a blank, a quotation mark, a path
// separator, a control character or anything else.
std::string SetNameProblem(std::string_view name);

} // namespace zarn
