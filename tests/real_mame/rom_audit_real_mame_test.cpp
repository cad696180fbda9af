// The ROM set audit against Debian's MAME's own -verifyroms on the same rompath, for the cases
// MAME can judge without real dumps: a set needing no file, sets absent, a set with a wrong file,
// a damaged archive.
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_schema.h"
#include "logic/catalogue_support.h"
#include "logic/test_support.h"
#include "roms/rom_audit.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

using namespace zarn;

namespace {

const char* const kMame = "/usr/games/mame";

std::string mameOutput(const QStringList& arguments) {
    QProcess mame;
    mame.setProcessChannelMode(QProcess::SeparateChannels);
    mame.start(QString::fromLatin1(kMame), arguments);
    if (!mame.waitForFinished(120000))
        return {};
    return mame.readAllStandardOutput().toStdString();
}

// MAME's verdict per set in the table's codes; a set it does not mention was not found.
std::map<std::string, int> mameVerdicts(const std::string& report, const std::vector<std::string>& sets) {
    std::map<std::string, int> verdicts;
    for (const std::string& set : sets)
        verdicts[set] = 4;
    const std::regex line(R"(^romset (\S+) (?:\[\S+\] )?is (good|bad|best available)$)");
    std::istringstream in(report);
    std::string text;
    std::smatch m;
    while (std::getline(in, text))
        if (std::regex_match(text, m, line))
            verdicts[m[1]] = m[2] == "good" ? 0 : m[2] == "bad" ? 1 : 3;
    return verdicts;
}

} // namespace

TEST(RomAuditRealMame, VerdictsEqualMames) {
    if (!std::filesystem::exists(kMame))
        GTEST_SKIP() << kMame << " is not installed";
    const std::vector<std::string> sets{"puckman", "pacman", "pong", "galaga", "mspacman"};
    QStringList names;
    for (const std::string& set : sets)
        names << QString::fromStdString(set);
    test::TempDir dir;
    const std::string list = dir.write("list.xml", mameOutput(QStringList{QStringLiteral("-listxml")} + names));
    const std::string cataloguePath = dir.folder() + kCatalogueFileName;
    ASSERT_EQ(test::BuildCatalogue(list, cataloguePath), "");
    Catalogue catalogue(cataloguePath);
    ASSERT_TRUE(catalogue.ready()) << catalogue.problem();

    // puckman with one ROM of the right name and size but the wrong content; galaga damaged;
    // mspacman a folder with a file of the wrong size; pacman and pong absent.
    const std::string roms = dir.folder() + "roms/";
    std::filesystem::create_directories(roms);
    const auto puckman = catalogue.roms("puckman");
    ASSERT_FALSE(puckman.empty());
    test::writeZip(roms + "puckman.zip",
                   {{puckman.front().name, std::string(static_cast<size_t>(puckman.front().size), '\0')}});
    dir.write("roms/galaga.zip", "PK\3\4 damaged");
    const auto mspacman = catalogue.roms("mspacman");
    ASSERT_FALSE(mspacman.empty());
    dir.write("roms/mspacman/" + mspacman.back().name, "short");

    const std::string report =
        mameOutput(QStringList{QStringLiteral("-rompath"), QString::fromStdString(roms), QStringLiteral("-verifyroms")} +
                   names);
    ASSERT_NE(report.find("romset"), std::string::npos) << report;
    const std::map<std::string, int> expected = mameVerdicts(report, sets);

    RompathIndex rompath;
    ASSERT_TRUE(rompath.addFolder(roms, nullptr));
    RomAudit audit(catalogue, rompath);
    for (const std::string& set : sets)
        EXPECT_EQ(audit.audit(set).code, expected.at(set)) << set << "\n" << report;
}
