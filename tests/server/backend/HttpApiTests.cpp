// The backend's operations and error answers, through HTTP against a real process.
#include "server/backend/TimeText.h"
#include "server/common/RelayToken.h"
#include "tests/server/support/BackendProcess.h"
#include "tests/server/support/LoopbackHttp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// What LogIn hands back to a test: the account's id and a session ticket for later calls. An
// answer without one of the two fields leaves that string empty.
struct Login {
    std::string PlayFabId;
    std::string Ticket;
};

// The fixture behind the HTTP tests: a real server process on a temporary data directory and a
// client bound to its port. googletest builds a fresh fixture for each test, so accounts and keys
// never carry over between tests, but a restart through StartServer inside one test keeps the
// directory and all that was stored in it.
class BackendApi : public testing::Test {
protected:
    // The 120 seconds here are the 120000 ms that the forfeit and relay-drop tests add to their
    // own clock readings; change them together.
    void SetUp() override { StartServer({"--penalty-seconds", "120"}); }

    // Starts a server with the given options on the fixture's data directory, replacing the
    // running one. The options are not added to those of SetUp: StartServer({}) runs without the
    // 120-second penalty setting.
    void StartServer(std::vector<std::string> extra)
    {
        // Assignment alone would build the new object while the old one still exists on the same
        // directory, so both are dropped first. The client comes last because it needs the port of
        // a server that has started.
        server.reset();
        client.reset();
        server = std::make_unique<BackendProcess>(dir.Path() / "data", std::move(extra));
        ASSERT_TRUE(server->Start()) << server->Log();
        client = std::make_unique<LoopbackHttp>(server->Port());
    }

    // Posts a JSON body and checks the status with EXPECT, so the answer comes back even when the
    // status is wrong and the caller's own checks still run. An empty ticket is what the login
    // calls pass.
    json Call(const std::string& path, const json& body, const std::string& ticket, int expectedStatus)
    {
        const HttpAnswer answer = client->Post(path, body.dump(), ticket);
        EXPECT_EQ(answer.Status, expectedStatus) << path << " " << answer.Body;
        // With exceptions off, a body that is not JSON gives a discarded value instead of a throw.
        // ErrorCodeOf turns that into 0, while value() on it throws.
        return json::parse(answer.Body, nullptr, false);
    }

    // Logs in with createAccount set, so the first use of a device and kind makes the account and
    // a later use returns the same one. Tests that must not create an account send the request
    // themselves.
    Login LogIn(const std::string& deviceId, const std::string& kind = "custom")
    {
        const json answer = Call(
            "/v1/login", {{"kind", kind}, {"deviceId", deviceId}, {"titleId", "clawbrook"}, {"createAccount", true}}, "", 200);
        return {answer.value("playFabId", ""), answer.value("sessionTicket", "")};
    }

    // Gives error.code, or 0 when there is no error member: {"error":{"code":1001}} gives 1001 and
    // {} gives 0. The error member must be an object. The function route answers "error": null on
    // success, on which value() would throw, so that answer is compared whole instead.
    static int ErrorCodeOf(const json& answer) { return answer.contains("error") ? answer["error"].value("code", 0) : 0; }

    // Declared first so that it is destroyed last, after the client and the server that works in
    // it.
    TempDir dir;
    std::unique_ptr<BackendProcess> server;
    std::unique_ptr<LoopbackHttp> client;
};

TEST_F(BackendApi, HealthNamesTheService)
{
    const HttpAnswer answer = client->Get("/v1/health");
    EXPECT_EQ(answer.Status, 200);
    // The whole object is compared, so an added field fails the test as a changed one does; the
    // order of the keys does not matter.
    EXPECT_EQ(json::parse(answer.Body), json({{"service", "clawbrook-backend"}, {"version", "0.1.0"}}));
}

