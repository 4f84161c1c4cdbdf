/*
 * Checks how a local relay is recognised, found through its discovery file and started, without
 * running a real one. An Answerer plays the listening server on a loopback port, and a shell
 * script plays the relay program: it records its arguments and reports the Answerer's port as its
 * own. The Answerer therefore has to exist before FakeProgram is called, and has to live as long
 * as the relay should seem to run. The fixture points the runtime, data and program folders into a
 * temporary folder.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "engine/AtomicFile.h"
#include "engine/Paths.h"
#include "online/services/LocalServices.h"

namespace fs = std::filesystem;

namespace {

// A loopback listener that answers every connection with this first line, then closes.
class Answerer {
public:
    // The address is bound with port 0, so the system picks a free port, and getsockname reads it
    // back for the tests. The socket already listens before the thread starts, so a client can
    // connect as soon as the constructor returns. The blank line added to the reply ends the HTTP
    // headers.
    explicit Answerer(std::string line) : reply(std::move(line) + "\r\n\r\n")
    {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        ::listen(fd, 4);
        thread = std::thread([this] {
            for (;;) {
                const int c = ::accept(fd, nullptr, nullptr);
                // A failed accept or a set stop flag ends the thread; a connection accepted while
                // stopping is closed unanswered.
                if (c < 0 || stop) {
                    if (c >= 0) ::close(c);
                    return;
                }
                char buf[1024];
                // The request is read before answering, because closing a socket with unread data
                // can reset the connection and lose the reply.
                [[maybe_unused]] auto n = ::recv(c, buf, sizeof buf, 0);
                // Without MSG_NOSIGNAL a client that has already hung up would raise SIGPIPE and
                // end the whole test process.
                [[maybe_unused]] auto m = ::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
                ::close(c);
            }
        });
    }
    ~Answerer()
    {
        // The flag is set before shutdown wakes the blocked accept, so the thread sees it and
        // returns. The join must finish before the members go, since the thread uses them.
        stop = true;
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
        thread.join();
    }
    int port = 0;

private:
    std::string reply;
    int fd = -1;
    std::atomic<bool> stop{false};
    std::thread thread;
};

class LocalRelayTest : public ::testing::Test {
protected:
    // The process id keeps test runs side by side apart; tests in one process share the folder, so
    // SetUp empties it first.
    fs::path dir = fs::temp_directory_path() / ("clawbrook-localrelay-" + std::to_string(::getpid()));
    std::vector<LogEntry> notes;
    std::string savedRuntime;
    bool hadRuntime = false;

    void SetUp() override
    {
        fs::remove_all(dir);
        fs::create_directories(dir / "xdg");
        fs::create_directories(dir / "bin");
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) {
            // Kept apart from the value, so that TearDown can tell a variable that was unset from
            // one that was empty.
            hadRuntime = true;
            savedRuntime = old;
        }
        ::setenv("XDG_RUNTIME_DIR", (dir / "xdg").c_str(), 1);
        Paths::SetDataDir((dir / "data").string());
        LocalServices::SetExecutableDir((dir / "bin").string());
    }
    void TearDown() override
    {
        if (hadRuntime) ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
        else ::unsetenv("XDG_RUNTIME_DIR");
        LocalServices::SetExecutableDir("");
        fs::remove_all(dir);
    }
    // A stand-in relay program: writes its arguments and a port into files and exits.
    void FakeProgram(int port)
    {
        // The script shifts through its arguments until it meets --port-file, writes the port to a
        // .tmp file and renames that into place, so a reader finds either no file or a complete
        // one.
        const fs::path p = dir / "bin" / "clawbrook-relay";
        std::ofstream(p) << "#!/bin/sh\n"
                         << "echo \"$@\" > '" << (dir / "args").string() << "'\n"
                         << "while [ $# -gt 0 ]; do [ \"$1\" = --port-file ] && echo " << port
                         << " > \"$2.tmp\" && mv \"$2.tmp\" \"$2\"; shift; done\n";
        fs::permissions(p, fs::perms::owner_all);
    }
};

TEST_F(LocalRelayTest, OnlyAServerThatAnswersTheWebSocketHandshakeCounts)
{
    Answerer upgrade("HTTP/1.1 101 Switching Protocols"), plain("HTTP/1.1 200 OK");
    EXPECT_TRUE(LocalServices::RelayAnswers("ws://127.0.0.1:" + std::to_string(upgrade.port), 2.0));
    // This server accepts the connection and speaks HTTP too; only the status 200 in place of 101
    // rules it out.
    EXPECT_FALSE(LocalServices::RelayAnswers("ws://127.0.0.1:" + std::to_string(plain.port), 2.0));
    EXPECT_FALSE(LocalServices::RelayAnswers("ws://10.1.2.3:7351", 2.0)); // a discovery file only ever names loopback
    EXPECT_FALSE(LocalServices::RelayAnswers("ws://127.0.0.1:1", 2.0));   // nothing listens
}

TEST_F(LocalRelayTest, AStaleDiscoveryFileLeadsToANewRelayWhichTheNextInstanceFinds)
{
    std::vector<LogEntry> ignored;
    const std::string runtime = *LocalServices::RuntimeDir(ignored);
    // A well-formed file whose address has no listener, so reading it works and only the check of
    // the server can reject it.
    LocalServices::WriteDiscovery(runtime + "/relay.json", {"ws://127.0.0.1:1", 99999});
    Answerer relay("HTTP/1.1 101 Switching Protocols");
    FakeProgram(relay.port);
    const std::string url = LocalServices::FindOrStart(LocalServices::Relay(), notes);
    ASSERT_EQ(url, "ws://127.0.0.1:" + std::to_string(relay.port));
    const auto args = AtomicFile::Read((dir / "args").string());
    ASSERT_TRUE(args.has_value());
    // With port 0 the relay picks its own port, which is why it is also given a file to report it
    // in.
    EXPECT_NE(args->find("serve --host 127.0.0.1 --port 0 --port-file "), std::string::npos) << *args;
    EXPECT_NE(args->find("--backend-key " + (dir / "data" / "local-server" / "backend" / "relay-token.pub").string()),
              std::string::npos)
        << *args;
    EXPECT_EQ(args->find("--data-dir"), std::string::npos) << *args; // the relay takes no data folder
    const auto found = LocalServices::ReadDiscovery(runtime + "/relay.json");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->Url, url);

    // With the record gone, its return would show that the program was run a second time.
    fs::remove(dir / "args");
    EXPECT_EQ(LocalServices::FindOrStart(LocalServices::Relay(), notes), url); // the next instance shares it
    EXPECT_FALSE(fs::exists(dir / "args"));                                    // and starts nothing
}

// The local relay goes by itself after ten minutes without a game; it is told the local backend
// to take bans from and report drops to once that backend has made the relay's key.
TEST_F(LocalRelayTest, TheLocalRelayIsToldItsIdleTimeAndTheBackendOnceItsKeyExists)
{
    std::vector<LogEntry> ignored;
    const std::string runtime = *LocalServices::RuntimeDir(ignored);
    LocalServices::WriteDiscovery(runtime + "/backend.json", {"http://127.0.0.1:4242", 1});
    const fs::path key = dir / "data" / "local-server" / "backend" / "relay-report.key";
    // The order matters: the key file written in the second round stays on disk, so the round
    // without it has to come first.
    for (const bool keyMade : {false, true}) {
        SCOPED_TRACE(keyMade ? "with the key" : "before the key");
        if (keyMade) {
            fs::create_directories(key.parent_path());
            std::ofstream(key) << std::string(64, 'a') << "\n";
        }
        std::error_code ec;
        // Drops the address the previous round recorded, so that this round starts the program
        // again and gets fresh arguments.
        fs::remove(runtime + "/relay.json", ec);
        Answerer relay("HTTP/1.1 101 Switching Protocols");
        FakeProgram(relay.port);
        ASSERT_FALSE(LocalServices::FindOrStart(LocalServices::Relay(), notes).empty());
        const auto args = AtomicFile::Read((dir / "args").string());
        ASSERT_TRUE(args.has_value());
        EXPECT_NE(args->find("--idle-exit-seconds 600"), std::string::npos) << *args;
        const std::string link = "--backend-url http://127.0.0.1:4242 --report-key " + key.string();
        EXPECT_EQ(args->find(link) != std::string::npos, keyMade) << *args;
        // The line above looks for the address and key together; this one also catches an address
        // passed without the expected key.
        EXPECT_EQ(args->find("--backend-url") != std::string::npos, keyMade) << *args;
    }
}

} // namespace
