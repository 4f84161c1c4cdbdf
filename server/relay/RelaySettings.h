#pragma once
// What `clawbrook-relay serve` is told on its command line.
#include <cstdint>
#include <string>

#include "server/common/RelayToken.h"

struct RelaySettings {
    std::string Host = "127.0.0.1";
    uint16_t Port = 7351; // 0: any free port
    std::string PortFile; // receives the bound port once listening
    relay_token::PublicKey BackendKey{};
    std::string AppId = "clawbrook-relay";
    int32_t PlayerTtlMs = 60000; // cap on every room's player time-to-live
    int Threads = 0;             // 0: one per core
    size_t MaxFrameBytes = 65536;
    double EventsPerSecond = 100; // every message after authentication counts; bursts of twice this
    size_t QueueLimit = 1024;     // frames waiting to go out to one client
    double AuthTimeoutSeconds = 10;
};
