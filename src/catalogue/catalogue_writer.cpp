/*
 * Writes a new catalogue beside the one in use. begin() creates "<path>.new" and opens one
 * transaction. acceptLine() feeds list lines to a MachineListReader, which calls machine() back
 * once for each finished machine. commit() adds the index and meta rows, commits, and renames the
 * file over path. The first failure is recorded by fail(), after which machine() and finish() do
 * nothing. discard() closes the database and deletes the new file; begin() and the destructor both
 * call it, so a half-written file is not left behind.
 */
#include "catalogue/catalogue_writer.h"

#include "catalogue/catalogue_schema.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace zarn {

namespace {

// Thirty-four parameters in the column order of the machine table in kCatalogueTables; an INSERT
// without a column list depends on that order, as do kInsertRom and kInsertDisk.
const char* const kInsertMachine =
    "INSERT INTO machine VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, "
    "?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26, ?27, ?28, ?29, ?30, ?31, ?32, ?33, ?34)";
const char* const kInsertRom = "INSERT INTO rom VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)";
const char* const kInsertDisk = "INSERT INTO disk VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";

// Stores NULL in place of the marker the facts structs use for "not given", e.g. a screenRotate of
// -1 or a screenWidth of 0, so the column reads NULL rather than the marker.
void bindOptionalInt(sql::Statement& s, int index, std::int64_t value, std::int64_t none) {
    if (value == none)
        s.bindNull(index);
    else
        s.bindInt(index, value);
}

} // namespace

CatalogueWriter::~CatalogueWriter() { discard(); }

// Keeps only the first message, with the database's own error appended while it is open; later
// failures still set failed_ but leave error_ alone. It returns false so callers can write return
// fail(...).
bool CatalogueWriter::fail(const std::string& what) {
    if (!failed_)
        error_ = newPath_ + ": " + what + (db_.isOpen() ? ": " + db_.error() : std::string());
    failed_ = true;
    return false;
}

bool CatalogueWriter::begin(const std::string& path) {
    // Drops any file still open from an earlier begin(), then resets the counters and the stamp,
    // so one writer can run several times.
    discard();
    path_ = path;
    newPath_ = path + ".new";
    failed_ = false;
    error_.clear();
    listStamp_.clear();
    machines_ = roms_ = disks_ = 0;
    std::error_code ignored;
    // A leftover file of that name is removed first; its error is ignored, since fopen below
    // reports any real problem.
    std::filesystem::remove(newPath_, ignored);
    // Made here first: SQLite's own words would not say why a folder refuses the file.
    errno = 0;
    std::FILE* made = std::fopen(newPath_.c_str(), "wb");
    if (!made) {
        error_ = newPath_ + ": " + std::strerror(errno);
        failed_ = true;
        return false;
    }
    std::fclose(made);
    // If SQLite cannot open the empty file, the file is removed again; failures after this point
    // go through fail() and leave the file for discard().
    if (!db_.open(newPath_, false)) {
        error_ = newPath_ + ": " + db_.error();
        failed_ = true;
        std::filesystem::remove(newPath_, ignored);
        return false;
    }
    // The file is new and renamed into place only when complete: no journal, no waiting for the
    // disk after each page, one lock for the whole run.
    if (!db_.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA locking_mode=EXCLUSIVE; "
                  "PRAGMA cache_size=-65536;"))
        return fail("cannot set it up");
    if (!db_.exec(kCatalogueTables))
        return fail("cannot make its tables");
    // Every row goes into this one transaction, which the COMMIT in finish() ends.
    if (!db_.exec("BEGIN"))
        return fail("cannot start writing");
    if (!insertMachine_.prepare(db_, kInsertMachine) || !insertRom_.prepare(db_, kInsertRom) ||
        !insertDisk_.prepare(db_, kInsertDisk))
        return fail("cannot prepare its statements");
    return true;
}

void CatalogueWriter::acceptLine(std::string_view line) {
    if (!failed_ && db_.isOpen())
        lines_.acceptLine(line);
}

