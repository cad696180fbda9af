// The ROM set audit against Debian's MAME's own -verifyroms on the same rompath, for the cases
// MAME can judge without real dumps: a set needing no file, sets absent, a set with a wrong file,
// a damaged archive, an empty one, a file missing, in zip, 7z and folders, merged and split.
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_schema.h"
#include "logic/catalogue_support.h"
#include "logic/test_support.h"
#include "roms/rom_audit.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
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

QStringList argumentsOf(const std::vector<std::string>& sets) {
    QStringList names;
    for (const std::string& set : sets)
        names << QString::fromStdString(set);
    return names;
}

// The catalogue of MAME's own list of the sets, made in the folder; empty when it cannot be made.
std::string catalogueOf(const test::TempDir& dir, const std::vector<std::string>& sets) {
    const std::string list =
        dir.write("list.xml", mameOutput(QStringList{QStringLiteral("-listxml")} + argumentsOf(sets)));
    const std::string path = dir.folder() + kCatalogueFileName;
    const std::string error = test::BuildCatalogue(list, path);
    EXPECT_EQ(error, "");
    return error.empty() ? path : std::string();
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
    const QStringList names = argumentsOf(sets);
    test::TempDir dir;
    const std::string cataloguePath = catalogueOf(dir, sets);
    ASSERT_FALSE(cataloguePath.empty());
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

namespace {

enum class Form { Zip, SevenZ, Folder };
enum class Damage {
    Absent,      // no archive or folder at all
    Empty,       // there, holding nothing
    Corrupt,     // not an archive
    FileMissing, // every own file but the first, each of the right size and wrong content
    WrongFiles,  // every own file, each of the right size and wrong content
};

// One set's place in a rompath. With merged, a clone's own files go into its parent's place.
struct Placed {
    const char* set;
    Form form;
    Damage damage;
    bool merged = false;
};

using Files = std::vector<std::pair<std::string, std::string>>;

// A set's own files (those not taken from a parent or BIOS), dumped ones only, each name once (a
// BIOS lists one name for several versions), zeros as content.
Files ownFiles(Catalogue& catalogue, const std::string& set) {
    Files files;
    for (const RomFacts& rom : catalogue.roms(set))
        if (rom.merge.empty() && rom.status != "nodump" &&
            std::none_of(files.begin(), files.end(), [&](const auto& f) { return f.first == rom.name; }))
            files.emplace_back(rom.name, std::string(static_cast<size_t>(std::max<std::int64_t>(rom.size, 0)), '\0'));
    return files;
}

void place(Catalogue& catalogue, const Placed& p, std::map<std::string, Files>& places,
           std::map<std::string, std::pair<Form, Damage>>& forms) {
    Files files = ownFiles(catalogue, p.set);
    if (p.damage == Damage::FileMissing && !files.empty())
        files.erase(files.begin());
    const auto facts = catalogue.machine(p.set);
    const std::string home = p.merged && facts && !facts->cloneOf.empty() ? facts->cloneOf : p.set;
    Files& held = places[home];
    held.insert(held.end(), files.begin(), files.end());
    if (!forms.count(home))
        forms[home] = {p.form, p.damage};
}

void writePlaces(test::TempDir& dir, const std::map<std::string, Files>& places,
                 const std::map<std::string, std::pair<Form, Damage>>& forms) {
    const std::string roms = dir.folder() + "roms/";
    for (const auto& [home, files] : places) {
        const auto [form, damage] = forms.at(home);
        const std::string ext = form == Form::Zip ? ".zip" : form == Form::SevenZ ? ".7z" : "";
        if (damage == Damage::Absent)
            continue;
        if (damage == Damage::Corrupt) {
            dir.write("roms/" + home + (form == Form::Folder ? ".zip" : ext),
                      form == Form::SevenZ ? std::string("7z\xBC\xAF\x27\x1C damaged") : std::string("PK\3\4 damaged"));
            continue;
        }
        const Files held = damage == Damage::Empty ? Files{} : files;
        if (form == Form::Zip)
            test::writeZip(roms + home + ext, held, true);
        else if (form == Form::SevenZ)
            test::write7z(roms + home + ext, held);
        else {
            std::filesystem::create_directories(roms + home);
            for (const auto& [name, bytes] : held)
                dir.write("roms/" + home + "/" + name, bytes);
        }
    }
}

} // namespace

TEST(RomAuditRealMame, VerdictsEqualMamesAcrossFormsAndDamage) {
    if (!std::filesystem::exists(kMame))
        GTEST_SKIP() << kMame << " is not installed";
    // A parent, its clone with merged ROMs, a BIOS set and a game using it, a set with a ROM never
    // dumped (and devices), a machine needing no file.
    const std::vector<std::string> sets{"puckman", "pacman", "playch10", "pc_smb", "indy800", "pong"};
    const QStringList names = argumentsOf(sets);
    test::TempDir listDir;
    const std::string cataloguePath = catalogueOf(listDir, sets);
    ASSERT_FALSE(cataloguePath.empty());
    Catalogue catalogue(cataloguePath);
    ASSERT_TRUE(catalogue.ready()) << catalogue.problem();

    using F = Form;
    using D = Damage;
    struct Case {
        const char* what;
        std::vector<Placed> placed;
    };
    const std::vector<Case> cases{
        {"split, wrong files in each form",
         {{"puckman", F::Zip, D::WrongFiles}, {"pacman", F::SevenZ, D::WrongFiles},
          {"playch10", F::Folder, D::WrongFiles}, {"pc_smb", F::Zip, D::WrongFiles},
          {"indy800", F::SevenZ, D::WrongFiles}}},
        {"split, a file missing in each form",
         {{"puckman", F::SevenZ, D::FileMissing}, {"pacman", F::Folder, D::FileMissing},
          {"playch10", F::Zip, D::FileMissing}, {"pc_smb", F::Folder, D::FileMissing},
          {"indy800", F::Zip, D::FileMissing}}},
        {"empty archives and folders",
         {{"puckman", F::Zip, D::Empty}, {"pacman", F::SevenZ, D::Empty}, {"playch10", F::Folder, D::Empty},
          {"pc_smb", F::SevenZ, D::Empty}, {"indy800", F::Folder, D::Empty}}},
        {"damaged archives",
         {{"puckman", F::SevenZ, D::Corrupt}, {"pacman", F::Zip, D::WrongFiles}, {"playch10", F::Zip, D::Corrupt},
          {"pc_smb", F::Zip, D::WrongFiles}, {"indy800", F::Zip, D::Corrupt}}},
        {"merged clone in its parent's zip, BIOS absent",
         {{"puckman", F::Zip, D::WrongFiles}, {"pacman", F::Zip, D::WrongFiles, true},
          {"playch10", F::Zip, D::Absent}, {"pc_smb", F::SevenZ, D::WrongFiles}}},
        {"merged clone missing a file in its parent's folder, game absent",
         {{"puckman", F::Folder, D::WrongFiles}, {"pacman", F::Folder, D::FileMissing, true},
          {"playch10", F::SevenZ, D::WrongFiles}, {"pc_smb", F::Zip, D::Absent}}},
        {"parent absent, only the clone's own files",
         {{"pacman", F::Zip, D::WrongFiles}, {"indy800", F::Folder, D::FileMissing}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        std::map<std::string, Files> places;
        std::map<std::string, std::pair<Form, Damage>> forms;
        for (const Placed& p : c.placed)
            place(catalogue, p, places, forms);
        const std::string roms = dir.folder() + "roms/";
        std::filesystem::create_directories(roms);
        writePlaces(dir, places, forms);
        const std::string report = mameOutput(
            QStringList{QStringLiteral("-rompath"), QString::fromStdString(roms), QStringLiteral("-verifyroms")} +
            names);
        ASSERT_NE(report.find("romset"), std::string::npos) << report;
        const std::map<std::string, int> expected = mameVerdicts(report, sets);
        RompathIndex rompath;
        ASSERT_TRUE(rompath.addFolder(roms, nullptr));
        RomAudit audit(catalogue, rompath);
        for (const std::string& set : sets) {
            const SetVerdict verdict = audit.audit(set);
            std::string why;
            for (const std::string& line : verdict.why)
                why += "  " + line + "\n";
            EXPECT_EQ(verdict.code, expected.at(set)) << set << "\n" << why << report;
        }
    }
}
