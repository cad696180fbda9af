/*
 * Tests the verification counters kept in the [STATS] section of zarn.ini: the report lines built
 * from them, saving them next to other sections, and reading them back with lenient key matching.
 */
#include "logic/test_support.h"

#include "roms/statistics.h"
#include "settings/ini_file.h"

#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::test;

TEST(Statistics, BeforeAnyVerificationAllCountsAreZero) {
    TempDir dir;
    const AppContext ctx = contextIn(dir);
    dir.write("program/zarn.ini", "[ZARN]\nEXECUTABLE=/usr/games/mame\n");
    // With no [STATS] section every count loads as 0. The supported total comes from the argument,
    // 2500, not from the file.
    EXPECT_EQ(StatisticsLines(LoadStatistics(ctx), 2500),
              (std::vector<std::string>{"Total Sets Supported in this version:2500", "Total Sets Found:0",
                                        "Good Sets:0", "Missing Sets:0", "Not Working Sets:0", "Best Available:0",
                                        "Unknown Condition:0"}));
}

TEST(Statistics, SavedInTheirKeyOrderBesideOtherSections) {
    TempDir dir;
    const AppContext ctx = contextIn(dir);
    dir.write("program/zarn.ini", "[ZARN]\nEXECUTABLE=/usr/games/mame\n");
    const VerifyCounters counters{.total = 3, .good = 1, .notFound = 2, .notWorking = 4, .bestAvailable = 5, .unknown = 6};
    // The section is appended after [ZARN], which stays untouched, with its keys in a fixed order.
    SaveStatistics(counters, ctx);
    EXPECT_EQ(dir.read("program/zarn.ini"),
              "[ZARN]\nEXECUTABLE=/usr/games/mame\n[STATS]\ns_total=3\ns_good=1\ns_notfound=2\ns_notworking=4\n"
              "s_bestavailable=5\ns_unknown=6\n");
    EXPECT_EQ(LoadStatistics(ctx), counters);

    // A later run replaces the values in place; keys read without regard to case, missing ones as 0.
    dir.write("program/zarn.ini", "[stats]\nS_GOOD = 9\ns_unknown=junk\n");
    const VerifyCounters read = LoadStatistics(ctx);
    EXPECT_EQ(read, (VerifyCounters{.good = 9}));
}
