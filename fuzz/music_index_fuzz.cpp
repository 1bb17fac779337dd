// The music library's cache file can be damaged on disk; a damaged one is refused, never a crash.
#include "integrations/MusicIndex.h"

#include <QCryptographicHash>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // The file ends in a digest of the rest: the input is the rest, so the records get parsed.
    const QByteArray payload(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray file = payload + QCryptographicHash::hash(payload, QCryptographicHash::Sha256);
    const auto index = MusicIndex::decode(file, QStringLiteral("/music"));
    if (!index) return 0;
    (void)index->search(QStringLiteral("love song"), 10);
    // What the app writes back reads back the same.
    const auto again = MusicIndex::decode(index->encode(), QStringLiteral("/music"));
    if (!again || again->trackCount() != index->trackCount()) std::abort();
    for (qsizetype i = 0; i < index->trackCount(); ++i)
        if (!(again->track(i) == index->track(i))) std::abort();
    return 0;
}
