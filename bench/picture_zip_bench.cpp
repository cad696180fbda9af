// Picture lookup of a selected game when the pictures come as a pack: a zip of 40,000 entries
// (half "<set>.png", half "<set>/NNNN.png"), found, read and decoded, against the same picture as
// a plain file in a folder. The first lookup reads the zip's names into an index; later ones
// only look names up.
#include "bench_support.h"

#include "media/picture_archive.h"
#include "media/picture_lookup.h"
#include "settings/path_settings.h"

#include <QBuffer>
#include <QImage>

#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>

using namespace zarn;

namespace {

constexpr int kEntries = 40000;
constexpr int kLooked = 64; // games whose pictures are looked up, spread over the pack

std::string setName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "s%05d", i);
    return name;
}

// A 320x240 snapshot with some grain, as MAME writes them.
std::string snapshotPng(int seed) {
    QImage image(320, 240, QImage::Format_RGB32);
    std::mt19937 random(static_cast<unsigned>(seed));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x + seed) & 0xff, (y * 2) & 0xff, static_cast<int>(random() & 0x1f)));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

bool looked(int i) { return i % (kEntries / kLooked) == 0; }

std::string entryName(int i) { return i % 2 == 0 ? setName(i) + ".png" : setName(i) + "/0003.png"; }

void writePack(const std::string& path, const std::vector<std::string>& pictures) {
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        throw std::runtime_error("cannot make " + path);
    static const std::string small(300, 'x');
    for (int i = 0; i < kEntries; ++i) {
        const std::string& bytes = looked(i) ? pictures[static_cast<size_t>(i / (kEntries / kLooked))] : small;
        zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = zip_file_add(zip, entryName(i).c_str(), source, 0);
        if (index < 0)
            throw std::runtime_error("cannot add to " + path);
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    if (zip_close(zip) != 0)
        throw std::runtime_error("cannot write " + path);
}

// Finds, reads and decodes the picture of a row, as the picture panel does.
bool show(const GameTable& table, int row, const std::string& folder, PictureArchives& archives) {
    const PictureSource source = LocatePicture(table, row, folder, PathSettings(), archives);
    std::string bytes;
    if (source.entry.empty()) {
        std::ifstream in(source.file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    } else if (!archives.read(source.file, source.entry, bytes)) {
        return false;
    }
    return !QImage::fromData(QByteArray::fromStdString(bytes)).isNull();
}

double milliseconds(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void report(const char* name, double ms, double baselineMs) {
    std::printf("bench %s: %.3f ms baseline %.3f ms ratio %.2f\n", name, ms, baselineMs,
                baselineMs > 0 ? ms / baselineMs : 0.0);
    std::fflush(stdout);
}

} // namespace

int main() {
    const std::string folder = bench::scratchFolder("picture_zip");
    std::filesystem::create_directories(folder + "flat");
    std::vector<std::string> pictures;
    GameTable table;
    table.setRowCount(kLooked + 1);
    for (int k = 0; k < kLooked; ++k) {
        const int i = k * (kEntries / kLooked);
        pictures.push_back(snapshotPng(i));
        table.setCell(ColumnIndex("ROM"), k + 1, setName(i));
        // The baseline: the same picture as a plain file.
        std::ofstream(folder + "flat/" + setName(i) + ".png", std::ios::binary) << pictures.back();
    }
    writePack(folder + "snap.zip", pictures); // no "snap" folder: the pack stands in for it

    // The first lookup in a pack reads its names; the first in a folder finds the file.
    PictureArchives archives, noArchives;
    bool ok = true;
    const double first = milliseconds([&] { ok = show(table, 1, folder + "snap", archives) && ok; });
    const double firstFlat = milliseconds([&] { ok = show(table, 1, folder + "flat", noArchives) && ok; });

    // What the window does: the pack's names are read on a worker while the program starts, so
    // the first selection finds them ready.
    PictureArchives prepared;
    prepared.prepare(folder + "snap.zip");
    const double firstPrepared = milliseconds([&] { ok = show(table, 2, folder + "snap", prepared) && ok; });

    // Then every game, three rounds; the slowest lookup of the best round counts.
    double slowest = 1e30, slowestFlat = 1e30;
    for (int round = 0; round < 3; ++round) {
        double worst = 0, worstFlat = 0;
        for (int row = 1; row <= kLooked; ++row) {
            worst = std::max(worst, milliseconds([&] { ok = show(table, row, folder + "snap", archives) && ok; }));
            worstFlat = std::max(worstFlat, milliseconds([&] { ok = show(table, row, folder + "flat", noArchives) && ok; }));
        }
        slowest = std::min(slowest, worst);
        slowestFlat = std::min(slowestFlat, worstFlat);
    }
    if (!ok || archives.indexBuilds() != 1) {
        std::fprintf(stderr, "picture_zip_bench: a picture was not shown, or the pack was read %d times\n",
                     archives.indexBuilds());
        return 1;
    }
    report("picture-zip-40k-first", first, firstFlat);
    report("picture-zip-40k-first-prepared", firstPrepared, firstFlat);
    report("picture-zip-40k", slowest, slowestFlat);
    return 0;
}
