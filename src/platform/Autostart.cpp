/*
 * Manages a desktop autostart entry. setEnabled writes or deletes the file at entryPath, and
 * isEnabled reads it back. execLine and quoted build the command after Exec=, using the bare
 * program name when that name on PATH resolves to the same file.
 */
#include "platform/Autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>

namespace {
const auto programName = QStringLiteral("mizzpet");

// Quoting of the Exec key: reserved characters put the argument in double quotes, where
// ", `, $ and \ take a backslash; the value itself then doubles every backslash.
QString quoted(const QString &argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`%");
    // Plain arguments pass through unchanged, but an empty one is always quoted as two double
    // quotes.
    if (!argument.isEmpty() &&
        std::none_of(argument.begin(), argument.end(), [](QChar c) { return reserved.contains(c); }))
        return argument;
    QString inner;
    for (QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') inner += u'\\';
        if (c == u'%') inner += u'%';
        inner += c;
    }
    // The doubling runs after the escaping, so each backslash in the argument ends up as four.
    inner.replace(u'\\', QStringLiteral("\\\\"));
    return u'"' + inner + u'"';
}
} // namespace

namespace Autostart {

QString entryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/mizzpet.desktop");
}

bool isEnabled() {
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly)) return false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        // Lines are trimmed and then matched exactly; a missing or unreadable file reads as
        // disabled, and any other content reads as enabled.
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false") return false;
    }
    return true;
}

QString execLine(const QString &program) {
    const QString onPath = QStandardPaths::findExecutable(programName);
    // Canonical paths resolve symlinks, so a link on PATH that points to the same program still
    // gets the bare name.
    if (!onPath.isEmpty() && QFileInfo(onPath).canonicalFilePath() == QFileInfo(program).canonicalFilePath())
        return programName;
    return quoted(QFileInfo(program).absoluteFilePath());
}

bool setEnabled(bool on, const QString &program) {
    const QString path = entryPath();
    // Disabling succeeds when no entry exists or when the removal worked.
    if (!on) return !QFile::exists(path) || QFile::remove(path);
    if (!QDir().mkpath(QFileInfo(path).path())) return false;
    // QSaveFile writes to a temporary file that commit moves into place, so a failed write leaves
    // any old entry as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Deziv era Vad\n"
                                         "Comment=A small cat on your desktop that chats, remembers and helps\n"
                                         "Exec=%1 %2\n"
                                         "Icon=mizzpet\n"
                                         "Terminal=false\n"
                                         "StartupNotify=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(execLine(program), loginFlag);
    file.write(entry.toUtf8());
    return file.commit();
}

} // namespace Autostart
