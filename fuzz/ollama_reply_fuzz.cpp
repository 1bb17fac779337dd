// A local server's chat reply body, whole or streamed, or the text of its error reply.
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
    // The same bytes as a stream, cut where the first byte says.
    try {
        OllamaChatStream stream;
        const qsizetype cut = body.isEmpty() ? 0 : qsizetype(uint8_t(body[0])) % (body.size() + 1);
        (void)stream.feed(body.left(cut));
        (void)stream.feed(body.mid(cut));
        (void)OllamaClient::encodeMessage(stream.finish()).toJson();
    } catch (const MizzError &) {
    }
    (void)Wire::utf8Text(body);
    return 0;
}
