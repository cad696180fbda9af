// The catalogue against what Debian's MAME itself says: the ROM list of a set as its -listroms
// prints it, and the driver status of a few machines as their own -listxml gives it.
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_schema.h"
#include "logic/catalogue_support.h"
#include "logic/test_support.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace zarn;

namespace {

const char* const kMame = "/usr/games/mame";

// MAME's standard output for the arguments; empty when it fails.
std::string mameSays(const QStringList& arguments) {
    QProcess mame;
    mame.setProcessChannelMode(QProcess::SeparateChannels);
    mame.start(QString::fromLatin1(kMame), arguments);
    if (!mame.waitForFinished(60000) || mame.exitCode() != 0)
        return {};
    return mame.readAllStandardOutput().toStdString();
}

// The ROM lines of "-listroms <name>": name, size and, for a dump, CRC(..) SHA1(..).
std::vector<RomFacts> listedRoms(const std::string& text) {
    std::vector<RomFacts> roms;
    std::istringstream in(text);
    std::string line;
    bool table = false;
    while (std::getline(in, line)) {
        if (line.starts_with("Name ")) {
            table = true;
            continue;
        }
        if (!table || line.empty())
            continue;
        std::istringstream fields(line);
        RomFacts rom;
        fields >> rom.name >> rom.size;
        std::string hash;
        while (fields >> hash) {
            if (hash.starts_with("CRC(") && hash.size() == 13)
                rom.crc = hash.substr(4, 8);
            else if (hash.starts_with("SHA1(") && hash.size() == 46)
                rom.sha1 = hash.substr(5, 40);
        }
        roms.push_back(rom);
    }
    return roms;
}

class CatalogueRealMame : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kMame))
            GTEST_SKIP() << kMame << " is missing: this test needs Debian's mame package (scripts/install-deps installs it)";
    }
    test::TempDir dir;
};

} // namespace

TEST_F(CatalogueRealMame, RomsAndDriverStatusAreWhatMameSays) {
    const QStringList machines = {QStringLiteral("pacman"), QStringLiteral("puckman"), QStringLiteral("galaga"),
                                  QStringLiteral("pong"), QStringLiteral("2spicy")};
    const std::string list = mameSays(QStringList{QStringLiteral("-listxml")} + machines);
    ASSERT_FALSE(list.empty());
    const std::string listPath = dir.write("list.xml", list);
    const std::string path = dir.folder() + kCatalogueFileName;
    ASSERT_EQ(test::BuildCatalogue(listPath, path), "");
    Catalogue catalogue(path);
    ASSERT_TRUE(catalogue.ready()) << catalogue.problem();

    // pacman's ROMs, in MAME's order, as -listroms prints them.
    const std::vector<RomFacts> listed = listedRoms(mameSays({QStringLiteral("-listroms"), QStringLiteral("pacman")}));
    ASSERT_EQ(listed.size(), 10u);
    const std::vector<RomFacts> stored = catalogue.roms("pacman");
    ASSERT_EQ(stored.size(), listed.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        SCOPED_TRACE(listed[i].name);
        EXPECT_EQ(std::tie(stored[i].name, stored[i].size, stored[i].crc, stored[i].sha1),
                  std::tie(listed[i].name, listed[i].size, listed[i].crc, listed[i].sha1));
    }

    // Each machine's driver line as its own list gives it, read by Qt's XML reader.
    for (const QString& name : machines) {
        SCOPED_TRACE(name.toStdString());
        const std::string own = dir.write(name.toStdString() + ".xml", mameSays({QStringLiteral("-listxml"), name}));
        const auto expected = test::ReadListWithQt(own);
        ASSERT_TRUE(expected.count(name.toStdString()));
        const MachineFacts& e = expected.at(name.toStdString()).facts;
        const std::optional<MachineFacts> facts = catalogue.machine(name.toStdString());
        ASSERT_TRUE(facts);
        EXPECT_FALSE(e.driverStatus.empty());
        EXPECT_EQ(std::tie(facts->driverStatus, facts->emulation, facts->savestate),
                  std::tie(e.driverStatus, e.emulation, e.savestate));
        EXPECT_EQ(*facts, e);
    }
    EXPECT_EQ(catalogue.machine("pong")->romCount, 0);
    EXPECT_GT(catalogue.machine("2spicy")->diskCount, 0);
}
