/*
 * Tests login and registration against a FakeBackend, judging them by log lines, callbacks and the
 * requests the server recorded. The calls return before their answers arrive, so a test steps the
 * world until a log line, a callback or an idle client shows the work is done, and then checks.
 * The error table needs no server, and the registration tests build their form from input fields
 * in the scene.
 */
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Log.h"
#include "rules/GlobalDebugSettings.h"
#include "tests/online/services/FakeBackend.h"
#include "tests/online/services/ServiceWorld.h"

namespace {

// The message is the same for all cases, so a row that falls through to the general text is easy
// to recognise.
BackendError Failure(int code, int status, std::map<std::string, std::vector<std::string>> details = {})
{
    BackendError e;
    e.Error = code;
    e.HttpCode = status;
    e.ErrorMessage = "the service's words";
    e.ErrorDetails = std::move(details);
    return e;
}

TEST(PlayFabAuth, LoginErrorsReadAsTheirMessagesInTheTablesOrder)
{
    const std::string notFound =
        "Account Not Found, you must have a linked PlayFab account. Start by registering a new account or using your device id";
    // Code 1000 is read by its detail keys: Password wins when Username is there too, Username
    // alone gives its own message, and Email alone falls through to the general text. That text
    // shows the HTTP status and not the code, so code 1200 with status 500 reads "Error 500" and
    // code 2 with status 0 reads "Error 0".
    const struct {
        BackendError error;
        std::string message;
    } cases[] = {
        {Failure(1000, 400, {{"Password", {"x"}}, {"Username", {"y"}}}), "Invalid Password"},
        {Failure(1000, 400, {{"Username", {"y"}}}), "Invalid Username"},
        {Failure(1000, 400, {{"Email", {"z"}}}), "Error 400: the service's words"},
        {Failure(1001, 404), notFound},
        {Failure(1002, 403), "Account Banned"},
        {Failure(1003, 401), "Invalid Username or Password"},
        {Failure(1007, 400), "Invalid Username"},
        {Failure(1200, 500), "Error 500: the service's words"},
        {Failure(2, 0), "Error 0: the service's words"},
    };
    for (const auto& c : cases) EXPECT_EQ(PlayFabAuth::LoginErrorMessage(c.error), c.message) << c.error.Error;
}

TEST(PlayFabAuth, LoginLogsTheDeviceIdThePlayerAndTheProfileAlias)
{
    FakeBackend backend;
    ServiceWorld world(backend.Url());
    PlayFabAuth::LoginWithDeviceId(true, nullptr);
    // The profile is asked for with the id the login returned, so once this line appears both
    // answers are in.
    world.StepUntil([] { return Log::Contains("PlayFabAuth.OnGetPlayerProfile"); }, 1.0);
    const std::string device = SystemInfo::deviceUniqueIdentifier();
    EXPECT_TRUE(Log::Contains("Using custom device ID: " + device, LogLevel::Info));
    EXPECT_TRUE(Log::Contains("OnLoginResult.PlayFabId => 0123456789ABCDEF", LogLevel::Info));
    EXPECT_EQ(PlayFabAuth::CurrentPlayFabId(), "0123456789ABCDEF");
    // the account has no display name yet
    EXPECT_TRUE(Log::Contains("PlayFabAuth.OnGetPlayerProfile = 'Agent Alfie'", LogLevel::Info));
    ASSERT_EQ(backend.Requests("/v1/login").size(), 1u);
    EXPECT_EQ(backend.Requests("/v1/login")[0].Body["deviceId"], device);
    ASSERT_EQ(backend.Requests("/v1/profile").size(), 1u);
    EXPECT_EQ(backend.Requests("/v1/profile")[0].Body["playFabId"], "0123456789ABCDEF");
}

TEST(PlayFabAuth, AccountNotFoundGoesToTheCallbackAloneOtherwiseItIsLogged)
{
    FakeBackend backend;
    backend.On("/v1/login", [](const FakeBackend::Request&) { return FakeBackend::Error(404, 1001, "User not found"); });
    ServiceWorld world(backend.Url());
    int called = 0;
    PlayFabAuth::LoginWithDeviceId(false, [&] { ++called; });
    world.StepUntil([&] { return called > 0; }, 1.0);
    EXPECT_EQ(called, 1);
    // Has to be checked before the next login, whose failure does log this line.
    EXPECT_FALSE(Log::Contains("PlayFabAuth.OnLoginError"));

    // The same failure without a callback, so the log is the one place it can show.
    PlayFabAuth::LoginWithDeviceId(false, nullptr);
    world.StepUntil([] { return Log::Contains("PlayFabAuth.OnLoginError"); }, 1.0);
    EXPECT_TRUE(
        Log::Contains("PlayFabAuth.OnLoginError : Account Not Found, you must have a linked PlayFab account.", LogLevel::Error));

    // any other failure is logged even with a callback, and the player id stays as it was
    backend.On("/v1/login", [](const FakeBackend::Request&) { return FakeBackend::Error(403, 1002, "banned"); });
    PlayFabAuth::LoginWithDeviceId(false, [&] { ++called; });
    world.StepUntil([] { return Log::Contains("PlayFabAuth.OnLoginError : Account Banned"); }, 1.0);
    // Still 1 from the first login: the callback stands for a missing account, not for failure in
    // general.
    EXPECT_EQ(called, 1);
    // No login in this test has succeeded, so there is no id to keep.
    EXPECT_EQ(PlayFabAuth::CurrentPlayFabId(), "");
    EXPECT_EQ(backend.Requests("/v1/login")[0].Body["createAccount"], false);
}

TEST(PlayFabAuth, TheTestingSwitchAppendsAFreshNumberFromZeroToTen)
{
    FakeBackend backend;
    ServiceWorld world(backend.Url());
    GlobalDebugSettings::RandomizePlayFabUserIdForTesting = true;
    const std::string device = SystemInfo::deviceUniqueIdentifier();
    // Twenty draws from the eleven numbers 0 to 10 must repeat some, so the test does not ask for
    // different ids.
    for (int i = 0; i < 20; ++i) PlayFabAuth::LoginWithDeviceId(true, nullptr);
    // The switch is global and would leak into later tests. It goes off before the answers are
    // awaited, so the test relies on the id being fixed during the login call itself.
    GlobalDebugSettings::RandomizePlayFabUserIdForTesting = false;
    world.client().WaitForIdle(3.0);
    EXPECT_EQ(Log::Count("GlobalDebugSetting.ModifyPlayFabUserIdForLocalTesting = true"), 20);
    const auto logins = backend.Requests("/v1/login");
    ASSERT_EQ(logins.size(), 20u);
    for (const auto& r : logins) {
        const std::string id = r.Body["deviceId"];
        // rfind with position 0 matches at the start only, so this asks whether the id begins with
        // the device id.
        ASSERT_EQ(id.rfind(device, 0), 0u) << id;
        const int n = std::stoi(id.substr(device.size()));
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 10);
        // stoi would read "07" as 7 and "3x" as 3; comparing the text with the number written back
        // rejects both.
        EXPECT_EQ(id.substr(device.size()), std::to_string(n));
    }
}

} // namespace

