/*
 * Claims one data folder twice, first from two lock objects in one process, then from a forked
 * child and its parent, and checks who holds it and what the refused side learns. A claim ends
 * with the lock object or with the process that owns it.
 */
#include "engine/DataDirLock.h"
#include "tests/support/HeadlessWorld.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
std::string LockFile(const std::string& dir)
{
    return (std::filesystem::path(dir) / DataDirLock::FileName).string();
}
} // namespace

TEST(DataDirLock, ASecondClaimIsRefusedNamingTheHolderUntilTheFirstGoes)
{
    HeadlessWorld w;
    {
        DataDirLock first(w.dataDir());
        ASSERT_EQ(first.Result(), DataDirLock::Outcome::Held);
        DataDirLock second(w.dataDir());
        EXPECT_EQ(second.Result(), DataDirLock::Outcome::HeldByOther);
        // Both locks live in this process, so the holder's id is our own.
        EXPECT_EQ(second.OtherPid(), ::getpid());
        const std::string message = second.InUseMessage();
        EXPECT_NE(message.find(w.dataDir()), std::string::npos) << message;
        EXPECT_NE(message.find("process " + std::to_string(::getpid())), std::string::npos) << message;
        EXPECT_NE(message.find("--data-dir"), std::string::npos) << message;
    }
    // the file stays behind with the old holder's id in it: only a live holder counts
    ASSERT_TRUE(std::filesystem::exists(LockFile(w.dataDir())));
    DataDirLock again(w.dataDir());
    EXPECT_EQ(again.Result(), DataDirLock::Outcome::Held);
}

TEST(DataDirLock, AHolderKilledOutrightFreesTheFolder)
{
    HeadlessWorld w;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        DataDirLock held(w.dataDir());
        const char ok = held.Result() == DataDirLock::Outcome::Held ? '1' : '0';
        [[maybe_unused]] const ssize_t n = ::write(ready[1], &ok, 1);
        ::pause(); // until killed
        ::_exit(0);
    }
    ::close(ready[1]);
    char ok = 0;
    // Blocks until the child has tried its claim, so the parent cannot get in first. The parent's
    // write end is already closed, so a child that dies early makes this return 0 and fail instead
    // of hanging.
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ::close(ready[0]);
    {
        DataDirLock refused(w.dataDir());
        EXPECT_EQ(ok, '1');
        EXPECT_EQ(refused.Result(), DataDirLock::Outcome::HeldByOther);
        EXPECT_EQ(refused.OtherPid(), child);
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // SIGKILL runs no destructors, so the child's lock object never releases anything itself.
    // Waiting for the child first makes sure it is gone before this claim.
    DataDirLock after(w.dataDir());
    EXPECT_EQ(after.Result(), DataDirLock::Outcome::Held);
}
