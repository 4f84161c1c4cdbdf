// The game with no server configured: it starts the local backend and relay beside itself,
// logs in, gets a relay token from the backend and reaches the relay with it.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "online/match/MultiplayerManager.h"
#include "online/services/LocalServices.h"
#include "online/services/Networking.h"
#include "online/services/NetworkingService.h"
#include "online/services/OnlineServices.h"
#include "scene/GameScene.h"
#include "tests/support/HeadlessWorld.h"

namespace fs = std::filesystem;

namespace {

// Sends the runtime directory to a folder inside the world's own data directory, so servers the
// user already runs are not found and the discovery files of this test land where TearDown can
// read them.
class LocalServersTest : public ::testing::Test {
protected:
    HeadlessWorld world;
    // Built from world, so it must stay declared after it.
    fs::path runtime = fs::path(world.dataDir()) / "run";
    std::string savedRuntime;
    bool hadRuntime = false;

    void SetUp() override
    {
        // The flag tells a variable that was unset from one that was set but empty, so TearDown
        // can restore either exactly.
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) {
            hadRuntime = true;
            savedRuntime = old;
        }
        fs::create_directories(runtime);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        LocalServices::SetExecutableDir(fs::path(CLAWBROOK_RELAY_EXE).parent_path().string());
    }
    void TearDown() override
    {
        OnlineServices::Shutdown();
        // the servers were started detached, to outlive the game: end the two this test started
        std::vector<pid_t> started;
        for (const char* name : {"backend.json", "relay.json"}) {
            // The check on Pid matters because kill with 0 or a negative number signals a whole
            // process group, which could include this test.
            if (auto d = LocalServices::ReadDiscovery((runtime / "clawbrook" / name).string()); d && d->Pid > 0) {
                started.push_back(static_cast<pid_t>(d->Pid));
                ::kill(started.back(), SIGTERM);
            }
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        for (pid_t p : started) {
            // Signal 0 delivers nothing and only asks whether the process exists. The three
            // seconds are shared by both servers, not granted to each.
            while (::kill(p, 0) == 0 && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        LocalServices::SetExecutableDir("");
        if (hadRuntime) ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
        else ::unsetenv("XDG_RUNTIME_DIR");
    }
    bool Until(const std::function<bool()>& done, double seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            // The game's components advance only while frames run, so each pass runs one before it
            // looks at the condition.
            world.Frame();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
};

TEST_F(LocalServersTest, WithNoServerConfiguredTheGameStartsBothAndConnectsWithARealToken)
{
    ASSERT_TRUE(OnlineServices::UseBackend(""));
    ASSERT_TRUE(OnlineServices::UseRelay(""));
    {
        // The block closes the build scope before Until runs the first frame.
        Scene::BuildScope scope(world.scene());
        GameScene::BuildServices(world.scene());
        world.scene().CreateObject("NetworkingService")->AddComponent<NetworkingService>();
        world.scene().CreateObject("MultiplayerManager")->AddComponent<MultiplayerManager>();
    }
    // Thirty seconds, because two processes must start and a login and a token request come before
    // the relay connection.
    ASSERT_TRUE(Until([] { return Log::Contains("Connected to Photon successfully"); }, 30.0));
    EXPECT_TRUE(Log::Contains("Connected to Photon in "));
    EXPECT_TRUE(Log::Contains("Started the local relay at ws://127.0.0.1:"));
    EXPECT_TRUE(Networking::Client()->IsConnectedAndReady());
    // The relay's own discovery file gives the address, so this checks that it answers apart from
    // what the game logged.
    const auto relay = LocalServices::ReadDiscovery((runtime / "clawbrook" / "relay.json").string());
    ASSERT_TRUE(relay.has_value());
    EXPECT_TRUE(LocalServices::RelayAnswers(relay->Url));
}

} // namespace
