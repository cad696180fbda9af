#pragma once

#include "catalogue/machine_lines.h"
#include "catalogue/sqlite_db.h"
#include "core/line_sink.h"

#include <string>

namespace zarn {

// Builds a new catalogue from the lines of a list as the list import reads them, beside the one
// in use: it writes "<path>.new" in one transaction and puts it in place of path only on commit(),
// so a refresh that fails leaves the old catalogue as it was. A writer neither committed nor
// discarded discards its file when destroyed.
class CatalogueWriter : public LineSink, private MachineSink {
public:
    CatalogueWriter() : lines_(*this) {}
    ~CatalogueWriter() override;
    CatalogueWriter(const CatalogueWriter&) = delete;
    CatalogueWriter& operator=(const CatalogueWriter&) = delete;

    // Starts the new file for the catalogue at path. False, with error(), when it cannot be made;
    // the lines are then ignored.
    bool begin(const std::string& path);
    void acceptLine(std::string_view line) override;
    // The identity of the game list of the table made in the same pass (see ListStampOf), kept
    // in the catalogue on commit(); a catalogue without one fits no table.
    void setListStamp(std::string stamp) { listStamp_ = std::move(stamp); }
    // Finishes the new file and renames it over the catalogue. False, with error(), when any step
    // failed; the old catalogue then stays.
    bool commit();
    // Drops the new file; the old catalogue stays.
    void discard();

    // Why the last step failed, naming the file.
    const std::string& error() const { return error_; }
    int machines() const { return machines_; }
    int roms() const { return roms_; }
    int disks() const { return disks_; }

private:
    void machine(const MachineRow& row, std::span<const RomFacts> roms, std::span<const DiskFacts> disks) override;
    bool fail(const std::string& what);
    bool finish();

    MachineListReader lines_;
    sql::Db db_;
    sql::Statement insertMachine_, insertRom_, insertDisk_;
    std::string path_;
    std::string newPath_;
    std::string error_;
    std::string listStamp_;
    bool failed_ = false;
    int machines_ = 0;
    int roms_ = 0;
    int disks_ = 0;
};

} // namespace zarn
