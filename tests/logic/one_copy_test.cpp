// One running copy per program folder, and temporary files private to the folder.
#include "core/context.h"
#include "app/instance_lock.h"
#include "logic/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace zarn;
using zarn::test::TempDir;

// The same temporary folder and program folder always give the same private name, while another
// program folder gives another name.
TEST(PrivateTempDir, OneFolderPerProgramFolder) {
    const std::string a = PrivateTempDir("/tmp/", "/home/u/zarn/");
    EXPECT_EQ(a, PrivateTempDir("/tmp/", "/home/u/zarn/"));
    EXPECT_NE(a, PrivateTempDir("/tmp/", "/home/u/zarn2/"));
    EXPECT_EQ(a.rfind("/tmp/zarn-", 0), 0u) << a;
    EXPECT_EQ(a.back(), '/');
    // In "/tmp/" the last separator sits at index 4. A search from index 5 must therefore meet
    // only the trailing separator, so no folder lies in between.
    EXPECT_EQ(a.find('/', 5), a.size() - 1) << "one folder directly in the temporary folder: " << a;
}

TEST(PrivateTempDir, IsMadeForItsOwnerAndRefusedWhenItIsNoFolderOfTheirs) {
    TempDir dir;
    const std::string temp = PrivateTempDir(dir.folder(), "/some/program/");
    std::string error;
    ASSERT_TRUE(PrepareTempDir(temp, &error)) << error;
    struct stat st {};
    ASSERT_EQ(::stat(temp.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // Only the permission bits are compared, and they must let the owner alone read, write and
    // enter.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Again: the folder is there and is ours.
    EXPECT_TRUE(PrepareTempDir(temp, &error)) << error;

    // A file, or a link someone put there to have our files written elsewhere.
    const std::string file = PrivateTempDir(dir.folder(), "/file/");
    // Dropping the trailing separator and taking the file name gives the private folder's own
    // name, so a plain file now stands where that folder belongs.
    dir.write(std::filesystem::path(file.substr(0, file.size() - 1)).filename().string(), "x");
    EXPECT_FALSE(PrepareTempDir(file, &error));
    EXPECT_EQ(error, file + ": not a folder of this user's");
    const std::string link = PrivateTempDir(dir.folder(), "/link/");
    // The link is made before its target exists, and the target is made just after. The link
    // therefore leads to a real folder and is still refused.
    std::filesystem::create_directory_symlink(dir.path() / "elsewhere", link.substr(0, link.size() - 1));
    std::filesystem::create_directories(dir.path() / "elsewhere");
    EXPECT_FALSE(PrepareTempDir(link, &error));

    // Removed at exit only when empty.
    dir.write(std::filesystem::path(temp).parent_path().filename().string() + "/zarn_msglog.txt", "game log");
    RemoveTempDirIfEmpty(temp);
    EXPECT_TRUE(std::filesystem::exists(temp));
    std::filesystem::remove(temp + "zarn_msglog.txt");
    RemoveTempDirIfEmpty(temp);
    EXPECT_FALSE(std::filesystem::exists(temp));
}

TEST(InstanceLock, ASecondLockOnTheFolderIsRefusedUntilTheFirstGoes) {
    TempDir dir;
    const AppContext ctx = test::contextIn(dir);
    auto first = std::make_unique<InstanceLock>(ctx);
    ASSERT_EQ(first->acquire(), InstanceLock::Result::Locked);
    EXPECT_TRUE(std::filesystem::exists(LockFilePath(ctx)));

    InstanceLock second(ctx);
    // Both locks are held in this process, so the message must name this process's id right after
    // the folder.
    EXPECT_EQ(second.acquire(), InstanceLock::Result::HeldByOther);
    EXPECT_EQ(second.message().rfind("Z.A.R.N. is already running on the folder " + ctx.programDir + " (process " +
                                         std::to_string(::getpid()),
                                     0),
              0u)
        << second.message();

    // Another folder is no concern of this lock.
    TempDir other;
    InstanceLock elsewhere(test::contextIn(other));
    EXPECT_EQ(elsewhere.acquire(), InstanceLock::Result::Locked);

    // Destroying the first lock removes its lock file, and the object refused before can now
    // acquire the lock.
    first.reset();
    EXPECT_FALSE(std::filesystem::exists(LockFilePath(ctx)));
    EXPECT_EQ(second.acquire(), InstanceLock::Result::Locked);
}

TEST(InstanceLock, AFolderThatCannotHoldALockStillLetsTheProgramRun) {
    TempDir dir;
    AppContext ctx = test::contextIn(dir);
    // A folder that does not exist cannot hold the lock file. The result is NoLock rather than a
    // refusal, and the message starts with the path the lock file would have had.
    ctx.programDir = dir.folder() + "no such folder/";
    InstanceLock lock(ctx);
    EXPECT_EQ(lock.acquire(), InstanceLock::Result::NoLock);
    EXPECT_EQ(lock.message().rfind("No lock file could be made (" + ctx.programDir + "zarn.lock: ", 0), 0u)
        << lock.message();
}

TEST(InstanceLock, AnInstalledCopyLocksTheFolderOfItsFiles) {
    TempDir dir;
    // Two installed copies in different program folders, one user's data folder.
    AppContext a = test::contextIn(dir);
    a.dataDir = dir.folder() + "data/";
    a.configDir = dir.folder() + "config/";
    std::filesystem::create_directories(a.dataDir);
    AppContext b = a;
    b.programDir = dir.folder() + "elsewhere/";
    // With a data folder set, the lock file goes there rather than into the program folder. Copies
    // a and b differ only in program folder, so they compete for one lock.
    EXPECT_EQ(LockFilePath(a), a.dataDir + "zarn.lock");

    InstanceLock first(a);
    ASSERT_EQ(first.acquire(), InstanceLock::Result::Locked);
    InstanceLock second(b);
    EXPECT_EQ(second.acquire(), InstanceLock::Result::HeldByOther);
    EXPECT_NE(second.message().find("on the folder " + a.dataDir + " "), std::string::npos) << second.message();
    // No lock file was made in the program folder.
    EXPECT_FALSE(std::filesystem::exists(a.programDir + "zarn.lock"));
}