TEST_F(BackendApi, DeviceLoginCreatesOnceAndFindsTheSameAccountAgain)
{
    const json first = Call(
        "/v1/login", {{"kind", "android"}, {"deviceId", "phone-1"}, {"titleId", "clawbrook"}, {"createAccount", true}}, "", 200);
    EXPECT_TRUE(first["newlyCreated"].get<bool>());
    const std::string id = first["playFabId"];
    EXPECT_EQ(id.size(), 16u);
    // Together with the length check this fixes the id's form: exactly 16 upper-case hexadecimal
    // digits. The relay and profile tests rely on that form for their unknown id of sixteen zeros.
    EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    // createAccount is false this time, so a 200 can only come from finding the account made
    // above. The ticket must still be a new one.
    const json again = Call(
        "/v1/login", {{"kind", "android"}, {"deviceId", "phone-1"}, {"titleId", "clawbrook"}, {"createAccount", false}}, "", 200);
    EXPECT_EQ(again["playFabId"], id);
    EXPECT_FALSE(again["newlyCreated"].get<bool>());
    EXPECT_NE(again["sessionTicket"], first["sessionTicket"]);
    // the same identifier of another kind is another device
    EXPECT_NE(LogIn("phone-1", "ios").PlayFabId, id);
}

TEST_F(BackendApi, LoginErrorsCarryTheirCodesAndDetails)
{
    // The only login in this test that may not create an account, which is what makes an unknown
    // device an error. The two after it allow creation, so their 400 must come from the title or
    // the kind.
    const json unknown = Call(
        "/v1/login", {{"kind", "custom"}, {"deviceId", "nobody"}, {"titleId", "clawbrook"}, {"createAccount", false}}, "", 404);
    EXPECT_EQ(ErrorCodeOf(unknown), 1001);
    EXPECT_EQ(unknown["error"]["status"], 404);
    const json title =
        Call("/v1/login", {{"kind", "custom"}, {"deviceId", "d"}, {"titleId", "other"}, {"createAccount", true}}, "", 400);
    EXPECT_EQ(ErrorCodeOf(title), 1000);
    EXPECT_TRUE(title["error"]["details"].contains("TitleId"));
    const json kind =
        Call("/v1/login", {{"kind", "windows"}, {"deviceId", "d"}, {"titleId", "clawbrook"}, {"createAccount", true}}, "", 400);
    EXPECT_EQ(ErrorCodeOf(kind), 1000);

    const Login banned = LogIn("to-ban");
    // The ban is a separate command on the same data directory while the server keeps running. The
    // 403 and 401 below therefore also show that the running server sees a change made by another
    // process.
    const CommandResult ban = RunBackendCommand({"ban", banned.PlayFabId, "--data-dir", (dir.Path() / "data").string()});
    ASSERT_EQ(ban.ExitCode, 0) << ban.Err;
    // createAccount is true, yet the answer is 403: a banned device does not get a fresh account
    // in place of the old one.
    const json refused = Call(
        "/v1/login", {{"kind", "custom"}, {"deviceId", "to-ban"}, {"titleId", "clawbrook"}, {"createAccount", true}}, "", 403);
    EXPECT_EQ(ErrorCodeOf(refused), 1002);
    // the ban also ends the tickets the player already holds
    EXPECT_EQ(ErrorCodeOf(Call("/v1/user-data/read-only", json::object(), banned.Ticket, 401)), 1100);
}

