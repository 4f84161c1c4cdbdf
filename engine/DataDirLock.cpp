/*
 * Claims a data folder for one running game through an advisory lock on a file inside it. The
 * constructor tries once without waiting and records the outcome; the lock then lasts as long as
 * the open descriptor. The kernel drops it when the process ends, so a crash leaves no stale lock.
 */
#include "engine/DataDirLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fmt/format.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

DataDirLock::DataDirLock(const std::string& folder) : dir(folder)
{
    const std::string path = (std::filesystem::path(dir) / FileName).string();
    // Close-on-exec matters: a launched program that inherited the descriptor would keep the lock
    // alive.
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        reason = std::strerror(errno);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        outcome = Outcome::Held;
        // the holder's id, for the message a second instance prints
        const std::string pid = std::to_string(::getpid()) + "\n";
        // Truncated only once the lock is held; doing so at open would erase the holder's id.
        if (::ftruncate(fd, 0) == 0) {
            [[maybe_unused]] const ssize_t n = ::pwrite(fd, pid.data(), pid.size(), 0);
        }
        return;
    }
    const int error = errno;
    if (error == EWOULDBLOCK) {
        outcome = Outcome::HeldByOther;
        char buf[32] = {};
        // One byte is left as the terminator strtol needs.
        const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
        if (n > 0) otherPid = std::strtol(buf, nullptr, 10);
    } else {
        reason = std::strerror(error); // a file system without locks, say
    }
    ::close(fd);
    // Keeps the destructor from closing the descriptor twice.
    fd = -1;
}

DataDirLock::~DataDirLock()
{
    if (fd >= 0) ::close(fd); // closing releases the lock
}

std::string DataDirLock::InUseMessage() const
{
    const std::string who = otherPid > 0 ? fmt::format("another running Clawbrook (process {0})", otherPid)
                                         : std::string("another running Clawbrook");
    return fmt::format("The data folder {0} is in use by {1}. Two games on one folder would share one account and "
                       "one set of preferences: close the other one, or start this one with a folder of its own, "
                       "for example --data-dir {0}-2",
                       dir, who);
}
