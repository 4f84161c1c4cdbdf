#pragma once
// A headless world with a backend client set up at an address and its pump in the scene.
// Frames wait (in real time, bounded) for the requests in flight first, so that virtual time
// never runs ahead of a loopback answer.
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "online/services/BackendClient.h"
#include "online/services/BackendPump.h"
#include "online/services/PlayFabAuth.h"
#include "online/services/PlayFabUserSettings.h"
#include "tests/support/HeadlessWorld.h"

class ServiceWorld : public HeadlessWorld {
public:
    explicit ServiceWorld(const std::string& url)
    {
        PlayFabAuth::ResetForTests();
        PlayFabUserSettings::SetPlayFabUserAlias("");
        BackendClient::Options o;
        o.Url = url;
        o.ConnectTimeout = 1.0;
        o.ReadTimeout = 2.0;
        BackendClient::SetCurrent(std::make_shared<BackendClient>(o));
        scene().CreateObject("BackendPump")->AddComponent<BackendPump>();
    }
    ~ServiceWorld() { BackendClient::SetCurrent(nullptr); }

    BackendClient& client() { return *BackendClient::Current(); }

    void Step()
    {
        client().WaitForIdle(3.0);
        Frame();
    }
    // frames until done() or the virtual time has passed
    bool StepUntil(const std::function<bool()>& done, double virtualSeconds)
    {
        const double until = Now() + virtualSeconds;
        while (Now() < until) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    void StepFor(double virtualSeconds)
    {
        StepUntil([] { return false; }, virtualSeconds);
    }
};
