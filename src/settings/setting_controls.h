#pragma once

#include "settings/setting_fields.h"

#include <QMetaProperty>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <stdexcept>

namespace zarn {

// The dialog side of a settings table: each field's control is found by its designer name and
// read or written through its user property (a check box's checked state, a line edit's text, a
// slider's value, a combo box's text, a radio group's item index).
namespace setting_controls {

inline QWidget* controlOf(const QWidget& dialog, const char* name) {
    auto* control = dialog.findChild<QWidget*>(QString::fromLatin1(name));
    if (!control || !control->metaObject()->userProperty().isValid())
        throw std::logic_error(std::string("no control with a value named ") + name);
    return control;
}

} // namespace setting_controls

template <class Settings>
void FillControls(const QWidget& dialog, const Settings& values, SettingFields<Settings> fields) {
    for (const auto& field : fields) {
        QWidget* control = setting_controls::controlOf(dialog, field.control);
        const QMetaProperty property = control->metaObject()->userProperty();
        std::visit(
            [&](auto member) {
                using Value = std::remove_cvref_t<decltype(values.*member)>;
                if constexpr (std::is_same_v<Value, std::string>)
                    property.write(control, QString::fromStdString(values.*member));
                else
                    property.write(control, QVariant::fromValue(values.*member));
            },
            field.member);
    }
}

template <class Settings>
Settings ReadControls(const QWidget& dialog, SettingFields<Settings> fields) {
    Settings values;
    for (const auto& field : fields) {
        const QWidget* control = setting_controls::controlOf(dialog, field.control);
        const QVariant value = control->metaObject()->userProperty().read(control);
        std::visit(
            [&](auto member) {
                using Value = std::remove_cvref_t<decltype(values.*member)>;
                if constexpr (std::is_same_v<Value, std::string>)
                    values.*member = value.toString().toStdString();
                else
                    values.*member = value.value<Value>();
            },
            field.member);
    }
    return values;
}

} // namespace zarn
