// The update feed comes from the network.
#include "updates/UpdateChecker.h"

#include <cstddef>
#include <cstdint>

// Any bytes either decode into a manifest, which is then checked against a fixed running version,
// or throw MizzError, the expected rejection of bad input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    try {
        const DodavUpdateManifest manifest =
            DodavUpdateManifest::decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        (void)UpdateChecker::isCompatible(manifest, QStringLiteral("14.9.1"));
    } catch (const MizzError &) {
    }
    return 0;
}
