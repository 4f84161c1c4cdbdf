#include "server/backend/Storage.h"

namespace backend {

void Storage::LoginDeviceAsync(const DeviceLogin& login, LoginDone done)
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
