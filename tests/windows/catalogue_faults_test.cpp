// A refresh whose machine catalogue cannot be written: the table and its catalogue are one, so
// the old table, its file and the old catalogue all stay, and one box says where and why.
#ifndef _WIN32

#include "windows/window_fixture.h"

#include "catalogue/catalogue_schema.h"
#include "catalogue/list_stamp.h"
#include "console/console_window.h"
#include "logic/faulty_folder.h"
#include "settings/paths_dialog.h"
#include "table/game_table_model.h"
#include "table/table_file.h"

#include <QLineEdit>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

using namespace zarn;
using zarn::test::FaultyFolder;
using zarn::test::FolderFault;

namespace {

// The program folder, where the table and the catalogue live, is the faulty one.
class CatalogueFaultTest : public WindowTest, public ::testing::WithParamInterface<FolderFault> {
protected:
    CatalogueFaultTest() : folder(ctx.programDir, GetParam()) {}
    ~CatalogueFaultTest() override { ::unsetenv("FAKE_MAME_LISTXML_FILE"); }

    void SetUp() override {
        if (!folder.skipReason().empty())
            GTEST_SKIP() << folder.skipReason();
    }

    FaultyFolder folder;
};

} // namespace

TEST_P(CatalogueFaultTest, RefreshWhoseCatalogueCannotBeWrittenKeepsTheTable) {
    startUp();
    refreshFrom("catalogue_087.xml");
    ASSERT_TRUE(form->TableReady);
    ASSERT_NE(rowOf("puckman"), 0);
    ASSERT_TRUE(CatalogueFits(form->catalogue(), form->table()));
    const std::string cataloguePath = programFile(kCatalogueFileName);
    const std::string catalogueBytes = dir.read("program/" + std::string(kCatalogueFileName));
    const std::string tableBytes = dir.read("program/zarn_data.dat");
    const std::string table = SerializeTableData(form->table());
    const QStringList console = w.ConsoleFrm->lines();
    const int shownBefore = static_cast<int>(shownTexts().size());
    ASSERT_TRUE(folder.arm());

    refreshFrom("mame0251/catalogue.xml");
    folder.disarm();

    // One box, naming the folder and why; nothing else is said to have happened.
    const QStringList shown = shownTexts().mid(shownBefore);
    ASSERT_EQ(shown.size(), 2) << shown.join(QLatin1Char('\n')).toStdString(); // the question, then the box
    const std::string box = shown[1].toStdString();
    std::string folderName = ctx.programDir;
    folderName.pop_back();
    EXPECT_EQ(box.find("The game list was not taken: its machine catalogue cannot be written in " + folderName + " ("),
              0u)
        << box;
    EXPECT_NE(box.find(cataloguePath + ".new"), std::string::npos) << box;
    // Root is kept out by a read-only mount, anyone else by the folder's permissions.
    const std::string why = GetParam() == FolderFault::FullDisk ? "database or disk is full"
                            : ::geteuid() == 0                 ? std::strerror(EROFS)
                                                               : std::strerror(EACCES);
    EXPECT_NE(box.find(why), std::string::npos) << box;
    EXPECT_NE(box.find("The table and " + ctx.tableDataPath() + " are left as they were."), std::string::npos) << box;
    const QStringList added = w.ConsoleFrm->lines().mid(console.size());
    EXPECT_FALSE(added.contains(QStringLiteral("Parsing Completed"))) << added.join(QLatin1Char('\n')).toStdString();

    // The table on screen, its file and the catalogue are the old ones, and still one.
    EXPECT_TRUE(form->TableReady);
    EXPECT_EQ(SerializeTableData(form->table()), table);
    EXPECT_EQ(dir.read("program/zarn_data.dat"), tableBytes);
    EXPECT_EQ(dir.read("program/" + std::string(kCatalogueFileName)), catalogueBytes);
    EXPECT_FALSE(std::filesystem::exists(cataloguePath + ".new"));
    EXPECT_TRUE(CatalogueFits(form->catalogue(), form->table())) << form->catalogue().problem();
}

INSTANTIATE_TEST_SUITE_P(Faults, CatalogueFaultTest, ::testing::Values(FolderFault::FullDisk, FolderFault::ReadOnly),
                         [](const auto& info) {
                             return std::string(info.param == FolderFault::FullDisk ? "FullDisk" : "ReadOnlyFolder");
                         });

#endif
