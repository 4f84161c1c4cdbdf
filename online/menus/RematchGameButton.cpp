/*
 * Keeps the button's label in step with the controller's rematch status and sends the request on a
 * click. OnEnable draws the current status, and Update polls it and redraws only after a change.
 */
#include "online/menus/RematchGameButton.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

using Status = MultiplayerManager::RematchRequestStatus;

namespace {
// No controller reads as None, so the label shows the plain question, though a click then does
// nothing.
Status Current()
{
    return MultiplayerManager::instance ? MultiplayerManager::instance->RematchStatus() : Status::None;
}
} // namespace

std::string RematchGameButton::LabelFor(Status status)
{
    switch (status) {
    case Status::None:
        return "Rematch?";
    case Status::RequestSent:
        return "Requesting Rematch...";
    case Status::RequestAccepted:
        return "Rematch Accepted!";
    case Status::RequestDeclined:
        return "Rematch Declined";
    case Status::NotPossible:
        return {};
    }
    // Only a value outside the enumeration gets past the switch.
    Log::Error("Unexpected RematchRequestStatus: {0}", static_cast<int32_t>(status));
    return {};
}

void RematchGameButton::OnEnable()
{
    // This comes before the label update, which may hide the button again for NotPossible.
    gameObject()->SetActive(true);
    UpdateLabel(Current());
}

void RematchGameButton::Update()
{
    if (Current() != currentStatus) UpdateLabel(Current());
}

void RematchGameButton::UpdateLabel(Status status)
{
    currentStatus = status;
    if (TextRenderer* t = label.Get()) t->text = LabelFor(status);
    if (status == Status::NotPossible) gameObject()->SetActive(false);
}

void RematchGameButton::OnPointerClick()
{
    MultiplayerManager* online = MultiplayerManager::instance;
    if (online && online->IsReady() && online->RematchStatus() == Status::None) online->AskForRematch();
}
