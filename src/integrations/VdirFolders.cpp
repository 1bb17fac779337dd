/*
 * Reads the vdir layout: a calendar's title from its displayname file, and the calendar folders
 * under a root.
 */
#include "integrations/VdirFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Vdir {

QString displayName(const QString &calendarFolder) {
    QFile file(calendarFolder + QStringLiteral("/displayname"));
    if (file.open(QIODevice::ReadOnly)) {
        // At most 4096 bytes, first line, trimmed; a blank or missing file gives the folder's
        // name.
        const QString name = QString::fromUtf8(file.read(4096)).section(QLatin1Char('\n'), 0, 0).trimmed();
        if (!name.isEmpty()) return name;
    }
    return QFileInfo(calendarFolder).fileName();
}

QFileInfoList calendarFolders(const QString &root) {
    return QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace Vdir
