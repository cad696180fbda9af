/*
 * Learns what one MAME executable accepts by running it with -help, -showusage and -showconfig
 * side by side, parsing the three answers into a MameCapabilities, and caching the result per
 * path, modification time and size behind a mutex. The rest turns those capabilities into
 * arguments: which list and verify commands to use, how long a list may run, and which start
 * options to keep, rename or leave out. A MAME whose -showusage yields no option names counts as
 * 0.87, and every adapter then falls back to the 0.87 forms. Small ASCII scanners working on
 * string_views serve all the parsers.
 */
#include "mame/mame_capabilities.h"

#include "core/paths.h"
#include "mame/list_import.h"
#include "mame/run_captured.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <tuple>

namespace zarn {

namespace {

// Today's MAME prints its whole list in about ten seconds, but a slow disk or machine may take
// several times that; MAME 0.87 keeps its own limit.
constexpr int kModernListLimitSeconds = 300;
// More than any honest answer to the three questions (a -showconfig is some 30 KB).
constexpr qint64 kMaxAnswerBytes = 8 << 20;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// ASCII only and independent of the locale, so a byte above 0x7f never counts as a name character.
bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Calls f for every line of text (without its CR/LF).
template <typename F> void forEachLine(std::string_view text, F&& f) {
    // A last line without LF is still passed; a trailing LF adds no empty last line, but blank
    // lines inside the text are passed as empty views.
    while (!text.empty()) {
        const size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        f(line);
        if (lf == std::string_view::npos)
            break;
        text.remove_prefix(lf + 1);
    }
}

// ---- the option text of a game start

// The 0.87 options that take a value, so that one MAME no longer knows leaves with its value.
bool takesValueIn087(std::string_view name) {
    // Consulted only for an option that is being left out; a kept option's value is judged by the
    // probed switches instead, in AdaptOptionArgs.
    static constexpr std::array<std::string_view, 11> names{
        "snapshot_directory", "rompath", "full_screen_brightness", "gamma", "effect", "ctrlr",
        "samplerate", "volume", "d3dscan", "d3dfilter", "d3deffect"};
    for (std::string_view n : names)
        if (n == name)
            return true;
    return false;
}

// Options of 0.87 whose meaning today's MAME keeps under another name.
std::string_view renamedOption(std::string_view name) {
    // An empty result means no rename is known, which AdaptOptionArgs tests before asking caps
    // about it.
    if (name == "full_screen_brightness")
        return "brightness";
    if (name == "nonorotate") // "do rotate", today's -rotate
        return "rotate";
    return {};
}


// A dash followed by a digit is a value such as -32, not an option; a lone "-" is no option
// either.
bool isOptionWord(std::string_view word) { return word.size() > 1 && word[0] == '-' && !isDigit(word[1]); }

// ---- asking MAME

struct ProbeKey {
    // Path, modification time in milliseconds and size together, so an executable replaced in
    // place is asked again instead of being answered from the cache.
    std::string path;
    long long modified = 0;
    long long size = 0;
    bool operator<(const ProbeKey& o) const {
        return std::tie(path, modified, size) < std::tie(o.path, o.modified, o.size);
    }
};

std::mutex& probeMutex() {
    static std::mutex m;
    return m;
}
// Entries are held by unique_ptr and removed only by ForgetMameProbes, so a reference handed out
// by ProbeMame stays valid until then.
std::map<ProbeKey, std::unique_ptr<MameCapabilities>>& probeCache() {
    static std::map<ProbeKey, std::unique_ptr<MameCapabilities>> cache;
    return cache;
}

// Runs the three questions side by side and returns their standard output (empty for a question
// not answered within the budget).
std::array<std::string, 3> askMame(const QString& program, const QString& folder) {
    const std::array<const char*, 3> questions{"-help", "-showusage", "-showconfig"};
    std::array<std::unique_ptr<QProcess>, 3> processes;
    // All three are started before any is waited for, so they run at the same time and share the
    // one deadline below.
    for (size_t i = 0; i < questions.size(); ++i) {
        auto& p = processes[i];
        p = std::make_unique<QProcess>();
        p->setProgram(program);
        p->setArguments({QString::fromLatin1(questions[i])});
        p->setWorkingDirectory(folder);
        p->setStandardInputFile(QProcess::nullDevice());
        p->setStandardErrorFile(QProcess::nullDevice());
        p->start();
    }
    const QDeadlineTimer deadline(kProbeBudgetMs);
    std::array<std::string, 3> answers;
    for (size_t i = 0; i < questions.size(); ++i) {
        QProcess& p = *processes[i];
        // The remaining time is clamped to at least 1 ms because Qt reads -1 as "wait forever"; a
        // question whose process fails to start keeps an empty answer.
        if (!p.waitForStarted(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1))))
            continue;
        QByteArray out;
        // Read as it comes, so that a long answer never blocks MAME on a full pipe.
        while (p.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            // Each pass waits for output or the deadline; once the deadline passes, the loop ends
            // and the process is killed below.
            p.waitForReadyRead(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)));
            out += p.readAllStandardOutput();
            // 8 << 20 is 8 MiB; past it, reading stops and the answer is cut to that size.
            if (out.size() > kMaxAnswerBytes)
                break;
        }
        // Still running means the budget ran out or the size cap was hit, so it is killed and the
        // partial output is kept; otherwise the bytes left in the pipe after exit are collected.
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(1000);
        } else {
            out += p.readAllStandardOutput();
        }
        if (out.size() > kMaxAnswerBytes)
            out.truncate(kMaxAnswerBytes);
        answers[i] = out.toStdString();
    }
    return answers;
}

} // namespace

