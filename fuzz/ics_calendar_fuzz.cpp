// An event file in the user's calendar folder, as another program may have written it.
#include "integrations/VdirCalendarStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static QTemporaryDir root;
    static const bool made = QDir(root.path()).mkpath(QStringLiteral("cal"));
    if (!made) return 0;
    QFile file(root.filePath(QStringLiteral("cal/event.ics")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    const QDateTime start(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc());
    try {
        (void)VdirCalendarStore::readEvents(root.path(), start, start.addDays(400),
                                            QTimeZone(QByteArrayLiteral("Europe/Paris")));
    } catch (const MizzError &) {
        // A repeat rule too costly to expand is refused by design.
    }
    return 0;
}
