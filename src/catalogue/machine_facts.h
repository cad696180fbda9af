#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zarn {

// What MAME says about one machine, as the catalogue keeps it.
struct MachineFacts {
    std::string name;
    std::string sourceFile;
    std::string cloneOf;
    std::string romOf;
    std::string sampleOf;
    bool isBios = false;
    bool isDevice = false;
    bool isMechanical = false;
    bool runnable = true;
    std::string description;
    std::string year;
    std::string manufacturer;
    // The driver line: "status", "emulation" and "savestate" from today's MAME; "status",
    // "color" and "sound" from MAME 0.87. Empty when MAME does not say.
    std::string driverStatus;
    std::string emulation;
    std::string savestate;
    std::string color;
    std::string sound;
    int screens = 0;
    // The first screen; rotate is -1 when MAME does not say (MAME 0.87), width and height are 0
    // when it does not say, and are as the screen is seen (after the rotation).
    std::string screenType;
    int screenRotate = -1;
    bool screenVertical = false;
    int screenWidth = 0;
    int screenHeight = 0;
    // From the input element; -1 when MAME does not say.
    int players = -1;
    int buttons = -1;
    int coins = -1;
    std::vector<std::string> controls; // distinct types, e.g. "joy4way", "paddle"
    std::vector<std::string> samples;
    std::vector<std::string> deviceRefs;
    std::vector<std::string> softwareLists;
    std::vector<std::string> biosSets;
    int romCount = 0;
    int diskCount = 0;

    bool operator==(const MachineFacts&) const = default;
};

// One ROM of a machine. status is "good", "baddump" or "nodump"; size is -1 when not given.
struct RomFacts {
    std::string name;
    std::int64_t size = -1;
    std::string crc;
    std::string sha1;
    std::string merge;
    std::string bios;
    std::string status = "good";
    bool optional = false;

    bool operator==(const RomFacts&) const = default;
};

// One disk (CHD) of a machine.
struct DiskFacts {
    std::string name;
    std::string sha1;
    std::string merge;
    std::string status = "good";
    bool optional = false;

    bool operator==(const DiskFacts&) const = default;
};

// What a filter needs of every machine, read for all of them at once.
struct MachineFlags {
    std::string name;
    std::string cloneOf;
    std::string romOf;
    bool isBios = false;
    bool isDevice = false;
    bool isMechanical = false;
    bool runnable = true;
    std::string driverStatus;
    int players = -1;
    int romCount = 0;
    int diskCount = 0;
};

// What the ROM availability check needs of every machine: where it takes ROMs from, how many ROM
// and disk files it needs of its own (dumped and not optional), and the devices it holds.
struct MachineNeeds {
    std::string name;
    std::string cloneOf;
    std::string romOf;
    int neededRoms = 0;
    int neededDisks = 0;
    std::vector<std::string> deviceRefs;
};

// The files of one machine and where it takes more from, for an audit of every machine at once.
struct MachineFiles {
    std::string name;
    std::string parent; // its romof, or without one its cloneof
    std::vector<std::string> deviceRefs;
    std::vector<RomFacts> roms;
    std::vector<DiskFacts> disks;
};

// Joins names with commas, the way the catalogue keeps lists.
std::string JoinNames(const std::vector<std::string>& names);
// Splits a comma-joined list; an empty text gives no names.
std::vector<std::string> SplitNames(const std::string& joined);

} // namespace zarn
