#include "catalogue/catalogue_schema.h"

namespace zarn {

// One row per machine MAME lists, devices included. Lists of names (controls, samples, device
// references, software lists, BIOS sets) are kept as one text, the names joined by commas, in
// MAME's order. A screen's width and height are as it is seen: today's MAME gives them before the
// rotation, so a screen turned by 90 or 270 degrees has them swapped. MAME 0.87 gives the
// orientation but not the rotation, so screen_rotate stays NULL for its lists. ROMs and disks are
// numbered in the list's order within their machine, and kept in that order.
// meta holds the list's build, its shape ("game" for MAME 0.87, else "machine") and the identity
// of the game list of the table made with it ("list").
const char* const kCatalogueTables = R"sql(
CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT) WITHOUT ROWID;
CREATE TABLE machine (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    sourcefile TEXT,
    cloneof TEXT,
    romof TEXT,
    sampleof TEXT,
    isbios INTEGER NOT NULL,
    isdevice INTEGER NOT NULL,
    ismechanical INTEGER NOT NULL,
    runnable INTEGER NOT NULL,
    description TEXT,
    year TEXT,
    manufacturer TEXT,
    driver_status TEXT,
    emulation TEXT,
    savestate TEXT,
    color TEXT,
    sound TEXT,
    screens INTEGER NOT NULL,
    screen_type TEXT,
    screen_rotate INTEGER,
    screen_vertical INTEGER NOT NULL,
    screen_width INTEGER,
    screen_height INTEGER,
    players INTEGER,
    buttons INTEGER,
    coins INTEGER,
    controls TEXT,
    samples TEXT,
    device_refs TEXT,
    software_lists TEXT,
    bios_sets TEXT,
    rom_count INTEGER NOT NULL,
    disk_count INTEGER NOT NULL
);
CREATE TABLE rom (
    machine INTEGER NOT NULL,
    number INTEGER NOT NULL,
    name TEXT NOT NULL,
    size INTEGER,
    crc TEXT,
    sha1 TEXT,
    merge TEXT,
    bios TEXT,
    status TEXT NOT NULL,
    optional INTEGER NOT NULL,
    PRIMARY KEY (machine, number)
) WITHOUT ROWID;
CREATE TABLE disk (
    machine INTEGER NOT NULL,
    number INTEGER NOT NULL,
    name TEXT NOT NULL,
    sha1 TEXT,
    merge TEXT,
    status TEXT NOT NULL,
    optional INTEGER NOT NULL,
    PRIMARY KEY (machine, number)
) WITHOUT ROWID;
)sql";

const char* const kCatalogueIndexes = R"sql(
CREATE INDEX machine_name ON machine (name);
)sql";

} // namespace zarn
