// The gateway's chat reply body, whole or as server-sent events (tool calls, kept extra
// content), and its error reply.
#include "providers/GatewayClient.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const OllamaMessage message = GatewayClient::decodeChatResponse(body);
        // The reply goes back to the gateway in the next request.
        (void)GatewayClient::encodeMessage(message).toJson();
    } catch (const MizzError &) {
    }
    // The same bytes as a stream, cut where the first byte says.
    try {
        GatewayChatStream stream;
        const qsizetype cut = body.isEmpty() ? 0 : qsizetype(uint8_t(body[0])) % (body.size() + 1);
        (void)stream.feed(body.left(cut));
        (void)stream.feed(body.mid(cut));
        (void)GatewayClient::encodeMessage(stream.finish()).toJson();
    } catch (const MizzError &) {
    }
    (void)Wire::serverError(body);
    return 0;
}
