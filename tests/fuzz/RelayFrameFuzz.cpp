// libFuzzer target: any bytes a client or the relay may receive as one frame. The decoders
// must never crash or recurse without bound, and whatever decodes must encode and decode again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "protocol/relay/RelayProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto message = relay::DecodeClientMessage(bytes)) {
        if (!relay::DecodeClientMessage(relay::Encode(*message))) __builtin_trap();
    }
    if (const auto message = relay::DecodeServerMessage(bytes)) {
        if (!relay::DecodeServerMessage(relay::Encode(*message))) __builtin_trap();
    }
    return 0;
}
