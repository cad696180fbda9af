/*
 * Ties each MameOptions member to its settings-file key and its dialog control through one field
 * table, and drives clamping, reading and writing of the MAMEOPTS section from that table. Load
 * and Save open the program's settings file through AppContext, and writing fills an empty sample
 * rate before anything is stored. The text helpers at the end make the value labels shown beside
 * the dialog's track bars.
 */
#include "emulator/mame_options.h"

#include "core/context.h"
#include "settings/ini_file.h"

#include <cstdlib>

namespace zarn {

namespace {

// Stands in for an empty sample rate when writing; it equals the member's own default, so a
// missing key and an emptied field end up as the same rate.
constexpr const char* kDefaultSampleRate = "44100";

// A radio group accepts -1 (nothing checked) up to its last item index: radio(8) gives {-1, 7}.
constexpr IntRange radio(int items) { return {-1, items - 1}; }

using F = SettingField<MameOptions>;
using M = MameOptions;
// Each row holds the ini key, the objectName the options dialog gives the control, the member, and
// for bars and radio groups the range that values are clamped to. Row order is the order in which
// the keys are written.
const F kFields[] = {
    {"UseSettings", "usethem", &M::useSettings},
    {"snpath", "snapshot", &M::snapshotDir},
    {"SnapDirUse", "snapuse", &M::snapDirUse},
    {"RomPath", "rompath", &M::romPath},
    {"RomPathUse", "romuse", &M::romPathUse},
    {"FrameSkip", "frameskip", &M::frameSkip},
    {"FrameSkipAuto", "frameskipauto", &M::frameSkipAuto},
    {"ScanLines", "scanlines", &M::scanLines},
    {"HWStretch", "hwstretch", &M::hwStretch},
    {"switchres", "switchres", &M::switchRes},
    {"switchbpp", "switchbpp", &M::switchBpp},
    {"window", "window", &M::window},
    {"artwork", "artwork", &M::artwork},
    {"bezels", "bezels", &M::bezels},
    {"overlays", "overlays", &M::overlays},
    {"backdrops", "backdrops", &M::backdrops},
    {"norotate", "norotate", &M::noRotate},
    {"ror", "ror", &M::ror},
    {"rol", "rol", &M::rol},
    {"autoror", "autoror", &M::autoRor},
    {"autorol", "autorol", &M::autoRol},
    {"flipy", "flipy", &M::flipY},
    {"flipx", "flipx", &M::flipX},
    {"Effects", "Effects", &M::effects, radio(kEffectsItems)},
    {"Brightness", "brbar", &M::brightness, kBrightnessRange},
    {"Gamma", "gbar", &M::gamma, kGammaRange},
    {"VolDB", "volbar", &M::volDb, kVolumeRange},
    {"SampleRate", "SRate", &M::sampleRate},
    {"Mouse", "mouse", &M::mouse},
    {"Joystick", "joystick", &M::joystick},
    {"Steadykey", "steadykey", &M::steadyKey},
    {"Lightgun", "lightgun", &M::lightgun},
    {"LEDEmul", "ledemul", &M::ledEmul},
    {"UseController", "wantctrlr", &M::useController},
    {"ControllerName", "ctrlredt", &M::controllerName},
    {"Cheats", "cheats", &M::cheats},
    {"Direct3D", "direct3d", &M::direct3d},
    {"D3Dtexmanage", "d3dtexmanage", &M::d3dTexManage},
    {"D3Dscanlines", "d3dscanbar", &M::d3dScanlines, kD3DScanRange},
    {"D3Dfilter", "d3dfilter", &M::d3dFilter, radio(kD3DFilterItems)},
    {"D3Deffect", "d3deffect", &M::d3dEffect, radio(kD3DEffectItems)},
    {"SkipGameInfo", "skipgameinfo", &M::skipGameInfo},
    {"SkipDisclaimer", "skipdisclaimer", &M::skipDisclaimer},
};

} // namespace

SettingFields<MameOptions> MameOptionFields() { return kFields; }

// Takes the set by value and moves it through, so the caller's copy is left untouched.
MameOptions ClampOptions(MameOptions o) { return ClampFields<MameOptions>(std::move(o), kFields); }

MameOptions ReadMameOptions(const IniFile& ini) { return ReadFields<MameOptions>(ini, kMameOptsSection, kFields); }

void WriteMameOptions(MameOptions& o, IniFile& ini) {
    // Changes the caller's set, not only the file, so the dialog can show the rate that was
    // actually written.
    if (o.sampleRate.empty())
        o.sampleRate = kDefaultSampleRate;
    WriteFields<MameOptions>(o, ini, kMameOptsSection, kFields);
}

MameOptions LoadMameOptions(const AppContext& ctx) { return ReadMameOptions(IniFile(ctx.settingsPath())); }

void SaveMameOptions(MameOptions& options, const AppContext& ctx) {
    // Keys are set in memory first and reach the disk only through save(), after all of them are
    // in place.
    IniFile ini(ctx.settingsPath());
    WriteMameOptions(options, ini);
    ini.save();
}

std::string TenthsText(int position, std::string_view decimalSeparator) {
    // position * 0.1 printed shortest: whole tenths need no floating point at all.
    const bool negative = position < 0;
    // Widened before llabs so that INT_MIN still has a positive magnitude. 15 gives "1", then
    // ".5", for "1.5"; 10 gives "1"; -3 gives "-0.3".
    const long long magnitude = std::llabs(static_cast<long long>(position));
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / 10);
    if (magnitude % 10 != 0) {
        text += decimalSeparator;
        text += std::to_string(magnitude % 10);
    }
    return text;
}

// Bar 32 is 0 dB and each step is one dB, so position 20 gives "-12dB" and 0 gives "-32dB".
std::string VolumeText(int position) { return std::to_string(position - 32) + "dB"; }

std::string ScanlineText(int position) {
    // Anything from 100 up reads "Disabled"; 55 gives "55%".
    return position >= 100 ? std::string("Disabled") : std::to_string(position) + "%";
}

} // namespace zarn
