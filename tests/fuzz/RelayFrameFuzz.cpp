// libFuzzer target: any bytes a client or the relay may receive as one frame. The decoders
// must never crash or recurse without bound, and whatever decodes must encode and decode again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/relay/RelayProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto client = relay::DecodeClientMessage(bytes);
    if (client) {
        if (!relay::DecodeClientMessage(relay::Encode(*client))) __builtin_trap();
    }
    // the relay's fast path for events takes exactly what the decoder takes as a RaiseEvent
    const auto view = relay::ViewRaiseEvent(bytes);
    const auto* event = client ? std::get_if<relay::RaiseEvent>(&*client) : nullptr;
    if (view) {
        if (!event || event->Code != view->Code || event->Reliable != view->Reliable || event->Cache != view->Cache)
            __builtin_trap();
        std::string out;
        relay::AppendEvent(out, view->Code, view->Content, 7);
        const auto sent = relay::DecodeServerMessage(out);
        if (!sent || std::get_if<relay::Event>(&*sent) == nullptr || std::get<relay::Event>(*sent).Content != event->Content)
            __builtin_trap();
    }
    if (const auto message = relay::DecodeServerMessage(bytes)) {
        if (!relay::DecodeServerMessage(relay::Encode(*message))) __builtin_trap();
    }
    return 0;
}