void CatalogueWriter::machine(const MachineRow& row, std::span<const RomFacts> roms,
                              std::span<const DiskFacts> disks) {
    if (failed_)
        return;
    // Ids count from 1 in the order machines arrive; the machine's ROM and disk rows carry the
    // same id.
    const int id = ++machines_;
    sql::Statement& m = insertMachine_;
    m.bindInt(1, id);
    m.bindText(2, row.name);
    m.bindText(3, row.sourceFile, true);
    m.bindText(4, row.cloneOf, true);
    m.bindText(5, row.romOf, true);
    m.bindText(6, row.sampleOf, true);
    m.bindInt(7, row.isBios);
    m.bindInt(8, row.isDevice);
    m.bindInt(9, row.isMechanical);
    m.bindInt(10, row.runnable);
    m.bindText(11, row.description, true);
    m.bindText(12, row.year, true);
    m.bindText(13, row.manufacturer, true);
    m.bindText(14, row.driverStatus, true);
    m.bindText(15, row.emulation, true);
    m.bindText(16, row.savestate, true);
    m.bindText(17, row.color, true);
    m.bindText(18, row.sound, true);
    m.bindInt(19, row.screens);
    m.bindText(20, row.screenType, true);
    bindOptionalInt(m, 21, row.screenRotate, -1);
    m.bindInt(22, row.screenVertical);
    bindOptionalInt(m, 23, row.screenWidth, 0);
    bindOptionalInt(m, 24, row.screenHeight, 0);
    bindOptionalInt(m, 25, row.players, -1);
    bindOptionalInt(m, 26, row.buttons, -1);
    bindOptionalInt(m, 27, row.coins, -1);
    m.bindText(28, row.controls, true);
    m.bindText(29, row.samples, true);
    m.bindText(30, row.deviceRefs, true);
    m.bindText(31, row.softwareLists, true);
    m.bindText(32, row.biosSets, true);
    // The counts are the span lengths, which the reader caps at kMaxFilesPerMachine.
    m.bindInt(33, static_cast<std::int64_t>(roms.size()));
    m.bindInt(34, static_cast<std::int64_t>(disks.size()));
    if (!m.run()) {
        fail("cannot store machine " + row.name);
        return;
    }
    // ROMs and disks are each numbered from 1 within their machine; with the machine id this forms
    // each table's primary key.
    int number = 0;
    for (const RomFacts& rom : roms) {
        sql::Statement& r = insertRom_;
        r.bindInt(1, id);
        r.bindInt(2, ++number);
        r.bindText(3, rom.name);
        bindOptionalInt(r, 4, rom.size, -1);
        r.bindText(5, rom.crc, true);
        r.bindText(6, rom.sha1, true);
        r.bindText(7, rom.merge, true);
        r.bindText(8, rom.bios, true);
        r.bindText(9, rom.status);
        r.bindInt(10, rom.optional);
        if (!r.run()) {
            fail("cannot store a ROM of " + row.name);
            return;
        }
    }
    number = 0;
    for (const DiskFacts& disk : disks) {
        sql::Statement& d = insertDisk_;
        d.bindInt(1, id);
        d.bindInt(2, ++number);
        d.bindText(3, disk.name);
        d.bindText(4, disk.sha1, true);
        d.bindText(5, disk.merge, true);
        d.bindText(6, disk.status);
        d.bindInt(7, disk.optional);
        if (!d.run()) {
            fail("cannot store a disk of " + row.name);
            return;
        }
    }
    // The totals grow only after a machine and all its files are stored, so a failure part way
    // leaves them at the last whole machine.
    roms_ += static_cast<int>(roms.size());
    disks_ += static_cast<int>(disks.size());
}

bool CatalogueWriter::finish() {
    if (failed_)
        return false;
    // The name index is built only now, once all rows are in.
    if (!db_.exec(kCatalogueIndexes))
        return fail("cannot index it");
    sql::Statement meta;
    if (!meta.prepare(db_, "INSERT INTO meta VALUES (?1, ?2)"))
        return fail("cannot note its source");
    meta.bindText(1, "build");
    meta.bindText(2, lines_.build());
    if (!meta.run())
        return fail("cannot note its source");
    // The same statement is bound again for each meta row; the shape reflects the last machine
    // opening tag the reader saw.
    meta.bindText(1, "shape");
    meta.bindText(2, lines_.oldShape() ? "game" : "machine");
    if (!meta.run())
        return fail("cannot note its source");
    meta.bindText(1, "list");
    meta.bindText(2, listStamp_);
    if (!meta.run())
        return fail("cannot note its source");
    // The version goes into SQLite's user_version header field just before the commit.
    const std::string version = "PRAGMA user_version=" + std::to_string(kCatalogueVersion);
    if (!db_.exec(version.c_str()) || !db_.exec("COMMIT"))
        return fail("cannot finish it");
    // The prepared statements are emptied before the database closes, so none outlives the
    // connection it was prepared on.
    insertMachine_ = {};
    insertRom_ = {};
    insertDisk_ = {};
    db_.close();
    return true;
}

// With no open database, begin() failed or was never called; its error is kept if there is one,
// otherwise a new one is set.
bool CatalogueWriter::commit() {
    if (!db_.isOpen()) {
        if (error_.empty())
            error_ = path_ + ": no catalogue was being written";
        return false;
    }
    // A failed finish() discards the new file, leaving the catalogue at path untouched.
    if (!finish()) {
        discard();
        return false;
    }
    std::error_code ec;
    // std::filesystem::rename replaces an existing file at path.
    std::filesystem::rename(newPath_, path_, ec);
    if (ec) {
        error_ = newPath_ + ": cannot be renamed to " + path_ + ": " + ec.message();
        // The database is already closed here, so discard() would not remove the file; it is
        // removed directly instead.
        std::filesystem::remove(newPath_, ec);
        return false;
    }
    return true;
}

// The statements are emptied in every case, but the file is removed only while the database is
// open. Calling this again, or after commit(), therefore deletes nothing.
void CatalogueWriter::discard() {
    insertMachine_ = {};
    insertRom_ = {};
    insertDisk_ = {};
    if (!db_.isOpen())
        return;
    db_.close();
    std::error_code ignored;
    std::filesystem::remove(newPath_, ignored);
}

} // namespace zarn
