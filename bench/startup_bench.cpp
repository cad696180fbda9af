// The whole start-up of the built program in a private X server (Xvfb): from starting the process
// to the grid's first paint of a table of 45,000 games with its machine catalogue, against the
// same program starting on an empty folder; and the same start with every filter restored from
// zarn.ini. The program times itself when ZARN_STARTUP_TIMING is set and quits after that paint;
// its own steps go to standard error. Prints a note and nothing else when Xvfb is missing.
#include "bench_support.h"

#include "catalogue/catalogue_schema.h"
#include "catalogue/catalogue_writer.h"
#include "catalogue/list_stamp.h"
#include "core/paths.h"
#include "settings/favourites.h"
#include "settings/ini_file.h"
#include "settings/view_settings.h"
#include "table/table_file.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zarn;

namespace {

constexpr int kGames = 45000;
constexpr int kRounds = 5;
constexpr int kTimeoutMs = 60000;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "startup_bench: %s\n", what.c_str());
    std::exit(1);
}

bool onPath(const char* tool) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "/usr/bin:/bin";
    size_t at = 0;
    while (at <= rest.size()) {
        const size_t colon = std::min(rest.find(':', at), rest.size());
        const std::string candidate = rest.substr(at, colon - at) + "/" + tool;
        if (::access(candidate.c_str(), X_OK) == 0)
            return true;
        at = colon + 1;
    }
    return false;
}

