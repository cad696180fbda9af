/*
 * Reads a catalogue of machines and their ROMs and disks from an SQLite file, with queries only.
 * open checks that the file exists, opens it, rejects writes, checks its user_version and then
 * prepares four reusable per-name statements, leaving the state Missing, Damaged, Old or Ready.
 * Every query returns nothing unless the state is Ready. Any failed read goes through damaged,
 * which frees the statements, closes the file and keeps a message in problem_, so later calls
 * return empty. Lists of names are stored in one column joined by commas.
 */
#include "catalogue/catalogue.h"

#include "catalogue/catalogue_schema.h"

#include <sqlite3.h>

#include <filesystem>
#include <set>
#include <unordered_map>
#include <system_error>

namespace zarn {

namespace {

// The order here is the order factsFrom reads: 33 columns, from name at index 0 to disk_count at
// index 32.
const char* const kMachineColumns =
    "name, sourcefile, cloneof, romof, sampleof, isbios, isdevice, ismechanical, runnable, description, year, "
    "manufacturer, driver_status, emulation, savestate, color, sound, screens, screen_type, screen_rotate, "
    "screen_vertical, screen_width, screen_height, players, buttons, coins, controls, samples, device_refs, "
    "software_lists, bios_sets, rom_count, disk_count";

// A NULL column gives the caller's default. Callers use -1 where unknown must differ from a real
// 0, such as players or screen rotation.
int optionalInt(const sql::Statement& s, int column, int none) {
    return s.isNull(column) ? none : static_cast<int>(s.integer(column));
}

// The running counter c ties each field to its column's position. A column added to
// kMachineColumns must be read at the same place here, or every later field shifts by one.
MachineFacts factsFrom(const sql::Statement& s) {
    MachineFacts m;
    int c = 0;
    m.name = s.text(c++);
    m.sourceFile = s.text(c++);
    m.cloneOf = s.text(c++);
    m.romOf = s.text(c++);
    m.sampleOf = s.text(c++);
    m.isBios = s.integer(c++) != 0;
    m.isDevice = s.integer(c++) != 0;
    m.isMechanical = s.integer(c++) != 0;
    m.runnable = s.integer(c++) != 0;
    m.description = s.text(c++);
    m.year = s.text(c++);
    m.manufacturer = s.text(c++);
    m.driverStatus = s.text(c++);
    m.emulation = s.text(c++);
    m.savestate = s.text(c++);
    m.color = s.text(c++);
    m.sound = s.text(c++);
    m.screens = optionalInt(s, c++, 0);
    m.screenType = s.text(c++);
    m.screenRotate = optionalInt(s, c++, -1);
    m.screenVertical = s.integer(c++) != 0;
    m.screenWidth = optionalInt(s, c++, 0);
    m.screenHeight = optionalInt(s, c++, 0);
    m.players = optionalInt(s, c++, -1);
    m.buttons = optionalInt(s, c++, -1);
    m.coins = optionalInt(s, c++, -1);
    m.controls = SplitNames(s.text(c++));
    m.samples = SplitNames(s.text(c++));
    m.deviceRefs = SplitNames(s.text(c++));
    m.softwareLists = SplitNames(s.text(c++));
    m.biosSets = SplitNames(s.text(c++));
    m.romCount = optionalInt(s, c++, 0);
    m.diskCount = optionalInt(s, c++, 0);
    return m;
}

} // namespace

// For example, {"a","b"} gives "a,b", and an empty list gives "".
std::string JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) {
        if (!joined.empty())
            joined += ',';
        joined += name;
    }
    return joined;
}

// An empty string gives an empty list, not {""}. For "a,b": the comma is found at 1, so "a" is
// pushed and from becomes 2; no further comma is found, so "b" is pushed. Empty parts are kept:
// "a,,b" gives {"a","","b"}.
std::vector<std::string> SplitNames(const std::string& joined) {
    std::vector<std::string> names;
    if (joined.empty())
        return names;
    size_t from = 0;
    for (;;) {
        const size_t comma = joined.find(',', from);
        names.push_back(joined.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos)
            return names;
        from = comma + 1;
    }
}

