#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <QVector>

namespace pbz {

// The program's own settings file, ~/.config/quorvane/quorvane.ini, whatever the
// application's organisation (which would also move its data folder).
inline QSettings programSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("quorvane"),
                     QStringLiteral("quorvane"));
}

// One setting a user may edit: its key in the settings file, its default (invalid: none,
// the setting is simply unset), and what it holds.
struct SettingRow {
    QString key;
    QVariant defaultValue;
    QString meaning;
};

// Every setting the program reads, one row each, in the order the README lists them.
const QVector<SettingRow> &settingsTable();

// The row of `key`. Asking for a key the table does not hold is a fault of the program:
// it fails an assertion in a debug build and answers an empty row.
const SettingRow &settingRow(const QString &key);

// The kept value of `key`, or its default where none is kept.
QVariant settingValue(const QString &key);

} // namespace pbz
