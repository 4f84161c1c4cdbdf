/*
 * Checks the backend client as its callers meet it: a request runs in the background, and its
 * result or error callback waits until the main thread pumps. Most tests join a FakeBackend to a
 * ServiceWorld, whose frames do the pumping, and use On() to replace an endpoint's answer with an
 * error, a late reply or a malformed one. The session is followed as well, from the login that
 * opens it, through the ticket sent with later calls, to the refusal that ends it.
 */
#include <arpa/inet.h>
#include <atomic>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "tests/online/services/FakeBackend.h"
#include "tests/online/services/ServiceWorld.h"

namespace {

// Binds to port 0, which makes the system choose a free port, reads the choice back and closes the
// socket. The port is not reserved afterwards, so it should be used at once.
int FreeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    // The socket address holds the port in network byte order.
    return ntohs(a.sin_port);
}

// A failed ASSERT leaves only this helper, not the test that called it; the test goes on with the
// failure recorded.
void LogIn(ServiceWorld& world)
{
    world.client().Login(BackendClient::LoginKind::Custom, "device", true, nullptr, nullptr);
    world.StepUntil([&] { return world.client().IsClientLoggedIn(); }, 1.0);
    ASSERT_TRUE(world.client().IsClientLoggedIn());
}

TEST(BackendClient, CallbacksRunOnlyWhenTheMainThreadPumpsAndExactlyOnce)
{
    FakeBackend backend;
    ServiceWorld world(backend.Url());
    int results = 0, errors = 0;
    std::thread::id ranOn;
    world.client().Login(
        BackendClient::LoginKind::Custom, "device", true,
        [&](const BackendClient::LoginResult& r) {
            ++results;
            ranOn = std::this_thread::get_id();
            EXPECT_EQ(r.PlayFabId, "0123456789ABCDEF");
        },
        [&](const BackendError&) { ++errors; });
    // Lets the request finish without delivering it. The checks that follow then prove that a
    // finished answer changes neither the counters nor the login state before a frame runs.
    ASSERT_TRUE(world.client().WaitForIdle(3.0));
    EXPECT_EQ(results, 0) << "the answer waits for the frame";
    EXPECT_FALSE(world.client().IsClientLoggedIn());
    world.Frame();
    EXPECT_EQ(results, 1);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(world.client().IsClientLoggedIn());
    EXPECT_EQ(world.client().PlayFabId(), "0123456789ABCDEF");
    // Further frames must not deliver the same answer again.
    world.StepFor(0.1);
    EXPECT_EQ(results, 1);
    const auto sent = backend.Requests("/v1/login");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Body,
              (nlohmann::json{{"kind", "custom"}, {"deviceId", "device"}, {"titleId", "clawbrook"}, {"createAccount", true}}));
}

TEST(BackendClient, AServiceErrorCarriesCodeStatusMessageAndDetails)
{
    FakeBackend backend;
    backend.On("/v1/login", [](const FakeBackend::Request&) {
        // One field with two messages. The report is expected to give each its own "Password: ..."
        // entry.
        return FakeBackend::Error(400, 1000, "Invalid input parameters", {{"Password", {"too short", "no digit"}}});
    });
    ServiceWorld world(backend.Url());
    std::optional<BackendError> got;
    world.client().Login(BackendClient::LoginKind::Custom, "d", true, nullptr, [&](const BackendError& e) { got = e; });
    world.StepUntil([&] { return got.has_value(); }, 1.0);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Error, 1000);
    EXPECT_EQ(got->HttpCode, 400);
    EXPECT_EQ(got->ErrorMessage, "Invalid input parameters");
    EXPECT_EQ(got->ErrorDetails.at("Password"), (std::vector<std::string>{"too short", "no digit"}));
    const std::string report = got->GenerateErrorReport();
    for (const char* part :
         {"/v1/login", "InvalidParams", "1000", "400", "Invalid input parameters", "Password: too short", "Password: no digit"})
        EXPECT_NE(report.find(part), std::string::npos) << part << " in " << report;
}

