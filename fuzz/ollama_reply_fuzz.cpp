// A local server's chat reply body, or the text of its error reply.
#include "providers/OllamaClient.h"
#include "providers/Wire.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const OllamaMessage message = ollamaChatReply(body);
        (void)OllamaClient::encodeMessage(message).toJson();
    } catch (const MizzError &) {
    }
    (void)Wire::utf8Text(body);
    return 0;
}
