// The gateway's chat reply body (tool calls, kept extra content) and its error reply.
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
    (void)gatewayErrorDetail(body);
    return 0;
}