// The transparent std::less<> comparator lets the string_view be looked up without building a
// std::string.
std::string MameCapabilities::configValue(std::string_view option) const {
    const auto it = config.find(option);
    return it == config.end() ? std::string() : it->second;
}

std::string MameCapabilities::displayName() const { return version.empty() ? "MAME" : "MAME v" + version; }

std::string ParseHelpVersion(std::string_view helpText) {
    // The first line that says anything.
    std::string_view first;
    forEachLine(helpText, [&](std::string_view line) {
        if (first.empty() && !trimmed(line).empty())
            first = line;
    });
    // Takes the first "v" that starts a word and is followed by a number with a dot: "MAME v0.251
    // (unknown)" gives 0.251, while the v in "dev1.2" (preceded by a name character) and a bare
    // "v2" (no dot) are passed over.
    for (size_t v = first.find('v'); v != std::string_view::npos; v = first.find('v', v + 1)) {
        size_t end = v + 1;
        while (end < first.size() && (isDigit(first[end]) || first[end] == '.'))
            ++end;
        const std::string_view number = first.substr(v + 1, end - v - 1);
        if (!number.empty() && isDigit(number.front()) && number.find('.') != std::string_view::npos &&
            (v == 0 || !isNameChar(first[v - 1])))
            return std::string(number);
    }
    return {};
}

std::set<std::string, std::less<>> ParseShowUsage(std::string_view usageText) {
    std::set<std::string, std::less<>> names;
    forEachLine(usageText, [&](std::string_view line) {
        // "-rompath   path list" gives rompath; "--help" (a dash after the dash) and "-a=b" (a
        // non-blank after the name) give nothing.
        if (line.size() < 2 || line[0] != '-' || !isNameChar(line[1]))
            return;
        size_t end = 1;
        while (end < line.size() && isNameChar(line[end]))
            ++end;
        // A name is followed by its description (or nothing), never by other characters.
        if (end < line.size() && !isBlank(line[end]))
            return;
        names.emplace(line.substr(1, end - 1));
    });
    return names;
}

std::map<std::string, std::string, std::less<>> ParseShowConfig(std::string_view configText) {
    std::map<std::string, std::string, std::less<>> values;
    forEachLine(configText, [&](std::string_view line) {
        line = trimmed(line);
        // A "#" line is a comment. "rompath  \"roms;bios\"" gives rompath -> roms;bios, a name
        // alone gives an empty value, and a repeated name keeps its last value.
        if (line.empty() || line[0] == '#')
            return;
        size_t end = 0;
        while (end < line.size() && !isBlank(line[end]))
            ++end;
        const std::string_view name = line.substr(0, end);
        std::string_view value = trimmed(line.substr(end));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        values.insert_or_assign(std::string(name), std::string(value));
    });
    return values;
}

