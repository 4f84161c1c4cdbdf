// The command line of clawbrook-backend: help on every command, usage errors as one line and 2.
#include "tests/server/support/BackendProcess.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Runs the backend's commands through RunBackendCommand and judges them by exit code and captured
// output. Help ends with 0, arguments that cannot be used end with 2, and a ban that finds no
// player ends with 1.
TEST(BackendCli, EveryCommandHasHelp)
{
    for (const char* command : {"serve", "ban", "events", "analytics"}) {
        const CommandResult result = RunBackendCommand({command, "--help"});
        EXPECT_EQ(result.ExitCode, 0) << command;
        EXPECT_NE(result.Out.find(command), std::string::npos) << result.Out;
        EXPECT_NE(result.Out.find("--data-dir"), std::string::npos) << command;
    }
    EXPECT_EQ(RunBackendCommand({"--help"}).ExitCode, 0);
}

TEST(BackendCli, BadArgumentsGiveOneLineAndExitTwo)
{
    TempDir dir;
    const std::string data = (dir.Path() / "data").string();
    // Cases that name a data directory keep it inside the temporary folder, so one that was
    // wrongly accepted would write there.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"launch"},
        {"serve", "--port", "seventy"},
        {"serve", "--port", "70000"},
        {"serve", "--penalty-seconds", "-1", "--data-dir", data},
        {"serve", "--database", "mysql://somewhere", "--data-dir", data},
        {"serve", "--host", "not-an-address", "--data-dir", data},
        {"ban"},
        {"events", "--since", "last tuesday", "--data-dir", data},
        {"analytics", "--unknown"},
    };
    for (const auto& args : cases) {
        const CommandResult result = RunBackendCommand(args);
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        EXPECT_EQ(result.ExitCode, 2) << shown << result.Err;
        // Exactly one line end is wanted: a usage text of several lines fails, and so does a
        // message without a final newline.
        EXPECT_EQ(std::count(result.Err.begin(), result.Err.end(), '\n'), 1) << shown << result.Err;
    }
}

TEST(BackendCli, BanningAnUnknownPlayerFails)
{
    TempDir dir;
    const CommandResult result = RunBackendCommand({"ban", "0000000000000000", "--data-dir", (dir.Path() / "data").string()});
    // 1 sets a well-formed command that could not do its work apart from the 2 of a usage error.
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_NE(result.Err.find("no player"), std::string::npos);
}

TEST(BackendCli, APasswordInTheDatabaseUrlIsWarnedOfAndTheHelpSaysWhereItGoes)
{
    const CommandResult help = RunBackendCommand({"serve", "--help"});
    for (const char* named : {"PGPASSWORD", "PGPASSFILE", "--idle-exit-seconds"})
        EXPECT_NE(help.Out.find(named), std::string::npos) << named << "\n" << help.Out;

    TempDir dir;
    const std::string data = (dir.Path() / "data").string();
    struct Case {
        std::string Url;
        bool Warned;
    };
    // nothing listens on port 1: each ends at the connection, after the check
    const Case cases[] = {
        {"postgresql://clawbrook:hunter2secret@127.0.0.1:1/db", true},
        {"postgres://clawbrook:hunter2secret@127.0.0.1:1/db?sslmode=disable", true},
        {"postgresql://clawbrook@127.0.0.1:1/db?password=hunter2secret", true},
        {"postgresql://clawbrook@127.0.0.1:1/db", false},
        {"postgresql://127.0.0.1:1/db?options=a:b@c", false},
    };
    for (const Case& c : cases) {
        const CommandResult result = RunBackendCommand({"ban", "0000000000000000", "--database", c.Url, "--data-dir", data});
        EXPECT_NE(result.ExitCode, 0) << c.Url;
        EXPECT_EQ(result.Err.find("holds a password") != std::string::npos, c.Warned) << c.Url << "\n" << result.Err;
        EXPECT_EQ(result.Err.find("hunter2secret"), std::string::npos) << result.Err;
    }
}

} // namespace
