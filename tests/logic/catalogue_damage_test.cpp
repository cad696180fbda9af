// The catalogue reader over damaged copies of a real catalogue: a disk that lost the end of the
// file, bytes changed here and there, a page of zeros. Each must read as facts or as a clear
// message naming the file, never as a crash.
#include "catalogue/catalogue.h"
#include "catalogue_check.h"
#include "check.h"
#include "logic/catalogue_support.h"
#include "logic/test_support.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace zarn;

namespace {

std::string builtCatalogue(const test::TempDir& dir) {
    const std::string path = dir.folder() + "zarn_catalog.sqlite";
    EXPECT_EQ(test::BuildCatalogue(test::fixturePath("mame0251/catalogue.xml"), path), "");
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void check(const std::string& bytes, const std::string& what) {
    try {
        fuzz::checkCatalogueFile(bytes);
    } catch (const fuzz::CheckFailed& failure) {
        ADD_FAILURE() << what << ": " << failure.what();
    }
}

} // namespace

TEST(CatalogueDamage, EveryDamagedCopyReadsOrSaysWhy) {
    test::TempDir dir;
    const std::string good = builtCatalogue(dir);
    ASSERT_GT(good.size(), 8192u);
    check(good, "the undamaged file");

    const size_t page = 4096;
    for (size_t cut = 0; cut < good.size(); cut += good.size() / 40 + 1)
        check(good.substr(0, cut), "cut at " + std::to_string(cut));
    // Every byte of the header, then every 61st byte of the rest, each turned to its opposite.
    for (size_t at = 0; at < good.size(); at += at < 100 ? 1 : 61) {
        std::string flipped = good;
        flipped[at] = static_cast<char>(~flipped[at]);
        check(flipped, "byte " + std::to_string(at) + " flipped");
    }
    for (size_t first = 0; first < good.size(); first += page) {
        std::string zeroed = good;
        std::fill(zeroed.begin() + static_cast<long>(first),
                  zeroed.begin() + static_cast<long>(std::min(first + page, good.size())), '\0');
        check(zeroed, "page at " + std::to_string(first) + " zeroed");
    }
}