MameCapabilities CapabilitiesFrom(std::string_view helpText, std::string_view usageText,
                                  std::string_view configText) {
    MameCapabilities caps;
    caps.version = ParseHelpVersion(helpText);
    caps.options = ParseShowUsage(usageText);
    caps.config = ParseShowConfig(configText);
    // A name X with the value 1 in -showconfig and -X in -showusage becomes a switch, so -noX is
    // accepted and -X takes no value; a 0/1 value for a name absent from -showusage makes no
    // switch.
    for (const auto& [name, value] : caps.config)
        if ((value == "0" || value == "1") && caps.options.contains(name))
            caps.switches.insert(name);
    return caps;
}

const MameCapabilities& ProbeMame(const std::string& executable) {
    // A path that is not a file gets this shared empty set, which counts as 0.87, without running
    // anything or touching the cache.
    static const MameCapabilities unknown;
    const QFileInfo info(QString::fromStdString(executable));
    if (!info.isFile())
        return unknown;
    ProbeKey key{info.absoluteFilePath().toStdString(), info.lastModified().toMSecsSinceEpoch(), info.size()};
    // The lock is held while MAME is asked, so a second probe of the same new executable waits up
    // to kProbeBudgetMs and then finds the cached entry instead of running it again.
    std::lock_guard lock(probeMutex());
    auto& cache = probeCache();
    if (const auto it = cache.find(key); it != cache.end())
        return *it->second;
    // Each question runs with the executable's folder as its working directory; an unanswered
    // question leaves an empty text, which the parsers turn into empty results.
    const auto answers = askMame(info.absoluteFilePath(), info.absolutePath());
    auto caps = std::make_unique<MameCapabilities>(CapabilitiesFrom(answers[0], answers[1], answers[2]));
    return *cache.emplace(std::move(key), std::move(caps)).first->second;
}

void ForgetMameProbes() {
    std::lock_guard lock(probeMutex());
    probeCache().clear();
}

std::vector<std::string> ExpandMamePathList(std::string_view list, const std::string& mameFolder) {
    std::vector<std::string> folders;
    const char* homeValue = std::getenv("HOME");
    const std::string home = homeValue ? homeValue : "";
    // Example with HOME=/home/u and mameFolder "/opt/mame/": "$HOME/roms; roms;;~/art" gives
    // /home/u/roms, /opt/mame/roms and /home/u/art; the empty item is skipped.
    while (true) {
        const size_t semicolon = list.find(';');
        const std::string_view item = trimmed(list.substr(0, semicolon));
        if (!item.empty()) {
            std::string folder;
            size_t i = 0;
            // ~ is expanded only when it stands alone or before "/", so ~user stays literal.
            if (item[0] == '~' && (item.size() == 1 || item[1] == '/')) {
                folder = home;
                i = 1;
            }
            while (i < item.size()) {
                // A $ not followed by a name character is copied as it is; an unset variable
                // expands to nothing.
                if (item[i] == '$' && i + 1 < item.size() && isNameChar(item[i + 1])) {
                    size_t end = i + 1;
                    while (end < item.size() && isNameChar(item[end]))
                        ++end;
                    const std::string name(item.substr(i + 1, end - i - 1));
                    if (const char* value = std::getenv(name.c_str()))
                        folder += value;
                    i = end;
                } else {
                    folder += item[i++];
                }
            }
            // mameFolder is prepended as plain text, so it must end with a separator.
            if (!std::filesystem::path(folder).is_absolute())
                folder = mameFolder + folder;
            folders.push_back(std::move(folder));
        }
        if (semicolon == std::string_view::npos)
            break;
        list.remove_prefix(semicolon + 1);
    }
    return folders;
}

std::vector<std::string> ListArgumentsFor(const MameCapabilities& caps) {
    // knowsSortName is also true for a 0.87 MAME, which therefore gets -sortname before -listxml.
    if (caps.knowsSortName())
        return {"-sortname", "-listxml"};
    return {"-listxml"};
}

int ListLimitSecondsFor(const MameCapabilities& caps) {
    return caps.modern() ? kModernListLimitSeconds : kListLimitSeconds;
}

std::vector<std::string> VerifyArgumentsFor(const MameCapabilities& caps) {
    if (caps.knowsVerifySets())
        return {"*", "-verifysets"};
    return {"-verifyroms"};
}

