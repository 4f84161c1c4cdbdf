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
    size_t QueueLimit = 1024;     // live frames waiting to go out to one client (a cache replay is not counted)
    double AuthTimeoutSeconds = 10;

    // what one account may hold of the relay, and the relay in total
    size_t MemoryBudgetBytes = size_t{256} << 20; // cached events and queued frames of every room and client
    size_t RoomCacheBytes = size_t{1} << 20;      // one room's cached events
    double RoomsPerMinute = 20;                   // rooms one account may create a minute
    int RoomsHeld = 4;                            // rooms one account may sit in at once (away seats count)
    double NameJoinsPerMinute = 5;                // joins by name, per account and per address

    // the backend that publishes bans and takes drop reports; empty: neither
    std::string BackendUrl;
    std::string ReportKey; // 64 hex characters, never logged
    double BanPollSeconds = 10;

    int IdleExitSeconds = 0; // > 0: exit after this long without any connection
};
