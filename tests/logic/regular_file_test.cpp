#include "core/paths.h"
#include "logic/test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <sys/stat.h>

namespace zarn {
namespace {

// A FIFO named like a data file must be refused at once: opening it to read would wait for a
// writer that never comes. A folder and a missing file are refused with their own reasons.
TEST(RegularFile, OnlyRegularFilesOpenAndNothingBlocks) {
    test::TempDir dir;
    const std::string file = dir.write("data.dat", "bytes");
    const std::string fifo = dir.folder() + "fifo.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = dir.folder() + "sub";
    std::filesystem::create_directory(folder);

    struct Case {
        std::string path;
        bool opens;
        EntryKind kind;
        std::string failure;
    };
    const Case cases[] = {
        {file, true, EntryKind::File, ""},
        {fifo, false, EntryKind::Special, fifo + " is not a regular file"},
        {folder, false, EntryKind::Folder, folder + " is a directory"},
        {dir.folder() + "none.dat", false, EntryKind::Missing, "No such file or directory: " + dir.folder() + "none.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(entryKind(c.path), c.kind);
        errno = 0;
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> opened(openRegularFile(c.path), &std::fclose);
        EXPECT_EQ(opened != nullptr, c.opens);
        if (!c.opens) {
            EXPECT_EQ(openFailureText(c.path, errno), c.failure);
        }
        std::string data;
        EXPECT_EQ(readWholeFile(c.path, data), c.opens);
        if (c.opens) {
            EXPECT_EQ(data, "bytes");
        }
    }
}

} // namespace
} // namespace zarn