AdaptedOptions AdaptOptionArgs(const std::vector<std::string>& words, const MameCapabilities& caps) {
    AdaptedOptions adapted;
    // A 0.87 MAME lists no options, so nothing can be checked and the words pass unchanged.
    if (!caps.modern()) {
        adapted.arguments = words;
        return adapted;
    }
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (!isOptionWord(word)) {
            adapted.arguments.push_back(word); // a value whose option kept it
            continue;
        }
        const std::string_view name = std::string_view(word).substr(1);
        std::string newName;
        // Three ways to keep an option, tried in order: known as it is, known under its renamed
        // name, or -noX where X is a probed switch.
        if (caps.knows(name))
            newName = name;
        else if (const std::string_view renamed = renamedOption(name); !renamed.empty() && caps.knows(renamed))
            newName = renamed;
        else if (name.starts_with("no") && caps.switches.contains(name.substr(2)))
            newName = name;

        if (newName.empty()) {
            // Left out with its value, and with any words after it that no option takes: alone they
            // would read as a system name.
            std::vector<std::string> gone{word};
            // Example: "-d3dscan 3 x" on a MAME that knows none of it leaves out all three words:
            // -d3dscan because it is unknown, 3 as its 0.87 value and x because no option takes
            // it.
            if (takesValueIn087(name) && i + 1 < words.size())
                gone.push_back(words[++i]);
            while (i + 1 < words.size() && !isOptionWord(words[i + 1]))
                gone.push_back(words[++i]);
            adapted.leftOut.push_back(std::move(gone));
            continue;
        }
        adapted.arguments.push_back("-" + newName);
        // A known option that is no switch takes the next word as its value, even one that
        // starts with a dash (-volume -32).
        const bool takesValue = caps.knows(newName) && !caps.switches.contains(newName);
        // "-volume -32" keeps both words; with rotate known as a switch, "-nonorotate" becomes
        // "-rotate" and takes no value, and a kept -noX takes none because caps does not know noX
        // itself.
        if (takesValue && i + 1 < words.size())
            adapted.arguments.push_back(words[++i]);
    }
    return adapted;
}

std::string LeftOutLine(const AdaptedOptions& adapted, const MameCapabilities& caps) {
    if (adapted.leftOut.empty())
        return {};
    // Example: "Options unknown to MAME v0.251, left out: -d3dscan 3 x", each group quoted by
    // ArgumentsText where needed.
    std::string line = "Options unknown to " + caps.displayName() + ", left out:";
    for (const std::vector<std::string>& gone : adapted.leftOut)
        line += " " + ArgumentsText(gone);
    return line;
}

std::string SetNameProblem(std::string_view name) {
    // Shown in quotation marks, control characters as "?", so the message stays one line.
    std::string shown = "The ROM name \"";
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        shown += u < ' ' || u == 0x7f ? '?' : c;
    }
    shown += '"';
    // The checks run in order and the first failure names the problem: empty, then a leading dash,
    // then the first offending character from left to right.
    if (name.empty())
        return shown + " is empty";
    if (name.front() == '-')
        return shown + " starts with \"-\", so MAME would take it for an option";
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < ' ' || u == 0x7f)
            return shown + " holds a control character";
        if (c == ' ')
            return shown + " holds a blank";
        if (c == '"' || c == '\'')
            return shown + " holds a quotation mark";
        if (c == '/' || c == '\\')
            return shown + " holds a path separator";
        // Bytes from 0x80 up are reported before the general check, so a multi-byte character is
        // not quoted as a single stray byte.
        if (u >= 0x80)
            return shown + " holds a character that no MAME set name holds";
        if (!isNameChar(c) && c != '.' && c != '+' && c != '-')
            return shown + " holds \"" + std::string(1, c) + "\", which no MAME set name holds";
    }
    return {};
}

std::vector<std::string> MameOptionFolders(const std::string& executable, const char* option) {
    const MameCapabilities& mame = ProbeMame(executable);
    // An old or unanswering MAME gives no folders; an option absent from -showconfig gives none
    // either, because an empty path list expands to nothing.
    if (!mame.modern())
        return {};
    return ExpandMamePathList(mame.configValue(option), folderOf(executable));
}

} // namespace zarn
