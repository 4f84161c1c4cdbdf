#pragma once
// Whole-file writes that a crash can never leave torn: the data goes to a temporary file in
// the same folder, is flushed to disk, and then renamed over the old file.
#include <functional>
#include <optional>
#include <string>

class AtomicFile {
public:
    // False (and logged) on failure; the old file is then untouched.
    static bool Write(const std::string& path, const std::string& data);
    [[nodiscard]] static std::optional<std::string> Read(const std::string& path);

    // For tests: called after this many bytes reach the temporary file; throwing from it
    // stands in for the process dying mid-write.
    static void SetFaultHook(std::function<void(size_t bytesWritten)> hook);
};