// This always returns false, so callers can write "return damaged(...)". The SQLite error text is
// added only while the connection is still open. The statements are emptied before db_.close()
// because SQLite will not close a connection that still has prepared statements.
bool Catalogue::damaged(const std::string& what) {
    state_ = CatalogueState::Damaged;
    problem_ = path_ + " is damaged (" + what + (db_.isOpen() ? ": " + db_.error() : std::string()) + ")";
    byName_ = {};
    romsOf_ = {};
    disksOf_ = {};
    parentOf_ = {};
    db_.close();
    return false;
}

// Leaves the catalogue Missing, with no message and the meta values cleared.
void Catalogue::close() {
    byName_ = {};
    romsOf_ = {};
    disksOf_ = {};
    parentOf_ = {};
    db_.close();
    state_ = CatalogueState::Missing;
    problem_.clear();
    build_.clear();
    oldShape_ = false;
    listStamp_.clear();
}

CatalogueState Catalogue::open(const std::string& path) {
    // close() resets the state to Missing first, so a missing file returns Missing with only
    // problem_ set.
    close();
    path_ = path;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        problem_ = path + " is missing";
        return state_;
    }
    if (!db_.open(path, true)) {
        damaged("cannot be opened");
        return state_;
    }
    // A damaged file must never be trusted to be consistent.
    sqlite3_db_config(db_.handle(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // query_only makes any statement that would write fail.
    db_.exec("PRAGMA cell_size_check=ON; PRAGMA query_only=ON;");
    sql::Statement version;
    if (!version.prepare(db_, "PRAGMA user_version") || version.step() != sql::Statement::Step::Row) {
        damaged("not a catalogue");
        return state_;
    }
    const std::int64_t found = version.integer(0);
    // 0 is SQLite's user_version for a file that never set one, so any other SQLite file reads as
    // not a catalogue.
    if (found == 0) {
        damaged("not a catalogue");
        return state_;
    }
    // An older or newer file is closed but is not marked Damaged, and no statements are prepared
    // for it.
    if (found != kCatalogueVersion) {
        state_ = CatalogueState::Old;
        problem_ = path + " was written by another version of the program";
        db_.close();
        return state_;
    }
    // prepare has already set Damaged and the message on failure.
    if (!prepare())
        return state_;
    state_ = CatalogueState::Ready;
    return state_;
}

bool Catalogue::prepare() {
    const std::string byName = std::string("SELECT ") + kMachineColumns + " FROM machine WHERE name = ?1 LIMIT 1";
    // Preparing fails if a table or column named here does not exist, which is how a file with the
    // wrong tables is found.
    if (!byName_.prepare(db_, byName.c_str()) ||
        !romsOf_.prepare(db_, "SELECT rom.name, size, crc, sha1, merge, bios, status, optional FROM rom "
                              "WHERE rom.machine = (SELECT id FROM machine WHERE name = ?1 LIMIT 1) "
                              "ORDER BY rom.number") ||
        !disksOf_.prepare(db_, "SELECT disk.name, sha1, merge, status, optional FROM disk "
                               "WHERE disk.machine = (SELECT id FROM machine WHERE name = ?1 LIMIT 1) "
                               "ORDER BY disk.number") ||
        !parentOf_.prepare(db_, "SELECT coalesce(romof, cloneof, '') FROM machine WHERE name = ?1 LIMIT 1"))
        return damaged("its tables are not a catalogue's");
    sql::Statement meta;
    if (!meta.prepare(db_, "SELECT key, value FROM meta"))
        return damaged("its tables are not a catalogue's");
    sql::Statement::Step step;
    // Unknown keys are ignored. Missing keys leave build_ empty, oldShape_ false and listStamp_
    // empty, as close() set them.
    while ((step = meta.step()) == sql::Statement::Step::Row) {
        if (meta.text(0) == "build")
            build_ = meta.text(1);
        else if (meta.text(0) == "shape")
            oldShape_ = meta.text(1) == "game";
        else if (meta.text(0) == "list")
            listStamp_ = meta.text(1);
    }
    // The loop stops on either Done or Failed. Only Failed counts as damage.
    if (step == sql::Statement::Step::Failed)
        return damaged("cannot read its source");
    return true;
}

std::optional<MachineFacts> Catalogue::machine(std::string_view name) {
    if (!ready())
        return std::nullopt;
    byName_.bindText(1, name);
    const sql::Statement::Step step = byName_.step();
    std::optional<MachineFacts> facts;
    if (step == sql::Statement::Step::Row)
        facts = factsFrom(byName_);
    // Resetting the statement lets the next call bind a new name and step from the start. It
    // happens before damaged() frees the statement.
    byName_.reset();
    if (step == sql::Statement::Step::Failed)
        damaged("cannot read machine " + std::string(name));
    // Only a damaged file finds a row under another name (its index no longer fits its rows).
    if (facts && facts->name != name) {
        damaged("machine " + std::string(name) + " is filed under " + facts->name);
        return std::nullopt;
    }
    return facts;
}

// Follows romof, or cloneof when romof is NULL, up the parents. The given name itself is not
// included. For a with parent b, and b with parent c: {"b","c"}. A name with no row, or an empty
// parent, ends the chain.
std::vector<std::string> Catalogue::parentChain(std::string_view name) {
    std::vector<std::string> chain;
    std::set<std::string> seen{std::string(name)};
    std::string current(name);
    while (ready()) {
        parentOf_.bindText(1, current);
        const sql::Statement::Step step = parentOf_.step();
        std::string parent = step == sql::Statement::Step::Row ? parentOf_.text(0) : std::string();
        parentOf_.reset();
        if (step == sql::Statement::Step::Failed) {
            damaged("cannot read the parent of " + current);
            return {};
        }
        // seen stops a loop: if a's parent is b and b's parent is a, the result is {"b"}.
        if (parent.empty() || !seen.insert(parent).second)
            break;
        chain.push_back(parent);
        current = std::move(parent);
    }
    return chain;
}

std::vector<RomFacts> Catalogue::roms(std::string_view name) {
    std::vector<RomFacts> roms;
    if (!ready())
        return roms;
    romsOf_.bindText(1, name);
    sql::Statement::Step step;
    while ((step = romsOf_.step()) == sql::Statement::Step::Row) {
        RomFacts r;
        r.name = romsOf_.text(0);
        // A NULL size becomes -1, so an unknown size differs from a size of 0.
        r.size = romsOf_.isNull(1) ? -1 : romsOf_.integer(1);
        r.crc = romsOf_.text(2);
        r.sha1 = romsOf_.text(3);
        r.merge = romsOf_.text(4);
        r.bios = romsOf_.text(5);
        r.status = romsOf_.text(6);
        r.optional = romsOf_.integer(7) != 0;
        roms.push_back(std::move(r));
    }
    romsOf_.reset();
    if (step == sql::Statement::Step::Failed) {
        damaged("cannot read the ROMs of " + std::string(name));
        return {};
    }
    return roms;
}

std::vector<DiskFacts> Catalogue::disks(std::string_view name) {
    std::vector<DiskFacts> disks;
    if (!ready())
        return disks;
    disksOf_.bindText(1, name);
    sql::Statement::Step step;
    while ((step = disksOf_.step()) == sql::Statement::Step::Row) {
        DiskFacts d;
        d.name = disksOf_.text(0);
        d.sha1 = disksOf_.text(1);
        d.merge = disksOf_.text(2);
        d.status = disksOf_.text(3);
        d.optional = disksOf_.integer(4) != 0;
        disks.push_back(std::move(d));
    }
    disksOf_.reset();
    if (step == sql::Statement::Step::Failed) {
        damaged("cannot read the disks of " + std::string(name));
        return {};
    }
    return disks;
}

// One entry per machine, in id order. It is read in a single pass with a statement prepared for
// this call only.
std::vector<MachineFlags> Catalogue::allFlags() {
    std::vector<MachineFlags> flags;
    if (!ready())
        return flags;
    sql::Statement all;
    if (!all.prepare(db_, "SELECT name, cloneof, romof, isbios, isdevice, ismechanical, runnable, driver_status, "
                          "players, rom_count, disk_count FROM machine ORDER BY id")) {
        damaged("cannot read its machines");
        return flags;
    }
    sql::Statement::Step step;
    while ((step = all.step()) == sql::Statement::Step::Row) {
        MachineFlags f;
        f.name = all.text(0);
        f.cloneOf = all.text(1);
        f.romOf = all.text(2);
        f.isBios = all.integer(3) != 0;
        f.isDevice = all.integer(4) != 0;
        f.isMechanical = all.integer(5) != 0;
        f.runnable = all.integer(6) != 0;
        f.driverStatus = all.text(7);
        f.players = all.isNull(8) ? -1 : static_cast<int>(all.integer(8));
        f.romCount = static_cast<int>(all.integer(9));
        f.diskCount = static_cast<int>(all.integer(10));
        flags.push_back(std::move(f));
    }
    if (step == sql::Statement::Step::Failed) {
        damaged("cannot read its machines");
        return {};
    }
    return flags;
}

std::vector<MachineNeeds> Catalogue::allNeeds() {
    std::vector<MachineNeeds> needs;
    if (!ready())
        return needs;
    sql::Statement all;
    // The counts leave out ROMs and disks that are nodump or optional. Under SQL's NULL rules, a
    // NULL status also fails the <> test, so those rows are not counted either.
    if (!all.prepare(db_, "SELECT name, cloneof, romof, device_refs, "
                          "(SELECT count(*) FROM rom WHERE rom.machine = m.id AND rom.status <> 'nodump' "
                          "AND rom.optional = 0), "
                          "(SELECT count(*) FROM disk WHERE disk.machine = m.id AND disk.status <> 'nodump' "
                          "AND disk.optional = 0) "
                          "FROM machine AS m ORDER BY id")) {
        damaged("cannot read its machines");
        return needs;
    }
    sql::Statement::Step step;
    while ((step = all.step()) == sql::Statement::Step::Row) {
        MachineNeeds n;
        n.name = all.text(0);
        n.cloneOf = all.text(1);
        n.romOf = all.text(2);
        n.deviceRefs = SplitNames(all.text(3));
        n.neededRoms = static_cast<int>(all.integer(4));
        n.neededDisks = static_cast<int>(all.integer(5));
        needs.push_back(std::move(n));
    }
    if (step == sql::Statement::Step::Failed) {
        damaged("cannot read its machines");
        return {};
    }
    return needs;
}

// Three ordered scans replace one query per machine. byId maps each machine id to its index in the
// result. abandon may be null, and it is checked between rows.
std::vector<MachineFiles> Catalogue::allFiles(const std::atomic<bool>* abandon) {
    std::vector<MachineFiles> machines;
    if (!ready())
        return machines;
    sql::Statement all, roms, disks;
    if (!all.prepare(db_, "SELECT id, name, coalesce(romof, cloneof, ''), device_refs FROM machine ORDER BY id") ||
        !roms.prepare(db_, "SELECT machine, name, size, crc, merge, status, optional FROM rom "
                           "ORDER BY machine, number") ||
        !disks.prepare(db_, "SELECT machine, name, sha1, merge, status, optional FROM disk ORDER BY machine, number")) {
        damaged("cannot read its machines");
        return {};
    }
    std::unordered_map<std::int64_t, size_t> byId;
    const auto abandoned = [abandon] { return abandon && abandon->load(std::memory_order_relaxed); };
    sql::Statement::Step step;
    // When abandoned stops this loop, step is still Row, so the two "step == Done" checks below
    // skip the ROM and disk scans.
    while ((step = all.step()) == sql::Statement::Step::Row && !abandoned()) {
        byId.emplace(all.integer(0), machines.size());
        machines.push_back({all.text(1), all.text(2), SplitNames(all.text(3)), {}, {}});
    }
    if (step == sql::Statement::Step::Done) {
        while ((step = roms.step()) == sql::Statement::Step::Row && !abandoned()) {
            const auto owner = byId.find(roms.integer(0));
            // ROM rows whose machine id was not read above are skipped.
            if (owner == byId.end())
                continue;
            RomFacts r;
            r.name = roms.text(1);
            r.size = roms.isNull(2) ? -1 : roms.integer(2);
            r.crc = roms.text(3);
            r.merge = roms.text(4);
            r.status = roms.text(5);
            r.optional = roms.integer(6) != 0;
            machines[owner->second].roms.push_back(std::move(r));
        }
    }
    if (step == sql::Statement::Step::Done) {
        while ((step = disks.step()) == sql::Statement::Step::Row) {
            const auto owner = byId.find(disks.integer(0));
            if (owner == byId.end())
                continue;
            DiskFacts d;
            d.name = disks.text(1);
            d.sha1 = disks.text(2);
            d.merge = disks.text(3);
            d.status = disks.text(4);
            d.optional = disks.integer(5) != 0;
            machines[owner->second].disks.push_back(std::move(d));
        }
    }
    // Abandoning is checked before failure, so a stopped read returns empty without marking the
    // file damaged.
    if (abandoned())
        return {};
    if (step == sql::Statement::Step::Failed) {
        damaged("cannot read its machines");
        return {};
    }
    return machines;
}

} // namespace zarn
