// The game's client against the real clawbrook-backend process.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <fstream>
#include <algorithm>

#include "engine/Log.h"
#include "online/services/AnalyticsManager.h"
#include "online/services/LocalServices.h"
#include "online/services/PlayFabCloudScriptCaller.h"
#include "scene/GameScene.h"
#include "tests/online/services/BackendProcess.h"
#include "tests/online/services/ServiceWorld.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// The path is fixed at build time. Two tests below also hand its parent folder to LocalServices as
// the place to look for server programs.
const char* BackendExe = CLAWBROOK_BACKEND_EXE;

// Follows one new account through login, settings, a forfeit and analytics against a server
// process of its own. The inner block ends the world, and its client with it, while the server
// still runs.
TEST(RealBackend, TheGameLogsInAndReadsBackThePenaltyItsForfeitSet)
{
    const std::string data = (fs::temp_directory_path() / ("clawbrook-backend-" + std::to_string(::getpid()))).string();
    // A folder left by an earlier process with the same id could hold an account that already has
    // a penalty, and the check below needs a new one.
    fs::remove_all(data);
    BackendProcess backend(BackendExe, data);
    ASSERT_TRUE(backend.Running());
    {
        ServiceWorld world(backend.Url());
        GameObject* services = GameScene::BuildServices(world.scene());
        auto* poller = services->GetComponent<PlayFabUserSettings>();
        auto* analytics = world.scene().CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
        // The test makes no login call; the services built above have to log in and load the
        // settings by themselves.
        ASSERT_TRUE(world.StepUntil([&] { return poller->IsReady(); }, 5.0));
        EXPECT_TRUE(std::regex_match(PlayFabAuth::CurrentPlayFabId(), std::regex("[0-9A-F]{16}")))
            << PlayFabAuth::CurrentPlayFabId();
        EXPECT_TRUE(Log::Contains("OnLoginResult.PlayFabId => " + PlayFabAuth::CurrentPlayFabId()));
        EXPECT_TRUE(Log::Contains("Loaded PlayFab user settings in "));
        EXPECT_FALSE(poller->PunishmentEndDate()) << "a new account has no penalty";

        // The server works in real time, not the world's virtual time, so the bounds come from the
        // system clock. The end should lie 300 seconds after a moment between this one and the
        // later now(), and each side allows 10 seconds more: 290 and 310.
        const auto before = system_clock::now();
        GameObject* forfeit = world.scene().CreateObject("ForfeitRequestGameObject");
        forfeit->AddComponent<PlayFabCloudScriptCaller>()->Execute(PlayFabCloudScriptCaller::ForfeitGameFunctionName);
        poller->ForceRefresh();
        ASSERT_TRUE(world.StepUntil([&] { return poller->PunishmentEndDate().has_value(); }, 10.0));
        EXPECT_TRUE(Log::Contains("Successfully invoked PlayFab cloud script: ForfeitGame"));
        // the server's penalty: five minutes from the forfeit
        const auto end = *poller->PunishmentEndDate();
        EXPECT_GT(end, before + seconds(290));
        EXPECT_LT(end, system_clock::now() + seconds(310));

        analytics->LevelStart(2);
        // The result is not checked here, because the comparison below reports the actual count if
        // the wait runs out.
        world.StepUntil([&] { return analytics->Delivered() == 1; }, 2.0);
        EXPECT_EQ(analytics->Delivered(), 1);
        world.client().WritePlayerEvent("client_behind_master");
        world.StepFor(0.1);
        EXPECT_FALSE(Log::Contains("was not written"));
    }
    fs::remove_all(data);
}

// Takes the local backend through its whole life: started when none is found, shared by a second
// lookup, then replaced after it is killed.
TEST(RealBackend, TheLocalBackendIsStartedOnceAndSharedThroughItsDiscoveryFile)
{
    HeadlessWorld world; // a private data folder for the server's data
    const std::string runtime = world.dataDir() + "/run";
    fs::create_directories(runtime);
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    // Copied before setenv, which may make the pointer from getenv invalid; afterwards old only
    // tells whether the variable was set.
    const std::string saved = old ? old : "";
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    LocalServices::SetExecutableDir(fs::path(BackendExe).parent_path().string());

    std::vector<LogEntry> notes;
    const std::string url = LocalServices::FindOrStart(LocalServices::Backend(), notes);
    ASSERT_FALSE(url.empty()) << (notes.empty() ? "" : notes.back().Text);
    EXPECT_TRUE(LocalServices::BackendAnswers(url));
    const auto found = LocalServices::ReadDiscovery(runtime + "/clawbrook/backend.json");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Url, url);
    // Compares all the permission bits, so any right for group or others fails as surely as one
    // missing for the owner.
    EXPECT_EQ(fs::status(runtime + "/clawbrook").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(fs::exists(LocalServices::ServerDataDir("backend")));
    // it goes by itself once no game has used it for ten minutes
    std::ifstream cmdline("/proc/" + std::to_string(found->Pid) + "/cmdline");
    std::string args{std::istreambuf_iterator<char>(cmdline), {}};
    // The kernel separates the arguments in cmdline with NUL bytes; as spaces they let the option
    // and its value be searched for as one string.
    std::replace(args.begin(), args.end(), '\0', ' ');
    EXPECT_NE(args.find(" --idle-exit-seconds 600"), std::string::npos) << args;

    // a second game instance finds the first one's server
    std::vector<LogEntry> again;
    EXPECT_EQ(LocalServices::FindOrStart(LocalServices::Backend(), again), url);
    // The same address could in principle be taken by a new process, so the process id is compared
    // as well.
    EXPECT_EQ(LocalServices::ReadDiscovery(runtime + "/clawbrook/backend.json")->Pid, found->Pid);

    // a server that is gone is replaced
    ::kill(static_cast<pid_t>(found->Pid), SIGKILL);
    // SIGKILL gives the server no chance to tidy up. The loop waits until it no longer answers,
    // with 100 sleeps of 20 ms at most, as otherwise the next lookup could still find the old one.
    for (int i = 0; i < 100 && LocalServices::BackendAnswers(url, 0.2); ++i) std::this_thread::sleep_for(milliseconds(20));
    std::vector<LogEntry> third;
    const std::string replaced = LocalServices::FindOrStart(LocalServices::Backend(), third);
    EXPECT_FALSE(replaced.empty());
    const auto second = LocalServices::ReadDiscovery(runtime + "/clawbrook/backend.json");
    ASSERT_TRUE(second);
    EXPECT_NE(second->Pid, found->Pid);
    ::kill(static_cast<pid_t>(second->Pid), SIGKILL);

    LocalServices::SetExecutableDir("");
    if (old) ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else ::unsetenv("XDG_RUNTIME_DIR");
}

} // namespace