// Sends raw requests that are each wrong in one way and checks status and error code, then looks
// for traces of them. The raw form is needed because several cases are not well-formed HTTP or
// JSON, which Call could not send.
TEST_F(BackendApi, BadRequestsAreRefusedAndChangeNothing)
{
    // A request that would succeed as it stands. The malformed case cuts its last character, the
    // closing brace; the array, route and size cases wrap, redirect or pad it.
    const std::string good = R"({"kind":"custom","deviceId":"untouched","titleId":"clawbrook","createAccount":true})";
    struct Case {
        const char* What;
        std::string Raw;
        int Status;
        int Code;
    };
    // The Content-Length is computed from the body, so the framing is right in each case built
    // here and the refusal has to come from the route or the body.
    const auto post = [](const std::string& path, const std::string& body) {
        return "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    // A wrong JSON shape or type gives 1101, while a missing field gives 1000. The oversized body
    // is padded with 71680 spaces, which JSON allows after a value, so only its length can be the
    // reason for the 413.
    const Case cases[] = {
        {"malformed JSON", post("/v1/login", good.substr(0, good.size() - 1)), 400, 1101},
        {"an array body", post("/v1/login", "[" + good + "]"), 400, 1101},
        {"a number for the device",
         post("/v1/login", R"({"kind":"custom","deviceId":7,"titleId":"clawbrook","createAccount":true})"), 400, 1101},
        {"text for the flag",
         post("/v1/login", R"({"kind":"custom","deviceId":"untouched","titleId":"clawbrook","createAccount":"yes"})"), 400, 1101},
        {"a missing device", post("/v1/login", R"({"kind":"custom","titleId":"clawbrook","createAccount":true})"), 400, 1000},
        {"an unknown route", post("/v1/logout", good), 404, 1102},
        {"GET of a POST route", "GET /v1/login HTTP/1.1\r\nHost: x\r\n\r\n", 404, 1102},
        {"a body over the limit", post("/v1/login", good + std::string(size_t{70} * 1024, ' ')), 413, 1103},
        {"a header over the limit", "POST /v1/login HTTP/1.1\r\nX-Pad: " + std::string(20000, 'a') + "\r\n\r\n", 413, 1103},
        {"not HTTP", "HELLO\r\n\r\n", 400, 1101},
    };
    for (const Case& c : cases) {
        const HttpAnswer answer = client->Raw(c.Raw);
        EXPECT_EQ(answer.Status, c.Status) << c.What << ": " << answer.Body;
        EXPECT_EQ(ErrorCodeOf(json::parse(answer.Body, nullptr, false)), c.Code) << c.What;
    }
    // Had one of the refused requests for this device been carried out, the account would exist
    // and this login would find it. With createAccount false the lookup itself leaves nothing
    // behind.
    const json after =
        Call("/v1/login", {{"kind", "custom"}, {"deviceId", "untouched"}, {"titleId", "clawbrook"}, {"createAccount", false}}, "",
             404);
    EXPECT_EQ(ErrorCodeOf(after), 1001);
}

TEST_F(BackendApi, EveryRouteButLoginAndHealthNeedsAValidTicket)
{
    const Login player = LogIn("ticket-holder");
    std::string forged = player.Ticket;
    // Swaps the first character for one that is sure to differ, so the forged ticket keeps its
    // length and the rest of its text.
    forged[0] = forged[0] == 'A' ? 'B' : 'A';
    const std::string foreignServerTicket = "Jye24is6lw0uOVmjn_FUCMfQDivtZBxUDelthifXsEM";
    // Seven routes with four bad tickets each: none, one altered character, a fixed string this
    // server did not issue, and one of 300 characters. The body names ForfeitGame so that the
    // function route would have something to write if it let a request through.
    const char* routes[] = {"/v1/profile",  "/v1/account/username", "/v1/relay-token", "/v1/user-data/read-only",
                            "/v1/function", "/v1/player-event",     "/v1/analytics"};
    for (const char* route : routes)
        for (const std::string& ticket : {std::string(), forged, foreignServerTicket, std::string(300, 'x')})
            EXPECT_EQ(ErrorCodeOf(Call(route, {{"name", "ForfeitGame"}}, ticket, 401)), 1100) << route << " " << ticket;
    // a refused forfeit wrote nothing
    EXPECT_EQ(Call("/v1/user-data/read-only", json::object(), player.Ticket, 200)["data"], json::object());
}

TEST_F(BackendApi, AnExpiredTicketIsRefused)
{
    // 0.0003 hours are 1.08 s. The first read has to fall inside that time, and the 1300 ms sleep
    // goes past it by about 0.2 s.
    StartServer({"--ticket-hours", "0.0003"}); // about one second
    const Login player = LogIn("short-lived");
    Call("/v1/user-data/read-only", json::object(), player.Ticket, 200);
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    EXPECT_EQ(ErrorCodeOf(Call("/v1/user-data/read-only", json::object(), player.Ticket, 401)), 1100);
}

TEST_F(BackendApi, ForfeitSetsThePenaltyEndAndUnknownFunctionsGiveAScriptError)
{
    const Login player = LogIn("forfeiter");
    // The server picks its own moment for the forfeit, so the test takes the clock on both sides
    // of the call. The penalty end must lie between before + 120000 and after + 120000, however
    // long the request took.
    const int64_t before = backend::NowMs();
    EXPECT_EQ(Call("/v1/function", {{"name", "ForfeitGame"}, {"revision", "live"}}, player.Ticket, 200),
              json({{"name", "ForfeitGame"}, {"error", nullptr}}));
    const int64_t after = backend::NowMs();
    const json data = Call("/v1/user-data/read-only", json::object(), player.Ticket, 200)["data"];
    const int64_t end = std::stoll(data["TimeDisconnected"]["value"].get<std::string>());
    EXPECT_GE(end, before + 120000);
    EXPECT_LE(end, after + 120000);
    const auto updated = backend::ParseIsoUtc(data["TimeDisconnected"]["lastUpdated"].get<std::string>());
    ASSERT_TRUE(updated);
    // Taking the penalty back off the end gives the time of the forfeit, and lastUpdated must
    // agree with it to within 5 ms.
    EXPECT_NEAR(static_cast<double>(*updated), static_cast<double>(end - 120000), 5.0);

    // An unknown function is not an HTTP error: the status stays 200 and the failure is told in
    // the error object, so a caller has to look at both.
    const json unknown = Call("/v1/function", {{"name", "GiveMeGold"}, {"revision", "live"}}, player.Ticket, 200);
    EXPECT_EQ(unknown["name"], "GiveMeGold");
    EXPECT_EQ(unknown["error"]["name"], "FunctionNotFound");
    EXPECT_FALSE(unknown["error"]["message"].get<std::string>().empty());
}

TEST_F(BackendApi, ProfileReadsTheDisplayName)
{
    const Login player = LogIn("profiled");
    EXPECT_EQ(Call("/v1/profile", {{"playFabId", player.PlayFabId}}, player.Ticket, 200),
              json({{"playFabId", player.PlayFabId}, {"displayName", ""}}));
    // The id has the right form but belongs to no account, hence 404 and not a complaint about the
    // input.
    EXPECT_EQ(ErrorCodeOf(Call("/v1/profile", {{"playFabId", "0000000000000000"}}, player.Ticket, 404)), 1001);
}

TEST_F(BackendApi, UsernamesAreValidatedUniqueAndPasswordsNeverKeptInTheClear)
{
    const Login alfie = LogIn("alfie-phone");
    const Login other = LogIn("other-phone");
    struct Case {
        json Body;
        int Status;
        int Code;
        const char* DetailKey;
    };
    // Each body has one bad or missing field, and the details must name that field. A bad user
    // name has a code of its own, 1007; email and password share 1000. None of them may give the
    // account a name, since the same account must still succeed below.
    const Case cases[] = {
        {{{"username", "a'; DROP TABLE accounts;--"}, {"email", "a@b.cd"}, {"password", "secret12"}}, 400, 1007, "Username"},
        {{{"username", "ab"}, {"email", "a@b.cd"}, {"password", "secret12"}}, 400, 1007, "Username"},
        {{{"username", "alfie"}, {"email", "not-an-address"}, {"password", "secret12"}}, 400, 1000, "Email"},
        {{{"username", "alfie"}, {"email", "a@b.cd"}, {"password", "short"}}, 400, 1000, "Password"},
        {{{"username", "alfie"}, {"email", "a@b.cd"}}, 400, 1000, "Password"},
    };
    for (const Case& c : cases) {
        const json answer = Call("/v1/account/username", c.Body, alfie.Ticket, c.Status);
        EXPECT_EQ(ErrorCodeOf(answer), c.Code) << c.Body.dump();
        EXPECT_TRUE(answer["error"]["details"].contains(c.DetailKey)) << c.Body.dump();
    }
    const std::string password = "correct horse battery";
    EXPECT_EQ(Call("/v1/account/username", {{"username", "Alfie"}, {"email", "alfie@example.org"}, {"password", password}},
                   alfie.Ticket, 200),
              json({{"username", "Alfie"}}));
    // The same name in other letter case, sent from the second account. From the first it could be
    // refused merely because that account already has a name.
    const json taken = Call("/v1/account/username", {{"username", "ALFIE"}, {"email", "x@example.org"}, {"password", password}},
                            other.Ticket, 400);
    EXPECT_EQ(ErrorCodeOf(taken), 1000);
    EXPECT_TRUE(taken["error"]["details"].contains("Username"));

    // The server is stopped before its files are read, so they no longer change underneath the
    // search.
    server->Stop(SIGTERM);
    // The write-ahead log is searched too, since recent SQLite writes can sit there before they
    // reach the main file. It may be gone after a clean close; a missing file reads as empty and
    // passes.
    for (const char* file : {"backend.sqlite3", "backend.sqlite3-wal"}) {
        std::ifstream in(dir.Path() / "data" / file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(bytes.find(password), std::string::npos) << file;
    }
    EXPECT_EQ(server->Log().find(password), std::string::npos);
}

TEST_F(BackendApi, RelayTokenChecksWithThePublishedKeyAndOnlyForThisRelay)
{
    const Login player = LogIn("relay-player");
    const json answer = Call("/v1/relay-token", {{"appId", "clawbrook-relay"}}, player.Ticket, 200);
    // Verification uses only the public key file and the claims, as a relay without the database
    // would. The time is cut to seconds because the token's expiry is counted in seconds.
    const auto key = relay_token::LoadPublicKey(dir.Path() / "data" / "relay-token.pub");
    const int64_t now = backend::NowMs() / 1000;
    relay_token::Claims claims;
    EXPECT_EQ(relay_token::Verify(answer["token"].get<std::string>(), key, "clawbrook-relay", player.PlayFabId, now, &claims),
              relay_token::VerifyError::None);
    EXPECT_EQ(claims.ExpiresAt, answer["expiresAt"].get<int64_t>());
    EXPECT_NEAR(static_cast<double>(claims.ExpiresAt - now), 3600.0, 5.0);
    EXPECT_EQ(ErrorCodeOf(Call("/v1/relay-token", {{"appId", "someone-elses-relay"}}, player.Ticket, 400)), 1000);

    // The word struct is required: the function stat hides the type of the same name. The mask
    // 0777 below keeps the permission bits and drops the file type.
    struct stat secret { };
    ASSERT_EQ(::stat((dir.Path() / "data" / "relay-token.key").c_str(), &secret), 0);
    EXPECT_EQ(secret.st_mode & 0777, 0600u);
    // the key is made once: a restart signs with the same one
    StartServer({});
    EXPECT_EQ(relay_token::LoadPublicKey(dir.Path() / "data" / "relay-token.pub"), key);
}

TEST_F(BackendApi, EventsAndAnalyticsAreStoredWithSqlTextLiterally)
{
    const Login player = LogIn("x'); DROP TABLE devices; --");
    const std::string sqlName = "client_behind_master'; DELETE FROM player_events; --";
    EXPECT_EQ(Call("/v1/player-event", {{"name", "client_master_disagree"}}, player.Ticket, 200), json::object());
    EXPECT_EQ(Call("/v1/player-event", {{"name", sqlName}}, player.Ticket, 200), json::object());
    // The times sit on both sides of midnight UTC: 23:59:59.999 still counts for the 20th,
    // 00:00:00 already for the 21st. That gives the listing below its two lines, level_start 2 and
    // level_fail 1.
    const json batch = {{"events",
                         {{{"name", "level_start"}, {"time", "2026-12-20T10:00:00Z"}, {"props", {{"level_index", 3}}}},
                          {{"name", "level_start"}, {"time", "2026-12-20T23:59:59.999Z"}},
                          {{"name", "level_fail"}, {"time", "2026-12-21T00:00:00Z"}, {"props", {{"level_index", 3}}}}}}};
    EXPECT_EQ(Call("/v1/analytics", batch, player.Ticket, 200), json({{"accepted", 3}}));
    // one bad entry refuses the whole batch
    const json bad = {{"events", {{{"name", "level_start"}}, {{"name", "level_start"}, {"time", "yesterday"}}}}};
    EXPECT_EQ(ErrorCodeOf(Call("/v1/analytics", bad, player.Ticket, 400)), 1000);

    const std::string data = (dir.Path() / "data").string();
    const CommandResult events = RunBackendCommand({"events", "--data-dir", data});
    ASSERT_EQ(events.ExitCode, 0) << events.Err;
    EXPECT_NE(events.Out.find(player.PlayFabId + "\tclient_master_disagree\n"), std::string::npos) << events.Out;
    EXPECT_NE(events.Out.find(player.PlayFabId + "\t" + sqlName + "\n"), std::string::npos) << events.Out;
    const CommandResult future = RunBackendCommand({"events", "--since", "2999-01-01", "--data-dir", data});
    EXPECT_EQ(future.Out, "");
    const CommandResult counts = RunBackendCommand({"analytics", "--data-dir", data});
    EXPECT_EQ(counts.Out, "2026-12-20\tlevel_start\t2\n2026-12-21\tlevel_fail\t1\n");
    // the device with SQL in its name still logs in to the same account
    EXPECT_EQ(LogIn("x'); DROP TABLE devices; --").PlayFabId, player.PlayFabId);
}

TEST_F(BackendApi, TheListingsEscapeTerminalControlsAndBidiOverrides)
{
    const Login player = LogIn("lister");
    // a CSI that clears the screen, a right-to-left override, a forged line
    const std::string csi = "clear\xc2\x9b" "2J";
    const std::string rlo = "abc\xe2\x80\xae" "gnp";
    // Shaped like a line of the listing, with time, account id and name between tabs. Printed raw,
    // it would pass for an event of another account.
    const std::string line = "x\n2026-12-24T00:00:00Z\tFFFFFFFFFFFFFFFF\tforged";
    for (const std::string& name : {csi, rlo, line}) Call("/v1/player-event", {{"name", name}}, player.Ticket, 200);
    Call("/v1/analytics", {{"events", {{{"name", rlo}}}}}, player.Ticket, 200);
    const std::string data = (dir.Path() / "data").string();
    const CommandResult events = RunBackendCommand({"events", "--data-dir", data});
    ASSERT_EQ(events.ExitCode, 0) << events.Err;
    EXPECT_NE(events.Out.find("\tclear\\u{009b}2J\n"), std::string::npos) << events.Out;
    EXPECT_NE(events.Out.find("\tabc\\u{202e}gnp\n"), std::string::npos) << events.Out;
    EXPECT_NE(events.Out.find("\tx\\x0a2026-12-24T00:00:00Z\\x09FFFFFFFFFFFFFFFF\\x09forged\n"), std::string::npos)
        << events.Out;
    // Three events were sent, one with a newline in its name. A raw newline in the output would
    // make the count four.
    EXPECT_EQ(std::count(events.Out.begin(), events.Out.end(), '\n'), 3) << "one line an event";
    const CommandResult counts = RunBackendCommand({"analytics", "--data-dir", data});
    EXPECT_NE(counts.Out.find("\tabc\\u{202e}gnp\t1\n"), std::string::npos) << counts.Out;
    for (const CommandResult* listing : {&events, &counts}) {
        EXPECT_EQ(listing->Out.find("\xc2\x9b"), std::string::npos);
        EXPECT_EQ(listing->Out.find("\xe2\x80\xae"), std::string::npos);
    }
}

// Runs the listing commands while another thread keeps the server writing new accounts to the same
// data directory. The commands must not fail because the database is in use.
TEST_F(BackendApi, AdministrationRunsBesideABusyServer)
{
    std::atomic<bool> stop = false;
    std::thread busy([&] {
        // The thread has a client of its own and leaves the fixture's alone. The limit of 2000
        // logins ends the loop even if the stop flag came late.
        LoopbackHttp http(server->Port());
        for (int i = 0; i < 2000 && !stop; ++i)
            (void)http.Post("/v1/login",
                            json({{"kind", "custom"},
                                  {"deviceId", "busy-" + std::to_string(i)},
                                  {"titleId", "clawbrook"},
                                  {"createAccount", true}})
                                .dump());
    });
    const std::string data = (dir.Path() / "data").string();
    for (int i = 0; i < 3; ++i) {
        // EXPECT and not ASSERT: an early return would destroy a thread that is still joinable,
        // and that ends the whole test program.
        EXPECT_EQ(RunBackendCommand({"events", "--data-dir", data}).ExitCode, 0);
        EXPECT_EQ(RunBackendCommand({"analytics", "--data-dir", data}).ExitCode, 0);
    }
    stop = true;
    busy.join();
}

TEST_F(BackendApi, TheRelaysKeyIsMadeOnceAndItsRoutesAnswerOnlyToIt)
{
    const fs::path keyFile = dir.Path() / "data" / "relay-report.key";
    std::ifstream in(keyFile);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(text.size(), 65u) << "64 hex digits and a newline";
    const std::string key = text.substr(0, 64);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos) << key;
    struct stat info { };
    ASSERT_EQ(::stat(keyFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const Login player = LogIn("to-be-banned");
    ASSERT_EQ(RunBackendCommand({"ban", player.PlayFabId, "--data-dir", (dir.Path() / "data").string()}).ExitCode, 0);
    std::string wrongKey = key;
    // Changes one digit and stays within hexadecimal, so the wrong key has the right length and
    // form.
    wrongKey[0] = wrongKey[0] == '0' ? '1' : '0';
    struct Case {
        const char* Method;
        const char* Path;
        std::string Body;
    };
    // Both requests are complete and the player exists, so a 401 can only be about the key.
    const Case routes[] = {{"GET", "/v1/relay/banned", ""},
                           {"POST", "/v1/relay/dropped", json({{"PlayerId", player.PlayFabId}, {"Room", "r"}}).dump()}};
    for (const Case& route : routes) {
        // No key at all, one wrong digit, the key one digit short and the key one digit too long.
        // The last two catch a comparison that stops at the shorter length. For the empty string
        // the header is left out, not sent empty.
        for (const std::string& refused : {std::string(), wrongKey, key.substr(0, 63), key + "0"}) {
            std::vector<std::pair<std::string, std::string>> headers;
            if (!refused.empty()) headers.emplace_back("X-Relay-Key", refused);
            const HttpAnswer answer = client->Send(route.Method, route.Path, route.Body, headers);
            EXPECT_EQ(answer.Status, 401) << route.Path << " with key '" << refused << "'";
            EXPECT_EQ(ErrorCodeOf(json::parse(answer.Body, nullptr, false)), 1106) << answer.Body;
        }
    }
    const HttpAnswer banned = client->Send("GET", "/v1/relay/banned", "", {{"X-Relay-Key", key}});
    EXPECT_EQ(banned.Status, 200);
    // Exactly the one player banned above, and no one else, as the data directory is this test's
    // own.
    EXPECT_EQ(json::parse(banned.Body, nullptr, false), json({{"Banned", {player.PlayFabId}}}));

    // the key is made once: a restart answers to the same one, and it is never logged
    StartServer({});
    EXPECT_EQ(client->Send("GET", "/v1/relay/banned", "", {{"X-Relay-Key", key}}).Status, 200);
    server->Stop(SIGTERM);
    EXPECT_EQ(server->Log().find(key), std::string::npos);
}

TEST_F(BackendApi, ADropReportedByTheRelayPenalisesAsAForfeitDoes)
{
    // getline drops the newline that ends the key file; it must not end up in the header value.
    const std::string key = [&] {
        std::ifstream in(dir.Path() / "data" / "relay-report.key");
        std::string line;
        std::getline(in, line);
        return line;
    }();
    const Login dropper = LogIn("dropper");
    const Login forfeiter = LogIn("forfeiter");
    // One pair of clock readings encloses both the relay's report and the player's own forfeit, so
    // the loop below can hold both accounts to the same 120-second window.
    const int64_t before = backend::NowMs();
    const HttpAnswer reported = client->Send("POST", "/v1/relay/dropped",
                                             json({{"PlayerId", dropper.PlayFabId}, {"Room", "Cozy Crab 12\n"}}).dump(),
                                             {{"X-Relay-Key", key}});
    EXPECT_EQ(reported.Status, 200) << reported.Body;
    EXPECT_EQ(reported.Body, "{}");
    Call("/v1/function", {{"name", "ForfeitGame"}, {"revision", "live"}}, forfeiter.Ticket, 200);
    const int64_t after = backend::NowMs();
    for (const Login* player : {&dropper, &forfeiter}) {
        const json data = Call("/v1/user-data/read-only", json::object(), player->Ticket, 200)["data"];
        const int64_t end = std::stoll(data["TimeDisconnected"]["value"].get<std::string>());
        EXPECT_GE(end, before + 120000);
        EXPECT_LE(end, after + 120000);
    }

    struct Case {
        json Body;
        int Status;
    };
    // An id of the right form without an account gives 404; input that is wrong in itself gives
    // 400. "not hex at all!!" has 16 characters, so its length is right and only its characters
    // are not.
    const Case refused[] = {
        {{{"PlayerId", "0000000000000000"}, {"Room", "r"}}, 404},
        {{{"PlayerId", "not hex at all!!"}, {"Room", "r"}}, 400},
        {{{"Room", "r"}}, 400},
        {{{"PlayerId", dropper.PlayFabId}, {"Room", std::string(1000, 'r')}}, 400},
        {{{"PlayerId", 7}}, 400},
    };
    for (const Case& c : refused)
        EXPECT_EQ(client->Send("POST", "/v1/relay/dropped", c.Body.dump(), {{"X-Relay-Key", key}}).Status, c.Status)
            << c.Body.dump();
    // the room's name is the outside's: it reaches the log on one line
    server->Stop(SIGTERM);
    // The room was sent with a real newline at its end. The log must show it as the four
    // characters \x0a, followed by the rest of the same line.
    EXPECT_NE(server->Log().find("room Cozy Crab 12\\x0a;"), std::string::npos) << server->Log();
}

TEST_F(BackendApi, TheStartLineGivesTheAddressAndNoSecrets)
{
    // The login and the relay token come first so that both secrets have passed through the server
    // before its log is searched for them.
    const Login player = LogIn("quiet");
    const json token = Call("/v1/relay-token", {{"appId", "clawbrook-relay"}}, player.Ticket, 200);
    server->Stop(SIGTERM);
    const std::string log = server->Log();
    EXPECT_NE(log.find("listening on http://127.0.0.1:" + std::to_string(server->Port())), std::string::npos) << log;
    EXPECT_EQ(log.find(player.Ticket), std::string::npos);
    EXPECT_EQ(log.find(token["token"].get<std::string>()), std::string::npos);
}

} // namespace

namespace {

// Checks both sides of the idle limit: requests put the exit off, and silence brings it on. It
// stands outside the fixture because it needs a server with its own option from the start.
TEST(BackendIdleExit, StopsCleanlyOnlyAfterItsQuietSeconds)
{
    TempDir dir;
    BackendProcess server(dir.Path() / "data", {"--idle-exit-seconds", "1"});
    ASSERT_TRUE(server.Start()) << server.Log();
    // requests every 0.3 s for twice the quiet time keep it up
    LoopbackHttp http(server.Port());
    // The requests go out at 0, 0.3, 0.6 s and so on up to 1.8 s. Each gap is below the limit of
    // one second, but from the fifth request on, at 1.2 s, the server would be gone if requests
    // did not restart the count.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(http.Get("/v1/health").Status, 200) << i;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    // then a quiet second ends it, as a stop by signal would
    const auto status = server.WaitForExit(5.0);
    ASSERT_TRUE(status) << "still running " << server.Log();
    // The wait status is taken apart because a process killed by a signal has no exit code; only a
    // normal exit with code 0 counts as a clean stop.
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_NE(server.Log().find("no request for 1 s: stopping"), std::string::npos) << server.Log();
}

} // namespace
