#include "logic/test_support.h"
#include "settings/path_settings.h"
#include "tools/export.h"

#include <gtest/gtest.h>

using namespace zarn;
using zarn::test::TempDir;

TEST(DialogStart, ExportOpensInTheLastFolderThenDocumentsThenHome) {
    TempDir dir;
    dir.write("last/x", "");
    dir.write("docs/x", "");
    const std::string last = dir.folder() + "last";
    const std::string docs = dir.folder() + "docs";
    const std::string gone = dir.folder() + "gone";
    const std::string home = "/home/someone";
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {last, docs, last},   // the folder last exported to
        {"", docs, docs},     // first export: documents
        {gone, docs, docs},   // the last folder was removed since
        {"", gone, home},     // no documents folder on this system
        {dir.folder() + "last/x", docs, docs}, // a file is no folder to open in
    };
    for (const auto& [remembered, documents, expected] : cases)
        EXPECT_EQ(ExportStartFolder(remembered, documents, home), expected) << remembered << " | " << documents;
}

TEST(DialogStart, BrowseOpensAtTheBoxsValue) {
    TempDir dir;
    const std::string mame = dir.write("games/mame", "");
    const std::string snap = dir.folder() + "games/snap";
    std::filesystem::create_directories(snap);
    const std::string home = "/home/someone";
    struct Case {
        std::string text;
        bool folder;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {mame, false, mame},                                     // the file itself, preselected
        {mame, true, dir.folder() + "games/"},                   // a folder dialog: the file's folder
        {snap, true, snap},                                      // the folder itself
        {snap, false, snap},                                     // a file dialog inside the folder
        {dir.folder() + "games/new/mame", false, dir.folder() + "games/"}, // nearest existing folder
        {dir.folder() + "games/snap/", true, dir.folder() + "games/snap/"},
        {"", false, home},                                       // an empty box
        {"c:\\mame\\mame.exe", false, home},                     // a Windows path means nothing here
        {"/no/such/place/mame", false, home},                    // only the root exists: home instead
    };
    for (const Case& c : cases)
        EXPECT_EQ(BrowseStartPath(c.text, c.folder, home), c.expected) << c.text << (c.folder ? " (folder)" : "");
}
