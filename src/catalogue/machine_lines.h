#pragma once

#include "catalogue/machine_facts.h"
#include "core/line_sink.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zarn {

// What the list says about one machine while it is read: MachineFacts with its lists kept as
// comma-joined texts, so that the strings' memory is reused from machine to machine.
struct MachineRow {
    std::string name, sourceFile, cloneOf, romOf, sampleOf;
    bool isBios = false, isDevice = false, isMechanical = false, runnable = true;
    std::string description, year, manufacturer;
    std::string driverStatus, emulation, savestate, color, sound;
    int screens = 0;
    std::string screenType;
    int screenRotate = -1;
    bool screenVertical = false;
    int screenWidth = 0, screenHeight = 0;
    int players = -1, buttons = -1, coins = -1;
    std::string controls, samples, deviceRefs, softwareLists, biosSets;

    void clear();
};

// What one machine may hold, so that a damaged or hostile list cannot exhaust memory: MAME's
// biggest sets have a few thousand ROMs and a few hundred device references.
inline constexpr size_t kMaxFilesPerMachine = 65536;
inline constexpr size_t kMaxListBytes = 1 << 20;

// Receives each machine when its end line has been read.
class MachineSink {
public:
    virtual ~MachineSink() = default;
    virtual void machine(const MachineRow& row, std::span<const RomFacts> roms, std::span<const DiskFacts> disks) = 0;
};

// Reads the lines of MAME's -listxml output, both MAME 0.87's <game> shape and today's
// <machine> shape, with the fixed indentation MAME writes (one element per line; machine lines
// after one tab, their children after two, input controls after three). Every text is decoded
// from its XML character references. A machine whose end line never comes is not handed on; ROMs
// and disks past kMaxFilesPerMachine and names past kMaxListBytes of a list are left out.
class MachineListReader : public LineSink {
public:
    explicit MachineListReader(MachineSink& sink) : sink_(sink) {}

    void acceptLine(std::string_view line) override;

    int machinesRead() const { return machines_; }
    // The build text of the <mame> line, e.g. "0.251 (unknown)".
    const std::string& build() const { return build_; }
    // True when the list is MAME 0.87's (its elements are <game>).
    bool oldShape() const { return oldShape_; }

private:
    void start(std::string_view line, bool game);
    void end();
    void rom(std::string_view line);
    void disk(std::string_view line);
    void display(std::string_view line);
    void video(std::string_view line);
    void input(std::string_view line);
    void control(std::string_view line);
    void driver(std::string_view line);
    void child(std::string_view line);
    void addControl(std::string_view type, std::string_view ways);

    MachineSink& sink_;
    MachineRow row_;
    std::vector<RomFacts> roms_;
    std::vector<DiskFacts> disks_;
    size_t romsUsed_ = 0;
    size_t disksUsed_ = 0;
    bool inMachine_ = false;
    bool oldShape_ = false;
    int machines_ = 0;
    std::string build_;
    std::string scratch_;
};

} // namespace zarn
