/*
 * Services the component's own client each frame, else the shared one.
 */
#include "online/services/NetworkingService.h"

#include "online/services/Networking.h"

void NetworkingService::Update()
{
    if (NetworkingClient* c = Client ? Client.get() : Networking::Client().get()) c->Service();
}
