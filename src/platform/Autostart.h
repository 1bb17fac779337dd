#pragma once

#include <QString>

// "Start at login": an XDG autostart entry in $XDG_CONFIG_HOME/autostart that the desktop
// session reads when the user logs in.
namespace Autostart {
// Passed by the entry, so a launch at login starts quietly (the chat stays closed).
inline const QString loginFlag = QStringLiteral("--at-login");
QString entryPath();
// True when the entry exists and the session has not been told to skip it.
bool isEnabled();
// Writes an entry that starts `program` with loginFlag, or removes it. False when the file could not be
// written or removed.
bool setEnabled(bool on, const QString &program);
// `program` as it goes after Exec=: the bare name when the installed program is the one on
// PATH, else its full path quoted for desktop entries.
QString execLine(const QString &program);
} // namespace Autostart
