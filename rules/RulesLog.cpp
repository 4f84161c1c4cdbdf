/*
 * Passes a log line to the installed sink, or prints it to standard error as "[warning] text" when
 * there is none; the silent flag is tested before both.
 */
#include "rules/RulesLog.h"

#include <cstdio>
#include <utility>

namespace {

RulesLog::Sink& CurrentSink()
{
    // Built on first use, so a line logged during static initialization finds it ready.
    static RulesLog::Sink sink;
    return sink;
}

bool& Silent()
{
    static bool silent = false;
    return silent;
}

} // namespace

void RulesLog::SetSink(Sink sink)
{
    CurrentSink() = std::move(sink);
}

void RulesLog::SetSilent(bool silent)
{
    Silent() = silent;
}

bool RulesLog::Listening()
{
    return !Silent();
}

void RulesLog::Info(std::string_view text)
{
    Write(Level::Info, text);
}

void RulesLog::Warning(std::string_view text)
{
    Write(Level::Warning, text);
}

void RulesLog::Error(std::string_view text)
{
    Write(Level::Error, text);
}

void RulesLog::Write(Level level, std::string_view text)
{
    if (Silent()) {
        return;
    }
    if (const Sink& sink = CurrentSink()) {
        sink(level, text);
        return;
    }
    // Indexed by the Level value, so the order must follow that enum.
    static constexpr const char* Prefixes[] = {"info", "warning", "error"};
    std::fprintf(stderr, "[%s] %.*s\n", Prefixes[static_cast<int32_t>(level)], static_cast<int>(text.size()), text.data());
}
