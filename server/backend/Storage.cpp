#include "server/backend/Storage.h"

namespace backend {

// by value as in the interface: the group-commit store keeps the callback past the call
void Storage::LoginDeviceAsync(const DeviceLogin& login, LoginDone done) // NOLINT(performance-unnecessary-value-param)
{
    LoginOutcome outcome;
    try {
        outcome = LoginDevice(login);
    } catch (...) {
        done({}, std::current_exception());
        return;
    }
    done(std::move(outcome), nullptr);
}

} // namespace backend
