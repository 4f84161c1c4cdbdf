/*
 * Keeps the current client and token backend in function-local statics, null until set. The
 * getters return references to those slots, so a kept reference shows a later replacement, while a
 * copied pointer keeps the old object alive.
 */
#include "online/services/Networking.h"

namespace {
std::shared_ptr<NetworkingClient>& ClientSlot()
{
    static std::shared_ptr<NetworkingClient> client;
    return client;
}
std::shared_ptr<RelayTokenBackend>& BackendSlot()
{
    static std::shared_ptr<RelayTokenBackend> backend;
    return backend;
}
} // namespace

const std::shared_ptr<NetworkingClient>& Networking::Client()
{
    return ClientSlot();
}

void Networking::Use(std::shared_ptr<NetworkingClient> client)
{
    ClientSlot() = std::move(client);
}

const std::shared_ptr<RelayTokenBackend>& Networking::Backend()
{
    return BackendSlot();
}

void Networking::UseBackend(std::shared_ptr<RelayTokenBackend> backend)
{
    BackendSlot() = std::move(backend);
}
