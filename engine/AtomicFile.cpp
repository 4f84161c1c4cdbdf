/*
 * Replaces whole files through a temporary sibling, and reads whole files back. Write runs in a
 * fixed order: fill the temporary file, flush it, rename it over the target, then flush the
 * folder. A failure before the rename removes the temporary file and leaves the target as it was.
 */
#include "engine/AtomicFile.h"

#include "engine/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {
std::function<void(size_t)>& FaultHook()
{
    static std::function<void(size_t)> hook;
    return hook;
}

// One write may accept fewer bytes than asked, so the loop resumes from the count reached; an
// interrupted call is simply retried.
bool WriteAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        size_t chunk = std::min<size_t>(data.size() - done, 4096);
        // With a hook set, the first chunk is half the data, so the hook sees a partly written
        // file: 10 bytes are normally reported as 5, then 10.
        if (FaultHook() && done == 0 && data.size() > 1) chunk = data.size() / 2;
        const ssize_t n = ::write(fd, data.data() + done, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
        if (FaultHook()) FaultHook()(done);
    }
    return true;
}
} // namespace

void AtomicFile::SetFaultHook(std::function<void(size_t)> hook)
{
    FaultHook() = std::move(hook);
}

bool AtomicFile::Write(const std::string& path, const std::string& data)
{
    namespace fs = std::filesystem;
    const fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Error("Cannot write {}: {}", path, std::strerror(errno));
        return false;
    }
    // The flush must precede the rename, or a crash could leave the new name pointing at missing
    // data.
    const bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    // close may overwrite errno before it is logged.
    const int savedErrno = errno;
    ::close(fd);
    if (!ok) {
        ::unlink(tmp.c_str());
        Log::Error("Cannot write {}: {}", path, std::strerror(savedErrno));
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        Log::Error("Cannot replace {}: {}", path, std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // make the rename itself durable
    const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    if (int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::optional<std::string> AtomicFile::Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // An empty file gives an empty string, not nullopt, which is kept for a file that cannot be
    // opened.
    ss << in.rdbuf();
    return ss.str();
}
