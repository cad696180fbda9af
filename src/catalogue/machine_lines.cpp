/*
 * Turns the lines of a MAME XML list into one MachineRow, with its ROM and disk facts, for each
 * machine, and hands them to the sink at each closing tag. Lines are told apart by their leading
 * tabs rather than parsed as XML: the root has none, a machine or game element has one, its
 * children have two, and control lines have three. Both the current machine shape and MAME 0.87's
 * game shape are read into the same fields. ROM and disk structs are reused from machine to
 * machine, with a count of those in use, so a long list does not allocate for each file.
 */
#include "catalogue/machine_lines.h"

#include "catalogue/tag_attributes.h"
#include "core/xml_text.h"

#include <algorithm>
#include <charconv>

namespace zarn {

namespace {

// The whole text must parse: "12" gives 12, while "12x", "" or a value outside int's range give
// fallback.
int toInt(std::string_view text, int fallback) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : fallback;
}

// Like toInt, with -1 as the fallback, which is RomFacts' "size not given".
std::int64_t toInt64(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : -1;
}

bool isYes(std::string_view value) { return value == "yes"; }

// Empty text is not all digits, so a control without ways gets no suffix.
bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Appends a decoded name to a comma-joined list.
void appendName(std::string& list, std::string_view raw) {
    // The limit is checked before the comma and name are added, so the last name kept may take the
    // list somewhat beyond kMaxListBytes.
    if (list.size() >= kMaxListBytes)
        return;
    if (!list.empty())
        list += ',';
    AppendXmlDecoded(list, raw);
}

// True when the comma-joined list holds name.
bool listHolds(std::string_view list, std::string_view name) {
    // Compares each item between commas. Example: for "joy4way,paddle" and "paddle", the first
    // pass tests "joy4way", then from becomes 8 and the second pass matches.
    size_t from = 0;
    while (from <= list.size()) {
        size_t comma = list.find(',', from);
        if (comma == std::string_view::npos)
            comma = list.size();
        if (list.substr(from, comma - from) == name)
            return true;
        from = comma + 1;
    }
    return false;
}

} // namespace

void MachineRow::clear() { *this = MachineRow{}; }

// Lines shorter than four characters are skipped, which also guarantees that line[1], line[2] and
// line[3] exist for the checks below.
void MachineListReader::acceptLine(std::string_view line) {
    if (line.size() < 4)
        return;
    // An untabbed line matters only as the root element, for its build attribute.
    if (line[0] != '\t') {
        if (line.starts_with("<mame"))
            ForEachAttribute(line, [&](std::string_view key, std::string_view value) {
                if (key == "build")
                    AssignXmlDecoded(build_, value);
            });
        return;
    }
    // A single tab then '<' opens or closes a machine; "<game" marks MAME 0.87's shape.
    if (line[1] == '<') {
        if (line.starts_with("\t<machine"))
            start(line, false);
        else if (line.starts_with("\t<game"))
            start(line, true);
        else if (line.starts_with("\t</machine>") || line.starts_with("\t</game>"))
            end();
        return;
    }
    // Deeper lines count only inside a machine and only when they start with two tabs; at three
    // tabs, only control lines are read.
    if (!inMachine_ || line[1] != '\t')
        return;
    if (line[2] == '<')
        child(line);
    else if (line[2] == '\t' && line[3] == '<' && line.starts_with("\t\t\t<control"))
        control(line);
}

// A child element of a machine: decided on its first letter, since most lines of a list are
// ROM, chip and dip switch lines.
void MachineListReader::child(std::string_view line) {
    // tag starts after the two tabs and the '<'; the length check in acceptLine keeps tag[0]
    // valid.
    const std::string_view tag = line.substr(3);
    switch (tag[0]) {
    case 'r':
        if (tag.starts_with("rom "))
            rom(line);
        break;
    case 'd':
        if (tag.starts_with("device_ref "))
            ForEachAttribute(line, [&](std::string_view key, std::string_view value) {
                if (key == "name")
                    appendName(row_.deviceRefs, value);
            });
        else if (tag.starts_with("description>"))
            AssignXmlDecoded(row_.description, ElementText(line));
        else if (tag.starts_with("display "))
            display(line);
        else if (tag.starts_with("disk "))
            disk(line);
        else if (tag.starts_with("driver "))
            driver(line);
        break;
    case 'y':
        if (tag.starts_with("year>"))
            AssignXmlDecoded(row_.year, ElementText(line));
        break;
    case 'm':
        if (tag.starts_with("manufacturer>"))
            AssignXmlDecoded(row_.manufacturer, ElementText(line));
        break;
    case 'b':
        if (tag.starts_with("biosset "))
            ForEachAttribute(line, [&](std::string_view key, std::string_view value) {
                if (key == "name")
                    appendName(row_.biosSets, value);
            });
        break;
    case 's':
        if (tag.starts_with("sample ") || tag.starts_with("softwarelist ")) {
            // "sample " and "softwarelist " differ at their second letter: 'a' against 'o'.
            std::string& list = tag[1] == 'a' ? row_.samples : row_.softwareLists;
            ForEachAttribute(line, [&](std::string_view key, std::string_view value) {
                if (key == "name")
                    appendName(list, value);
            });
        }
        break;
    case 'v':
        if (tag.starts_with("video "))
            video(line);
        break;
    case 'i':
        // The input element may carry attributes or none, written as "<input>".
        if (tag.starts_with("input ") || tag.starts_with("input>"))
            input(line);
        break;
    default:
        break;
    }
}

