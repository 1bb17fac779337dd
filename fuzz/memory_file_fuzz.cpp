// The memory file is read back from disk at every start; a damaged one must be rejected, never crash.
#include "memory/MemoryFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const auto records = MemoryFile::decode(QByteArrayView(data, qsizetype(size)));
    if (!records) return 0;
    // What was accepted writes back to a file that reads as the same records.
    const auto again = MemoryFile::decode(MemoryFile::encode(*records));
    if (!again || *again != *records) std::abort();
    return 0;
}
