#pragma once
// The networking client over the real relay (relay::RelayConnection): what the connection
// received is taken at the start of every Service() and turned into model changes and
// callbacks, on the main thread. The address is given, or found on a worker thread (where the
// local relay is started when needed), so connecting never blocks a frame.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "online/services/NetworkingClient.h"
#include "online/services/relay/RelayConnection.h"

class RelayNetworkingClient : public NetworkingClient {
public:
    struct Options {
        std::string Url; // ws://host:port; empty: ResolveUrl
        // Runs on a worker thread; empty text: no relay now. Its notes are logged on the main thread.
        std::function<std::string(std::vector<LogEntry>& notes)> ResolveUrl;
    };

    explicit RelayNetworkingClient(Options options);
    ~RelayNetworkingClient() override; // drops the connection; callbacks still queued never run
    RelayNetworkingClient(const RelayNetworkingClient&) = delete;
    RelayNetworkingClient& operator=(const RelayNetworkingClient&) = delete;

    // connection
    bool ConnectUsingSettings(const std::string& version) override;
    void Disconnect() override;

    // rooms
    bool JoinRandomRoom() override;
    bool CreateRoom(const std::string& name, const RoomOptions& options) override;
    bool JoinOrCreateRoom(const std::string& name, const RoomOptions& options) override;
    bool JoinRoom(const std::string& name) override;
    bool LeaveRoom() override;
    void SetRoomOpen(bool open) override;
    void SetRoomProperties(const NetValue& changed) override;

    // members and events
    void SetPlayerCustomProperties(const RoomMember& member, const NetValue& changed) override;
    bool RaiseEvent(uint8_t code, const NetValue& content, const RaiseEventOptions& options, bool reliable) override;
    void RemoveOwnCachedEvents() override;

    [[nodiscard]] double ServerTime() const override;

protected:
    void Poll() override;

private:
    void Open(const std::string& url, relay::ConnectSettings settings);
    void Handle(const relay::ServerMessage& message);
    void Handle(const relay::Closed& closed);
    [[nodiscard]] bool ReadyForRoomOperation() const;
    bool Send(const relay::ClientMessage& message);
    [[nodiscard]] std::shared_ptr<relay::RelayConnection> Connection() const;
    void Watch(); // the background time-out

    Options options;
    mutable std::mutex lock; // guards connection, stopping and the threads' hand-over
    std::shared_ptr<relay::RelayConnection> connection;
    std::condition_variable wake;
    bool stopping = false;
    struct Resolver {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Resolver> resolvers; // each finds the address of one ConnectUsingSettings
    std::thread watcher;
    std::atomic<bool> backgroundClose{false}; // the watcher closed the connection
    uint64_t attempt = 0;                     // which ConnectUsingSettings a resolved address is for
};
