/*
 * Leaves the match on a click, unless a rematch has been requested or accepted or the connection
 * is not ready.
 */
#include "online/menus/QuitOnlineButton.h"

#include "online/match/MultiplayerManager.h"

void QuitOnlineButton::OnPointerClick()
{
    using Status = MultiplayerManager::RematchRequestStatus;
    MultiplayerManager* online = MultiplayerManager::instance;
    if (!online) return;
    const Status s = online->RematchStatus();
    if (s != Status::RequestSent && s != Status::RequestAccepted && online->IsReady()) online->QuitMatch();
}
