// Every reply from a model server and the update feed goes through this parser first.
#include "model/JSONValue.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray json(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const JSONValue value = JSONValue::fromJson(json);
        // An accepted value writes JSON that reads back as the same value.
        if (JSONValue::fromJson(value.toJson()) != value) std::abort();
    } catch (const JSONError &) {
    }
    try {
        const JSONValue kept = JSONValue::fromJsonKeepingText(json);
        // Text kept verbatim still reads as the same value.
        if (JSONValue::fromJson(kept.toJson()) != kept) std::abort();
    } catch (const JSONError &) {
    }
    return 0;
}
