#pragma once
// One log for the whole game: three levels, written to the console, a file in the data
// directory and an in-memory capture that tests read.
#include <fmt/format.h>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel : int32_t { Info, Warning, Error };

struct LogEntry {
    LogLevel Level;
    std::string Text;
};

class Log {
public:
    // output
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    template <class A, class... R>
    static void Info(fmt::format_string<A, R...> f, A&& a, R&&... r)
    {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a), std::forward<R>(r)...));
    }
    template <class A, class... R>
    static void Warning(fmt::format_string<A, R...> f, A&& a, R&&... r)
    {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a), std::forward<R>(r)...));
    }
    template <class A, class... R>
    static void Error(fmt::format_string<A, R...> f, A&& a, R&&... r)
    {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a), std::forward<R>(r)...));
    }
    static void Write(LogLevel level, std::string_view text);

    // sinks
    static void SetConsole(bool enabled);          // off for quiet tools and tests
    static void OpenFile(const std::string& path); // appends; an unopenable file is reported once on the console
    static void CloseFile();

    // capture (kept in memory, bounded)
    [[nodiscard]] static const std::vector<LogEntry>& Captured();
    [[nodiscard]] static bool Contains(std::string_view text, LogLevel level);
    [[nodiscard]] static bool Contains(std::string_view text);
    [[nodiscard]] static int Count(std::string_view text);
    static void ClearCapture();
    static void SetCaptureLimit(size_t entries);
};

[[nodiscard]] const char* ToString(LogLevel level);
