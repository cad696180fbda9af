#pragma once

#include "settings/ini_file.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace zarn {

// The lowest and highest value a number may take (a track bar's range; a radio group's item
// indices, -1 for no selection).
struct IntRange {
    int low;
    int high;
};

inline int ClampToRange(long long value, IntRange range) {
    return static_cast<int>(std::clamp<long long>(value, range.low, range.high));
}

// One setting of an ini section: its key, the member of the settings struct that holds it, the
// designer name of the dialog control that shows it, and for numbers their limits. The default is
// the member's value in a default-made struct. One table of these per section drives reading,
// writing, limiting and the dialog's fill and read-back, so each setting is written down once.
template <class Settings>
struct SettingField {
    const char* key;
    const char* control;
    std::variant<std::string Settings::*, bool Settings::*, int Settings::*> member;
    std::optional<IntRange> limits = std::nullopt;
};

template <class Settings>
using SettingFields = std::span<const SettingField<Settings>>;

// Every number of the settings limited to its range.
template <class Settings>
Settings ClampFields(Settings values, SettingFields<Settings> fields) {
    for (const auto& field : fields)
        if (auto* number = std::get_if<int Settings::*>(&field.member); number && field.limits)
            values.*(*number) = ClampToRange(values.*(*number), *field.limits);
    return values;
}

// Reads the section: missing keys, and numbers that are no integers, give the defaults; numbers
// out of range are limited.
template <class Settings>
Settings ReadFields(const IniFile& ini, std::string_view section, SettingFields<Settings> fields) {
    const Settings defaults;
    Settings values;
    for (const auto& field : fields) {
        std::visit(
            [&](auto member) {
                using Value = std::remove_cvref_t<decltype(values.*member)>;
                if constexpr (std::is_same_v<Value, std::string>)
                    values.*member = ini.readString(section, field.key, defaults.*member);
                else if constexpr (std::is_same_v<Value, bool>)
                    values.*member = ini.readBool(section, field.key, defaults.*member);
                else
                    values.*member = static_cast<int>(std::clamp<long long>(
                        ini.readInteger(section, field.key, defaults.*member), INT32_MIN, INT32_MAX));
            },
            field.member);
    }
    return ClampFields(std::move(values), fields);
}

// Writes every key of the table, in the table's order.
template <class Settings>
void WriteFields(const Settings& values, IniFile& ini, std::string_view section, SettingFields<Settings> fields) {
    for (const auto& field : fields) {
        std::visit(
            [&](auto member) {
                using Value = std::remove_cvref_t<decltype(values.*member)>;
                if constexpr (std::is_same_v<Value, std::string>)
                    ini.write(section, field.key, values.*member);
                else if constexpr (std::is_same_v<Value, bool>)
                    ini.writeBool(section, field.key, values.*member);
                else
                    ini.writeInteger(section, field.key, values.*member);
            },
            field.member);
    }
}

} // namespace zarn