void MachineListReader::start(std::string_view line, bool game) {
    // Each machine starts from a default row and no used files, so nothing from the previous
    // machine carries over.
    row_.clear();
    romsUsed_ = disksUsed_ = 0;
    inMachine_ = true;
    oldShape_ = game;
    ForEachAttribute(line, [&](std::string_view key, std::string_view value) {
        if (key == "name")
            AssignXmlDecoded(row_.name, value);
        else if (key == "sourcefile")
            AssignXmlDecoded(row_.sourceFile, value);
        else if (key == "cloneof")
            AssignXmlDecoded(row_.cloneOf, value);
        else if (key == "romof")
            AssignXmlDecoded(row_.romOf, value);
        else if (key == "sampleof")
            AssignXmlDecoded(row_.sampleOf, value);
        else if (key == "isbios")
            row_.isBios = isYes(value);
        else if (key == "isdevice")
            row_.isDevice = isYes(value);
        else if (key == "ismechanical")
            row_.isMechanical = isYes(value);
        else if (key == "runnable")
            row_.runnable = isYes(value);
    });
    // MAME 0.87 marks its BIOS sets only as not runnable.
    if (game && !row_.runnable)
        row_.isBios = true;
}

void MachineListReader::end() {
    // A closing tag without an opening one sends nothing.
    if (!inMachine_)
        return;
    inMachine_ = false;
    ++machines_;
    // The spans cover only this machine's used files, and they point into vectors the next machine
    // overwrites, so they hold only for the call.
    sink_.machine(row_, std::span<const RomFacts>(roms_.data(), romsUsed_),
                  std::span<const DiskFacts>(disks_.data(), disksUsed_));
}

void MachineListReader::rom(std::string_view line) {
    // Files beyond kMaxFilesPerMachine are dropped. The vector grows only when every slot is in
    // use, so after the largest machine so far no more slots are made.
    if (romsUsed_ == kMaxFilesPerMachine)
        return;
    if (romsUsed_ == roms_.size())
        roms_.emplace_back();
    RomFacts& rom = roms_[romsUsed_++];
    // clear() keeps each string's buffer, so a reused slot fills without new allocations for names
    // of similar length.
    rom.name.clear();
    rom.size = -1;
    rom.crc.clear();
    rom.sha1.clear();
    rom.merge.clear();
    rom.bios.clear();
    rom.status = "good";
    rom.optional = false;
    // crc and sha1 are taken as written; the other texts are XML-decoded.
    ForEachAttribute(line, [&](std::string_view key, std::string_view value) {
        if (key == "name")
            AssignXmlDecoded(rom.name, value);
        else if (key == "size")
            rom.size = toInt64(value);
        else if (key == "crc")
            rom.crc.assign(value);
        else if (key == "sha1")
            rom.sha1.assign(value);
        else if (key == "merge")
            AssignXmlDecoded(rom.merge, value);
        else if (key == "bios")
            AssignXmlDecoded(rom.bios, value);
        else if (key == "status")
            AssignXmlDecoded(rom.status, value);
        else if (key == "optional")
            rom.optional = isYes(value);
    });
}

void MachineListReader::disk(std::string_view line) {
    if (disksUsed_ == kMaxFilesPerMachine)
        return;
    if (disksUsed_ == disks_.size())
        disks_.emplace_back();
    DiskFacts& disk = disks_[disksUsed_++];
    // Resets every field, including status back to "good" and optional to false.
    disk = DiskFacts{};
    ForEachAttribute(line, [&](std::string_view key, std::string_view value) {
        if (key == "name")
            AssignXmlDecoded(disk.name, value);
        else if (key == "sha1")
            disk.sha1.assign(value);
        else if (key == "merge")
            AssignXmlDecoded(disk.merge, value);
        else if (key == "status")
            AssignXmlDecoded(disk.status, value);
        else if (key == "optional")
            disk.optional = isYes(value);
    });
}

