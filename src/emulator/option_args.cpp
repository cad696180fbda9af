#include "emulator/option_args.h"

#include <array>
#include <string_view>

namespace zarn {

namespace {

const char* onOff(bool on, const char* yes, const char* no) { return on ? yes : no; }

// Indices 1..7 of the "Effects" group; 0 ("none") gives nothing.
constexpr std::array<const char*, kEffectsItems> kEffectArgs = {
    nullptr,
    " -effect scan25 ",
    " -effect scan50 ",
    " -effect scan75 ",
    " -effect rgb3 ",
    " -effect rgb4 ",
    " -effect rgb6 ",
    " -effect rgb16 ",
};

// Indices 1..19 of the "d3deffect" group; 0 ("none") gives nothing. MAME 0.87 takes the two
// blanks from rgbtiny on and spells the grille effect with a double p.
constexpr std::array<const char*, kD3DEffectItems> kD3DEffectArgs = {
    nullptr,
    " -d3deffect sharp ",
    " -d3deffect scan25 ",
    " -d3deffect scan50 ",
    " -d3deffect scan75 ",
    " -d3deffect scan75v ",
    " -d3deffect rgbmicro ",
    " -d3deffect  rgbtiny ",
    " -d3deffect  rgb3 ",
    " -d3deffect  rgb4 ",
    " -d3deffect  rgb4v ",
    " -d3deffect  rgb6 ",
    " -d3deffect  rgb16 ",
    " -d3deffect  rgbminmask ",
    " -d3deffect  dotmedmask ",
    " -d3deffect  rgbmedmask ",
    " -d3deffect  dotmedbright ",
    " -d3deffect  rgbmaxbright ",
    " -d3deffect  apperturegrille ",
    " -d3deffect  auto ",
};

template <size_t N>
const char* byIndex(const std::array<const char*, N>& table, int index) {
    return index >= 0 && static_cast<size_t>(index) < N ? table[static_cast<size_t>(index)] : nullptr;
}

// The option text and, built alongside, the same arguments as a list in which a value taken from
// the set stays one argument, blanks and all. The fixed fragments hold only option names and fixed
// values, so splitting them at blanks is safe; the set's texts never are split.
struct Builder {
    void add(const char* fragment) {
        if (!fragment)
            return;
        text += fragment;
        std::string_view rest = fragment;
        while (!rest.empty()) {
            const size_t blank = rest.find(' ');
            if (blank != 0)
                list.emplace_back(rest.substr(0, blank));
            if (blank == std::string_view::npos)
                break;
            rest.remove_prefix(blank + 1);
        }
    }
    // The name fragment, the value as it stands, and a blank.
    void addValue(const char* name, const std::string& value) {
        add(name);
        text += value;
        text += ' ';
        list.push_back(value);
    }
    // The name fragment and the value, with no blank after it.
    void addLast(const char* name, const std::string& value) {
        add(name);
        text += value;
        list.push_back(value);
    }

    std::string text;
    std::vector<std::string> list;
};

Builder build(const MameOptions& o) {
    Builder b;
    if (!o.useSettings)
        return b;
    if (o.snapDirUse)
        b.addValue(" -snapshot_directory ", o.snapshotDir);
    if (o.romPathUse)
        b.addValue(" -rompath ", o.romPath);
    b.add(onOff(o.scanLines, " -scanlines ", " -noscanlines "));
    b.add(onOff(o.hwStretch, " -hwstretch ", " -nohwstretch "));
    b.add(onOff(o.switchRes, " -switchres ", " -noswitchres "));
    b.add(onOff(o.switchBpp, " -switchbpp ", " -noswitchbpp "));
    b.add(onOff(o.window, " -window ", " -nowindow "));
    b.addValue(" -full_screen_brightness ", TenthsText(o.brightness));
    b.addValue(" -gamma ", TenthsText(o.gamma));
    if (o.artwork) {
        b.add(onOff(o.bezels, " -use_bezels ", " -nouse_bezels "));
        b.add(onOff(o.overlays, " -use_overlays ", " -nouse_overlays "));
        b.add(onOff(o.backdrops, " -use_backdrops ", " -nouse_backdrops "));
    } else {
        b.add(" -noartwork ");
    }
    b.add(onOff(o.noRotate, " -norotate ", " -nonorotate "));
    b.add(onOff(o.ror, " -ror ", " -noror "));
    b.add(onOff(o.rol, " -rol ", " -norol "));
    b.add(onOff(o.autoRor, " -autoror ", " -noautoror "));
    b.add(onOff(o.autoRol, " -autorol ", " -noautorol "));
    b.add(onOff(o.flipY, " -flipy ", " -noflipy "));
    b.add(onOff(o.flipX, " -flipx ", " -noflipx "));
    b.add(byIndex(kEffectArgs, o.effects));
    b.add(onOff(o.mouse, " -mouse ", " -nomouse "));
    b.add(onOff(o.joystick, " -joystick ", " -nojoystick "));
    b.add(onOff(o.lightgun, " -lightgun ", " -nolightgun "));
    // No trailing blank: the next fragment's leading blank separates the name.
    if (o.useController && o.controllerName.size() >= 2)
        b.addLast(" -ctrlr ", o.controllerName);
    b.add(onOff(o.steadyKey, " -steadykey ", " -nosteadykey "));
    b.add(onOff(o.ledEmul, " -keyboard_leds ", " -nokeyboard_leds "));
    b.addValue(" -samplerate ", o.sampleRate);
    b.addValue(" -volume ", std::to_string(o.volDb - 32));
    b.add(onOff(o.cheats, " -cheat ", " -nocheat "));
    if (o.skipGameInfo)
        b.add(" -skip_gameinfo ");
    if (o.skipDisclaimer)
        b.add(" -skip_disclaimer ");
    if (!o.direct3d)
        return b;
    b.add(" -direct3d ");
    b.add(onOff(o.d3dTexManage, " -d3dtexmanage ", " -nod3dtexmanage "));
    b.addValue(" -d3dscan ", std::to_string(o.d3dScanlines));
    if (o.d3dFilter >= 0 && o.d3dFilter < kD3DFilterItems)
        b.addValue(" -d3dfilter ", std::to_string(o.d3dFilter));
    b.add(byIndex(kD3DEffectArgs, o.d3dEffect));
    return b;
}

} // namespace

std::string BuildOptionArgs(const MameOptions& o) { return build(o).text; }

std::vector<std::string> OptionArgumentList(const MameOptions& o) { return build(o).list; }

} // namespace zarn
