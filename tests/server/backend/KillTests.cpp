// The backend killed with SIGKILL while clients register and forfeit: every write it
// acknowledged is there after the restart, and it starts cleanly each time.
#include "tests/server/support/BackendProcess.h"
#include "tests/server/support/LoopbackHttp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <csignal>
#include <mutex>
#include <random>
#include <thread>

using nlohmann::json;

namespace {

// Starts the backend round after round on one data folder, lets client threads register and
// forfeit, and kills it in the middle of their work. Clients record only what was answered with
// 200, in a list guarded by a mutex. The next round's server must still know all of it. The
// checking part reads the list without the lock because no client thread is running then.
struct Acknowledged {
    std::string Device;
    std::string PlayFabId;
    bool Forfeited = false;
};

TEST(BackendKill, NoAcknowledgedWriteIsLostAcrossKills)
{
    constexpr int Rounds = 6;
    constexpr int Clients = 4;
    constexpr int MaxRequestsPerClient = 400;
    TempDir dir;
    // The seed is fixed, but how far the clients get before each kill still varies.
    std::mt19937 random(1234);
    std::vector<Acknowledged> acknowledged;
    std::mutex mutex;

    // Runs 0 to 6, which is seven starts for six kills: the last pass only checks what the sixth
    // kill left behind.
    for (int round = 0; round <= Rounds; ++round) {
        BackendProcess server(dir.Path() / "data");
        ASSERT_TRUE(server.Start()) << "round " << round << ": " << server.Log();

        // everything acknowledged before the earlier kills is still there
        LoopbackHttp checker(server.Port());
        for (const auto& a : acknowledged) {
            // With createAccount false a lost account shows as a failed login instead of being
            // quietly made again.
            const HttpAnswer login = checker.Post(
                "/v1/login",
                json({{"kind", "custom"}, {"deviceId", a.Device}, {"titleId", "clawbrook"}, {"createAccount", false}}).dump());
            ASSERT_EQ(login.Status, 200) << a.Device << " lost after round " << round;
            const json body = json::parse(login.Body);
            ASSERT_EQ(body["playFabId"], a.PlayFabId);
            // Without an acknowledgement the forfeit may or may not have been written, so neither
            // outcome is an error.
            if (!a.Forfeited) continue;
            const HttpAnswer data = checker.Post("/v1/user-data/read-only", "{}", body["sessionTicket"]);
            ASSERT_TRUE(json::parse(data.Body)["data"].contains("TimeDisconnected")) << a.Device << " lost its forfeit";
        }
        if (round == Rounds) break;

        std::atomic<bool> stop = false;
        std::vector<std::thread> clients;
        clients.reserve(Clients);
        for (int c = 0; c < Clients; ++c)
            clients.emplace_back([&, c] {
                LoopbackHttp http(server.Port());
                for (int i = 0; i < MaxRequestsPerClient && !stop; ++i) {
                    const std::string device = "r" + std::to_string(round) + "-c" + std::to_string(c) + "-" + std::to_string(i);
                    const HttpAnswer login = http.Post(
                        "/v1/login",
                        json({{"kind", "custom"}, {"deviceId", device}, {"titleId", "clawbrook"}, {"createAccount", true}})
                            .dump());
                    if (login.Status != 200) return;
                    const json body = json::parse(login.Body);
                    Acknowledged a{device, body["playFabId"], false};
                    const HttpAnswer forfeit =
                        http.Post("/v1/function", R"({"name":"ForfeitGame","revision":"live"})", body["sessionTicket"]);
                    // The entry is kept even if the forfeit got no 200, because the login before
                    // it was acknowledged.
                    a.Forfeited = forfeit.Status == 200;
                    std::lock_guard lock(mutex);
                    acknowledged.push_back(a);
                    if (!a.Forfeited) return;
                }
            });
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(50, 250)(random)));
        const int status = server.Stop(SIGKILL);
        stop = true;
        // The threads use server, stop and round by reference, so they must end before this round
        // does.
        for (auto& t : clients) t.join();
        // The server must have died from this signal, not from an earlier crash.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    // Guards against passing with an empty list.
    EXPECT_GT(acknowledged.size(), static_cast<size_t>(Rounds));
}

} // namespace