TEST(BackendClient, NothingListeningIsAConnectionErrorAndASlowAnswerATimeout)
{
    // a port that was just free: nothing answers there
    const int freePort = FreeLoopbackPort();
    ServiceWorld down("http://127.0.0.1:" + std::to_string(freePort));
    std::optional<BackendError> refused;
    down.client().Login(BackendClient::LoginKind::Custom, "d", true, nullptr, [&](const BackendError& e) { refused = e; });
    down.StepUntil([&] { return refused.has_value(); }, 1.0);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->Is(BackendErrorCode::ConnectionError));
    // No HTTP answer ever arrived, so there is no status to carry.
    EXPECT_EQ(refused->HttpCode, 0);

    FakeBackend slow;
    slow.On("/v1/login", [](const FakeBackend::Request&) {
        // Four times the 0.2 s read timeout set below, so the client gives up well before the
        // answer comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        return FakeBackend::Answer{};
    });
    BackendClient::Options o;
    o.Url = slow.Url();
    o.ReadTimeout = 0.2;
    // Built directly, as this test needs its own timeout. No world pumps this client, so the test
    // waits for it to be idle and then calls Pump() itself.
    BackendClient client(o);
    std::optional<BackendError> late;
    client.Login(BackendClient::LoginKind::Custom, "d", true, nullptr, [&](const BackendError& e) { late = e; });
    ASSERT_TRUE(client.WaitForIdle(3.0));
    client.Pump();
    ASSERT_TRUE(late);
    EXPECT_TRUE(late->Is(BackendErrorCode::Timeout));
}

TEST(BackendClient, AnAnswerOfTheWrongShapeIsAnErrorNotAResult)
{
    FakeBackend backend;
    // Status 200, but with a number where the login result has a string. Success of the HTTP call
    // alone must not count as a login.
    backend.On("/v1/login", [](const FakeBackend::Request&) { return FakeBackend::Answer{200, {{"playFabId", 7}}}; });
    ServiceWorld world(backend.Url());
    int results = 0;
    std::optional<BackendError> got;
    world.client().Login(
        BackendClient::LoginKind::Custom, "d", true, [&](const BackendClient::LoginResult&) { ++results; },
        [&](const BackendError& e) { got = e; });
    world.StepUntil([&] { return got.has_value(); }, 1.0);
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->Is(BackendErrorCode::BadResponse));
    EXPECT_EQ(results, 0);
    EXPECT_FALSE(world.client().IsClientLoggedIn());
}

TEST(BackendClient, AuthenticatedCallsCarryTheTicketAndARefusedTicketEndsTheSession)
{
    FakeBackend backend;
    ServiceWorld world(backend.Url());
    std::optional<BackendError> early;
    // Even a call refused for want of a session reports through its callback while the world is
    // stepped, so callers need only one way of handling errors.
    world.client().GetUserReadOnlyData(nullptr, [&](const BackendError& e) { early = e; });
    world.StepUntil([&] { return early.has_value(); }, 1.0);
    ASSERT_TRUE(early);
    EXPECT_TRUE(early->Is(BackendErrorCode::NotLoggedIn));
    EXPECT_TRUE(backend.Requests("/v1/user-data/read-only").empty()) << "nothing is sent without a session";

    LogIn(world);
    bool loaded = false;
    world.client().GetUserReadOnlyData([&](const auto&) { loaded = true; }, nullptr);
    world.StepUntil([&] { return loaded; }, 1.0);
    ASSERT_EQ(backend.Requests("/v1/user-data/read-only").size(), 1u);
    // The ticket must be the one the login gave; the caller does not pass it.
    EXPECT_EQ(backend.Requests("/v1/user-data/read-only")[0].Ticket, "ticket-1");

    // Replaces the answer for the calls that follow, as if the session had run out on the server.
    backend.On("/v1/user-data/read-only",
               [](const FakeBackend::Request&) { return FakeBackend::Error(401, 1100, "session expired"); });
    bool refused = false;
    world.client().GetUserReadOnlyData(nullptr, [&](const BackendError&) { refused = true; });
    world.StepUntil([&] { return refused; }, 1.0);
    // The client drops its logged-in state on its own after the refusal; the error callback here
    // only sets a flag.
    EXPECT_FALSE(world.client().IsClientLoggedIn());
}

} // namespace