// A private X server on a display it picks itself.
class Xvfb {
public:
    Xvfb() {
        int fds[2];
        if (::pipe(fds) != 0)
            fail("no pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                     "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number.push_back(c);
        ::close(fds[0]);
        if (number.empty())
            fail("Xvfb did not start");
        display_ = ":" + number;
    }
    ~Xvfb() {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

struct Start {
    double seconds = 0; // from starting the process to the line of its first paint
    std::string steps;  // the program's own lines
};

// Starts the program in its folder and reads its standard error until it quits.
Start startOnce(const std::string& program, const std::string& display) {
    int fds[2];
    if (::pipe(fds) != 0)
        fail("no pipe");
    const auto begin = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::dup2(fds[1], 2);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::setenv("DISPLAY", display.c_str(), 1);
        ::setenv("ZARN_STARTUP_TIMING", "1", 1);
        ::unsetenv("QT_QPA_PLATFORM");
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    Start start;
    std::string output;
    bool painted = false;
    pollfd poll{fds[0], POLLIN, 0};
    for (;;) {
        if (::poll(&poll, 1, kTimeoutMs) <= 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            fail("the program did not show its table within a minute:\n" + output);
        }
        char buffer[4096];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        output.append(buffer, static_cast<size_t>(n));
        if (!painted && output.find("startup: first paint") != std::string::npos) {
            painted = true;
            start.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        }
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!painted || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail("the program ended without showing its table:\n" + output);
    for (size_t at = output.find("startup: "); at != std::string::npos; at = output.find("startup: ", at + 1))
        start.steps += output.substr(at + 9, output.find('\n', at) - at - 9) + "; ";
    return start;
}

// A catalogue for the table's games, in today's -listxml shape: clones as the table says, a third
// of the machines mechanical, one in a hundred a BIOS, fewer than half with a good driver.
void writeCatalogue(const GameTable& table, const std::string& path) {
    CatalogueWriter writer;
    if (!writer.begin(path))
        fail(writer.error());
    writer.acceptLine("<mame build=\"0.251 (bench)\" debug=\"no\" mameconfig=\"10\">");
    const int rom = ColumnIndex("ROM");
    const int clone = ColumnIndex("Clone Of");
    static const char* drivers[] = {"good", "imperfect", "preliminary", "good", "preliminary"};
    for (int r = 1; r < table.rowCount(); ++r) {
        const std::string& name = table.cell(rom, r);
        if (name.empty())
            continue;
        std::string line = "\t<machine name=\"" + name + "\" sourcefile=\"bench.cpp\"";
        if (!table.cell(clone, r).empty())
            line += " cloneof=\"" + table.cell(clone, r) + "\"";
        if (r % 3 == 0)
            line += " ismechanical=\"yes\"";
        if (r % 100 == 0)
            line += " isbios=\"yes\"";
        writer.acceptLine(line + ">");
        writer.acceptLine("\t\t<description>" + table.cell(ColumnIndex("Description"), r) + "</description>");
        for (int f = 0; f < 4; ++f)
            writer.acceptLine("\t\t<rom name=\"" + name + "." + std::to_string(f) +
                              "\" size=\"4096\" crc=\"0badf00d\" sha1=\"0123456789abcdef0123456789abcdef01234567\"/>");
        writer.acceptLine("\t\t<input players=\"" + std::to_string(1 + r % 4) + "\" coins=\"1\"/>");
        writer.acceptLine(std::string("\t\t<driver status=\"") + drivers[r % 5] + "\" emulation=\"good\"/>");
        writer.acceptLine("\t</machine>");
    }
    writer.acceptLine("</mame>");
    writer.setListStamp(ListStampOf(table));
    if (!writer.commit())
        fail(writer.error());
}

// A program folder: the built program linked in, and the files a user's start finds there.
std::string programFolder(const std::string& name, const std::string& program) {
    const std::string folder = bench::scratchFolder(name);
    const std::string linked = folder + "zarn";
    std::error_code error;
    std::filesystem::create_hard_link(program, linked, error);
    if (error)
        std::filesystem::copy_file(program, linked, error);
    if (error)
        fail("cannot place the program in " + folder + ": " + error.message());
    return folder;
}

void writeGames(const std::string& folder, const GameTable& table) {
    WriteTableDataFile(table, folder + "zarn_data.dat");
    writeCatalogue(table, folder + kCatalogueFileName);
    std::string favourites;
    for (int r = 1; r < table.rowCount(); r += 90)
        favourites = FavouritesTextWith(favourites, table.cell(ColumnIndex("ROM"), r), true);
    if (!writeFileAtomically(folder + kFavouritesFileName, favourites))
        fail("cannot write the favourites in " + folder);
}

void writeEveryFilter(const std::string& folder) {
    ViewFilters every;
    every.text = "s";
    every.availableOnly = every.workingOnly = every.hideClones = true;
    every.hideMechanical = every.hideBiosAndDevices = every.favouritesOnly = true;
    every.category = "Shooter";
    every.players = 2;
    IniFile ini(folder + "zarn.ini");
    WriteViewFilters(every, ini);
    ini.save();
}

} // namespace

int main() {
    if (!onPath("Xvfb")) {
        std::printf("startup benchmark skipped: Xvfb is not installed\n");
        return 0;
    }
    const std::string program = ZARN_PROGRAM;
    const std::string empty = programFolder("startup-empty", program) + "zarn";
    const std::string full = programFolder("startup-45k", program);
    const std::string filtered = programFolder("startup-45k-filtered", program);
    const GameTable table = bench::generateTable(kGames);
    writeGames(full, table);
    writeGames(filtered, table);
    writeEveryFilter(filtered);

    const Xvfb x;
    struct Case {
        std::string program;
        Start best;
    };
    Case cases[] = {{empty, {}}, {full + "zarn", {}}, {filtered + "zarn", {}}};
    // One start each first, so fonts and files are in the caches for every case alike.
    for (Case& c : cases)
        startOnce(c.program, x.display());
    for (Case& c : cases)
        c.best.seconds = 1e30;
    // Taken in turns, so a busy moment of the machine falls on every case alike.
    for (int round = 0; round < kRounds; ++round) {
        for (Case& c : cases) {
            const Start start = startOnce(c.program, x.display());
            if (start.seconds < c.best.seconds)
                c.best = start;
        }
    }
    bench::reportRatio("startup-45k", cases[1].best.seconds, cases[0].best.seconds);
    bench::reportRatio("startup-45k-filters-restored", cases[2].best.seconds, cases[1].best.seconds);
    bench::reportValue("startup-45k-filters-added", (cases[2].best.seconds - cases[1].best.seconds) * 1000, "ms");
    std::fflush(stdout);
    std::fprintf(stderr, "steps, empty: %s\nsteps, 45k: %s\nsteps, 45k with filters: %s\n", cases[0].best.steps.c_str(),
                 cases[1].best.steps.c_str(), cases[2].best.steps.c_str());
    return 0;
}