#include "online/services/RegistrationManager.h"

namespace {

// The pointers lead to components in the world's scene, so a Form must not be used after its world
// is gone.
struct Form {
    RegistrationManager* manager;
    UIInputField *user, *email, *password;
};

Form MakeForm(ServiceWorld& world)
{
    GameObject* o = world.scene().CreateObject("Registration");
    // The three fields are children of the manager's object, and their text is left for the test
    // to fill in.
    Form f{o->AddComponent<RegistrationManager>(),
           world.scene().CreateObject("User", o->transform())->AddComponent<UIInputField>(),
           world.scene().CreateObject("Email", o->transform())->AddComponent<UIInputField>(),
           world.scene().CreateObject("Password", o->transform())->AddComponent<UIInputField>()};
    f.manager->UserName = f.user;
    f.manager->Email = f.email;
    f.manager->Password = f.password;
    return f;
}

TEST(RegistrationManager, AnEmptyEmailOrPasswordSendsNothing)
{
    FakeBackend backend;
    ServiceWorld world(backend.Url());
    Form f = MakeForm(world);
    f.user->text = "whiskers";
    f.email->text = "w@example.org";
    // The password is still empty here; the second click has a password but no email, so each
    // check is met alone.
    f.manager->RegisterClicked();
    f.email->text.clear();
    f.password->text = "secret-1";
    f.manager->RegisterClicked();
    // Gives a request sent by mistake the time to arrive; without the wait the empty list below
    // would prove little.
    world.client().WaitForIdle(3.0);
    EXPECT_EQ(Log::Count("!!! Error Registering FB !!!"), 2);
    EXPECT_TRUE(backend.Requests("/v1/account/username").empty());
}

TEST(RegistrationManager, TheResultOrTheServicesMessageIsLogged)
{
    FakeBackend backend;
    backend.On("/v1/account/username", [](const FakeBackend::Request& r) {
        if (r.Body["username"] == "taken") return FakeBackend::Error(400, 1007, "Username not available");
        return FakeBackend::Answer{200, {{"username", r.Body["username"]}}};
    });
    ServiceWorld world(backend.Url());
    // Logs in directly through the client, without PlayFabAuth, and waits, so that the click
    // happens with a session in place.
    world.client().Login(BackendClient::LoginKind::Custom, "device", true, nullptr, nullptr);
    world.StepUntil([&] { return world.client().IsClientLoggedIn(); }, 1.0);
    Form f = MakeForm(world);
    f.user->text = "whiskers";
    f.email->text = "w@example.org";
    f.password->text = "secret-1";
    f.manager->RegisterClicked();
    world.StepUntil([] { return Log::Contains("OnAddUsernamePasswordResult.Username => whiskers"); }, 1.0);
    EXPECT_TRUE(Log::Contains("OnAddUsernamePasswordResult.Username => whiskers", LogLevel::Info));
    // The whole body is compared, so an extra or missing field fails as well as a wrong value.
    EXPECT_EQ(backend.Requests("/v1/account/username")[0].Body,
              (nlohmann::json{{"username", "whiskers"}, {"email", "w@example.org"}, {"password", "secret-1"}}));
    // Just the user name changes, which sends the same form down the handler's error branch.
    f.user->text = "taken";
    f.manager->RegisterClicked();
    world.StepUntil([] { return Log::Contains("OnAddUsernamePasswordError"); }, 1.0);
    EXPECT_TRUE(Log::Contains("OnAddUsernamePasswordError.ErrorMeesageUsername not available", LogLevel::Error));
    EXPECT_TRUE(f.manager->gameObject()->activeSelf()) << "the form stays open";
}

} // namespace