#include "online/services/BackendRelayTokens.h"

namespace {

TEST(RealBackend, TheRelayConnectionGetsASignedTokenForThePlayer)
{
    // The extra "-t-" keeps this data apart from the first test's folder, which uses the same
    // process id.
    const std::string data = (fs::temp_directory_path() / ("clawbrook-backend-t-" + std::to_string(::getpid()))).string();
    fs::remove_all(data);
    BackendProcess backend(BackendExe, data);
    ASSERT_TRUE(backend.Running());
    {
        ServiceWorld world(backend.Url());
        BackendRelayTokens tokens;
        std::string token, error;
        // Nobody has logged in yet, so only the error callback is given, and it has to be called
        // rather than the request being dropped.
        tokens.GetPhotonAuthenticationToken("clawbrook-relay", nullptr, [&](const std::string& e) { error = e; });
        world.StepUntil([&] { return !error.empty(); }, 1.0);
        EXPECT_FALSE(error.empty()) << "no token before a login";
        PlayFabAuth::LoginWithDeviceId(true, nullptr);
        ASSERT_TRUE(world.StepUntil([&] { return tokens.IsClientLoggedIn(); }, 2.0));
        EXPECT_EQ(tokens.CurrentPlayFabId(), PlayFabAuth::CurrentPlayFabId());
        // Now only the success callback is given; a failure shows as a token that stays empty
        // until the wait runs out.
        tokens.GetPhotonAuthenticationToken(
            "clawbrook-relay", [&](const std::string& t) { token = t; }, nullptr);
        ASSERT_TRUE(world.StepUntil([&] { return !token.empty(); }, 2.0));
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test.
        EXPECT_EQ(token.rfind("v1.", 0), 0u) << token;
    }
    fs::remove_all(data);
}

} // namespace

namespace {

TEST(RealBackend, AGameWhoseLocalBackendWentAwayStartsItAgainAndKeepsItsSession)
{
    ServiceWorld world(""); // its client replaced below by one that finds the local backend
    const std::string runtime = world.dataDir() + "/run";
    fs::create_directories(runtime);
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = old ? old : "";
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    LocalServices::SetExecutableDir(fs::path(BackendExe).parent_path().string());
    BackendClient::Options options;
    options.ConnectTimeout = 1.0;
    options.ReadTimeout = 2.0;
    // The client gets a function in place of a fixed address, so it can look the backend up, or
    // start it, when it needs one.
    options.ResolveUrl = [](std::vector<LogEntry>& notes) { return LocalServices::FindOrStart(LocalServices::Backend(), notes); };
    // This has to come before the login. The world's steps fetch the current client each time, so
    // they wait for this one's requests from here on.
    BackendClient::SetCurrent(std::make_shared<BackendClient>(options));

    BackendRelayTokens tokens;
    PlayFabAuth::LoginWithDeviceId(true, nullptr);
    ASSERT_TRUE(world.StepUntil([&] { return tokens.IsClientLoggedIn(); }, 5.0));
    const std::string discovery = runtime + "/clawbrook/backend.json";
    const auto first = LocalServices::ReadDiscovery(discovery);
    ASSERT_TRUE(first);

    // it ends as its idle exit ends it, cleanly
    ::kill(static_cast<pid_t>(first->Pid), SIGTERM);
    for (int i = 0; i < 100 && LocalServices::BackendAnswers(first->Url, 0.2); ++i) std::this_thread::sleep_for(milliseconds(20));
    // the next call finds it gone; one after that starts it again, on the same data: the session holds
    std::string token;
    // Tries up to five times, half a virtual second apart, since the first calls may fail while
    // the backend is away. The token lives outside the loop, so an answer to an earlier call still
    // counts.
    for (int i = 0; i < 5 && token.empty(); ++i) {
        tokens.GetPhotonAuthenticationToken(
            "clawbrook-relay", [&](const std::string& t) { token = t; }, nullptr);
        world.StepFor(0.5);
    }
    // There was no second login, so a token here means that the restarted server accepted the old
    // session.
    EXPECT_EQ(token.rfind("v1.", 0), 0u) << token;
    const auto second = LocalServices::ReadDiscovery(discovery);
    ASSERT_TRUE(second);
    EXPECT_NE(second->Pid, first->Pid);
    ::kill(static_cast<pid_t>(second->Pid), SIGKILL);

    // Done before the settings are restored, so that the current client is no longer one whose
    // lookup depends on them.
    BackendClient::SetCurrent(nullptr);
    LocalServices::SetExecutableDir("");
    if (old) ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else ::unsetenv("XDG_RUNTIME_DIR");
}

} // namespace
