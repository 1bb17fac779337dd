#pragma once

#include <QFileInfoList>
#include <QString>

// The vdir layout that reading and writing calendars share: one folder per calendar under a
// root, named by its `displayname` file.
namespace Vdir {
// The first line of the calendar's `displayname` file, else the folder's name.
QString displayName(const QString &calendarFolder);
// The calendar folders under a root, in name order.
QFileInfoList calendarFolders(const QString &root);
} // namespace Vdir
