/*
 * Sends each log entry to the console and an optional file, line by line, and keeps the whole text
 * in a bounded in-memory list. All of it works on one shared state, so the settings and the
 * capture apply to the entire process. The search functions look only at the capture, which is
 * filled even when both outputs are off.
 */
#include "engine/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <deque>
#include <memory>

namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    bool consoleEnabled = true;
    std::vector<LogEntry> capture;
    size_t captureLimit = 200000;

    LogState()
    {
        // The _st sinks do no locking of their own, and neither does the capture, so calls from
        // several threads would need outside ordering.
        console = std::make_shared<spdlog::logger>("console", std::make_shared<spdlog::sinks::stderr_sink_st>());
        console->set_pattern("%L %v");
        console->set_level(spdlog::level::info);
    }
};

LogState& State()
{
    // Built on first use, so logging also works from the initialisers of other static objects.
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level)
{
    switch (level) {
    case LogLevel::Warning:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    default:
        return spdlog::level::info;
    }
}

} // namespace

const char* ToString(LogLevel level)
{
    switch (level) {
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    default:
        return "info";
    }
}

void Log::Write(LogLevel level, std::string_view text)
{
    LogState& s = State();
    if (s.consoleEnabled || s.file) {
        // every line of a text carries the prefix, so a filter on level or time keeps whole entries
        std::string_view rest = text;
        // Drops one closing newline, so "a\n" writes one line and not an extra empty one; "a\n\nb"
        // still writes three.
        if (!rest.empty() && rest.back() == '\n') rest.remove_suffix(1);
        for (;;) {
            const size_t end = rest.find('\n');
            const std::string_view line = rest.substr(0, end);
            // The text goes in as an argument, so braces in it are not read as format fields.
            if (s.consoleEnabled) s.console->log(ToSpd(level), "{}", line);
            if (s.file) s.file->log(ToSpd(level), "{}", line);
            if (end == std::string_view::npos) break;
            rest.remove_prefix(end + 1);
        }
    }
    if (s.capture.size() >= s.captureLimit) {
        // keep the newest half so a long run still shows what just happened
        s.capture.erase(s.capture.begin(), s.capture.begin() + static_cast<long>(s.captureLimit / 2));
    }
    s.capture.push_back({level, std::string(text)});
}

void Log::SetConsole(bool enabled)
{
    State().consoleEnabled = enabled;
}

void Log::OpenFile(const std::string& path)
{
    LogState& s = State();
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(path, false);
        s.file = std::make_shared<spdlog::logger>("file", sink);
        s.file->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
        // Info is the lowest level written here, so each line is flushed at once and survives a
        // crash of the process.
        s.file->flush_on(spdlog::level::info);
    } catch (const spdlog::spdlog_ex& e) {
        // A file opened earlier is let go as well, so a failed call leaves no file output.
        s.file.reset();
        s.console->warn("cannot open log file {}: {}", path, e.what());
    }
}

void Log::CloseFile()
{
    State().file.reset();
}

const std::vector<LogEntry>& Log::Captured()
{
    // This is the live list: a later Write or ClearCapture can invalidate references and iterators
    // into it.
    return State().capture;
}

bool Log::Contains(std::string_view text, LogLevel level)
{
    for (const LogEntry& e : State().capture)
        if (e.Level == level && e.Text.find(text) != std::string::npos) return true;
    return false;
}

bool Log::Contains(std::string_view text)
{
    for (const LogEntry& e : State().capture)
        if (e.Text.find(text) != std::string::npos) return true;
    return false;
}

int Log::Count(std::string_view text)
{
    int n = 0;
    // Counts entries, not occurrences: a text found twice in one entry adds 1.
    for (const LogEntry& e : State().capture)
        if (e.Text.find(text) != std::string::npos) ++n;
    return n;
}

void Log::ClearCapture()
{
    State().capture.clear();
}

void Log::SetCaptureLimit(size_t entries)
{
    // With a limit below 2, half of it would be 0 and Write would never trim anything.
    State().captureLimit = entries < 2 ? 2 : entries;
}