// Today's screen line; the first screen is the one described.
void MachineListReader::display(std::string_view line) {
    // screens counts every display line, but only the first one fills the screen fields.
    if (++row_.screens > 1)
        return;
    ForEachAttribute(line, [&](std::string_view key, std::string_view value) {
        if (key == "type")
            AssignXmlDecoded(row_.screenType, value);
        else if (key == "rotate")
            row_.screenRotate = toInt(value, -1);
        else if (key == "width")
            row_.screenWidth = toInt(value, 0);
        else if (key == "height")
            row_.screenHeight = toInt(value, 0);
    });
    // Only 90 or 270 count as vertical; a missing rotate stays -1. Example: rotate 90 with width
    // 224 and height 288 stores width 288 and height 224.
    row_.screenVertical = row_.screenRotate == 90 || row_.screenRotate == 270;
    if (row_.screenVertical)
        std::swap(row_.screenWidth, row_.screenHeight);
}

// MAME 0.87's screen line: one per game, its size already as seen.
void MachineListReader::video(std::string_view line) {
    // MAME 0.87 gives no rotation, so screenRotate stays -1 and the size is kept as given.
    if (++row_.screens > 1)
        return;
    ForEachAttribute(line, [&](std::string_view key, std::string_view value) {
        if (key == "screen")
            AssignXmlDecoded(row_.screenType, value);
        else if (key == "orientation")
            row_.screenVertical = value == "vertical";
        else if (key == "width")
            row_.screenWidth = toInt(value, 0);
        else if (key == "height")
            row_.screenHeight = toInt(value, 0);
    });
}

// players and coins come from this line in both shapes; buttons and control appear here only in
// MAME 0.87's lists.
void MachineListReader::input(std::string_view line) {
    ForEachAttribute(line, [&](std::string_view key, std::string_view value) {
        if (key == "players")
            row_.players = toInt(value, -1);
        else if (key == "coins")
            row_.coins = toInt(value, -1);
        else if (key == "buttons") // MAME 0.87
            row_.buttons = toInt(value, -1);
        else if (key == "control") // MAME 0.87
            addControl(value, {});
    });
}

// Today's controls, one line each: the type (with its ways, written the way MAME 0.87 named
// them, e.g. "joy4way") joins the distinct types, and the machine's buttons are the most any
// control has.
void MachineListReader::control(std::string_view line) {
    std::string_view type, ways;
    int buttons = -1;
    ForEachAttribute(line, [&](std::string_view key, std::string_view value) {
        if (key == "type")
            type = value;
        else if (key == "ways")
            ways = value;
        else if (key == "buttons")
            buttons = toInt(value, -1);
    });
    // A control without buttons gives -1, which max ignores; controls with 2 and 6 buttons leave
    // 6.
    row_.buttons = std::max(row_.buttons, buttons);
    addControl(type, ways);
}

// An empty type adds nothing; MAME 0.87's control attribute comes with no ways.
void MachineListReader::addControl(std::string_view type, std::string_view ways) {
    if (type.empty())
        return;
    AssignXmlDecoded(scratch_, type);
    // Example: type "joy" with ways "4" becomes "joy4way"; ways that are not all digits add
    // nothing.
    if (allDigits(ways)) {
        scratch_ += ways;
        scratch_ += "way";
    }
    // Machines have a few kinds of control; a list that claims more is cut short.
    if (row_.controls.size() < 1024 && !listHolds(row_.controls, scratch_)) {
        if (!row_.controls.empty())
            row_.controls += ',';
        row_.controls += scratch_;
    }
}

void MachineListReader::driver(std::string_view line) {
    // Whichever of these attributes the line has are kept; the rest stay empty, since the two list
    // shapes give different ones.
    ForEachAttribute(line, [&](std::string_view key, std::string_view value) {
        if (key == "status")
            AssignXmlDecoded(row_.driverStatus, value);
        else if (key == "emulation")
            AssignXmlDecoded(row_.emulation, value);
        else if (key == "savestate")
            AssignXmlDecoded(row_.savestate, value);
        else if (key == "color")
            AssignXmlDecoded(row_.color, value);
        else if (key == "sound")
            AssignXmlDecoded(row_.sound, value);
    });
}

} // namespace zarn
