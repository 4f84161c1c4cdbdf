#pragma once
// The rules' log. The rules sit below the engine, so they write through a sink the game installs
// at start (its own log); tests install a capture. Without a sink, lines go to standard error.

#include <cstdint>
#include <functional>
#include <string_view>

class RulesLog {
public:
    enum class Level : int32_t {
        Info = 0,
        Warning = 1,
        Error = 2,
    };
    using Sink = std::function<void(Level, std::string_view)>;

    // Replaces the sink; an empty sink restores standard error.
    static void SetSink(Sink sink);
    // While silent every line is dropped and Listening() is false, so that callers need not build
    // the text of a line nobody reads (a tool's battles without a log).
    static void SetSilent(bool silent);
    [[nodiscard]] static bool Listening();

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);

private:
    static void Write(Level level, std::string_view text);
};
