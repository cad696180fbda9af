/*
 * Builds the one-line summary of a MachineFacts for the information box from three phrase builders
 * (emulation, controls, screen) followed by the BIOS, device, mechanical and CHD flags. Each
 * builder returns an empty string when it has nothing to say; MachineSummary drops those, ends
 * each kept phrase with a period and joins them with single spaces.
 */
#include "catalogue/machine_summary.h"

#include <vector>

namespace zarn {

namespace {

// Only exactly 1 takes the singular: counted(1, "player", "players") gives "1 player", while 2
// gives "2 players".
std::string counted(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Without a driver status the whole phrase is left out, even when save-state, color or sound texts
// are set.
std::string emulation(const MachineFacts& m) {
    if (m.driverStatus.empty())
        return {};
    std::string text = "Emulation: " + m.driverStatus;
    if (!m.savestate.empty())
        text += "; save states " + m.savestate;
    if (!m.color.empty())
        text += "; color " + m.color;
    if (!m.sound.empty())
        text += "; sound " + m.sound;
    return text;
}

std::string controls(const MachineFacts& m) {
    std::vector<std::string> parts;
    // A players count of 0 reads "No players"; a negative count adds nothing, and neither does a
    // zero or negative button count below.
    if (m.players == 0)
        parts.push_back("No players");
    else if (m.players > 0)
        parts.push_back(counted(m.players, "player", "players"));
    for (const std::string& control : m.controls)
        parts.push_back(control);
    if (m.buttons > 0)
        parts.push_back(counted(m.buttons, "button", "buttons"));
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

std::string screen(const MachineFacts& m) {
    // A device without a screen gets no phrase at all, while any other machine says it has none.
    if (m.screens == 0)
        return m.isDevice ? std::string() : "No screen";
    std::string text = "Screen: ";
    text += m.screenVertical ? "vertical" : "horizontal";
    if (!m.screenType.empty())
        text += " " + m.screenType;
    if (m.screenWidth > 0 && m.screenHeight > 0)
        text += " " + std::to_string(m.screenWidth) + "x" + std::to_string(m.screenHeight);
    if (m.screens > 1)
        text += " (the first of " + std::to_string(m.screens) + ")";
    return text;
}

} // namespace

std::string MachineSummary(const MachineFacts& m) {
    // The phrases keep this fixed order. For example, status "good", 2 players, no controls or
    // buttons, and no screen on a non-device give "Emulation: good. 2 players. No screen."
    std::vector<std::string> sentences = {emulation(m), controls(m), screen(m)};
    if (m.isBios)
        sentences.push_back("BIOS");
    if (m.isDevice)
        sentences.push_back("Device");
    if (m.isMechanical)
        sentences.push_back("Mechanical");
    if (m.diskCount > 0)
        sentences.push_back("Needs a CHD");
    std::string text;
    for (const std::string& sentence : sentences) {
        if (sentence.empty())
            continue;
        text += (text.empty() ? "" : " ") + sentence + ".";
    }
    return text;
}

std::string MachineSummaryUnavailable() { return "Refresh the game list to see what MAME says about this machine."; }

} // namespace zarn
