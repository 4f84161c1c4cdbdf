#pragma once
// What the networking client tells the game, always on the main thread while the client is
// serviced. Every callback has an empty default body; a target overrides what it needs.
#include "online/services/NetworkingTypes.h"

class NetworkingCallbacks {
public:
    virtual ~NetworkingCallbacks() = default;

    // connection
    virtual void OnConnectedToMaster() { }
    virtual void OnFailedToConnect(DisconnectCause /*cause*/) { } // never reached the relay, or refused by it
    virtual void OnDisconnected(DisconnectCause /*cause*/) { }    // an established connection ended

    // rooms
    virtual void OnJoinedRoom() { }
    virtual void OnCreatedRoom() { }
    virtual void OnJoinRoomFailed(int32_t /*code*/, const std::string& /*message*/) { }
    virtual void OnJoinRandomFailed(int32_t /*code*/, const std::string& /*message*/) { }
    virtual void OnCreateRoomFailed(int32_t /*code*/, const std::string& /*message*/) { }
    virtual void OnLeftRoom() { }
    virtual void OnRoomListUpdate() { }

    // members and properties
    virtual void OnPlayerEnteredRoom(const RoomMember& /*member*/) { }
    virtual void OnPlayerLeftRoom(const RoomMember& /*member*/) { }
    virtual void OnPlayerInactive(const RoomMember& /*member*/) { } // dropped; its seat is kept for the room's time-to-live
    virtual void OnPlayerReturned(const RoomMember& /*member*/) { } // came back within the time-to-live
    virtual void OnMasterClientSwitched(const RoomMember& /*member*/) { }
    virtual void OnRoomPropertiesUpdate(const NetValue& /*changed*/) { }
    virtual void OnPlayerPropertiesUpdate(const RoomMember& /*member*/, const NetValue& /*changed*/) { }
};
