// The properties the fuzz targets check, run over their seed corpus and over the inputs kept from
// fuzzing runs (tests/fixtures/fuzz-regressions/<target>/), each of which once broke a reader.
#include "archive_directory_check.h"
#include "catalogue_check.h"
#include "catver_ini_check.h"
#include "check.h"
#include "favourites_check.h"
#include "history_dat_check.h"
#include "history_xml_check.h"
#include "ini_file_check.h"
#include "list_import_check.h"
#include "mame_answers_check.h"
#include "nplayers_ini_check.h"
#include "table_file_check.h"
#include "verify_report_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct Target {
    const char* name;
    std::function<void(std::string_view)> check;
};

const Target kTargets[] = {
    {"list_import", zarn::fuzz::checkListImport},
    {"verify_report", zarn::fuzz::checkVerifyReport},
    {"history_dat", zarn::fuzz::checkHistoryDat},
    {"history_xml", zarn::fuzz::checkHistoryXml},
    {"nplayers_ini", zarn::fuzz::checkNPlayersIni},
    {"mame_answers", zarn::fuzz::checkMameAnswers},
    {"table_file", zarn::fuzz::checkTableFile},
    {"ini_file", zarn::fuzz::checkIniFile},
    {"catalogue", zarn::fuzz::checkCatalogueFile},
};

// Targets no fuzzing run has broken yet: only their seeds run, until an input of theirs is kept
// (then they move to the table above).
const Target kSeedOnlyTargets[] = {
    {"catver_ini", zarn::fuzz::checkCatverIni},
    {"favourites", zarn::fuzz::checkFavourites},
    {"archive_directory", zarn::fuzz::checkArchiveDirectory},
};

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Every target has a folder of inputs; a missing one would pass without checking anything.
void runInputs(const Target& target, const fs::path& folder) {
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        ++inputs;
        SCOPED_TRACE(entry.path().string());
        try {
            target.check(readAll(entry.path()));
        } catch (const zarn::fuzz::CheckFailed& failure) {
            ADD_FAILURE() << failure.what();
        }
    }
    EXPECT_GT(inputs, 0) << "no inputs in " << folder;
}

} // namespace

TEST(FuzzInputs, SeedCorpusPassesEveryCheck) {
    for (const auto& targets : {std::span<const Target>(kTargets), std::span<const Target>(kSeedOnlyTargets)}) {
        for (const Target& target : targets) {
            SCOPED_TRACE(target.name);
            runInputs(target, fs::path(ZARN_FUZZ_CORPUS) / target.name);
        }
    }
}

TEST(FuzzInputs, KeptRegressionInputsPassEveryCheck) {
    for (const Target& target : kTargets) {
        SCOPED_TRACE(target.name);
        runInputs(target, fs::path(ZARN_FIXTURES) / "fuzz-regressions" / target.name);
    }
}
